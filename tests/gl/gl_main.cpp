// The GL tests share the unit tests' main (tests/unit/test_main.cpp).

#include <gtest/gtest.h>
#include <stdlib.h>
#include "gl.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

// After GoogleTest: Xlib's macros (None, Bool, Status) would rename its types.
#include <X11/Xlib.h>

namespace {

// A GL test without a display skips, so that the binary can run where there is
// none. Under tools/with-xvfb, which sets ORRERY_REQUIRE_DISPLAY, a display that
// cannot be reached ends the run as failed before any test, which would report
// itself skipped: a dead X server must not pass for a green suite.
class DisplayRequired : public ::testing::Environment {
public:
    void SetUp() override {
        if (!getenv("ORRERY_REQUIRE_DISPLAY")) return;
        Display* display = XOpenDisplay(nullptr);
        if (display) {
            XCloseDisplay(display);
            return;
        }
        std::fprintf(stderr, "tools/with-xvfb asks for a display, and DISPLAY cannot be reached\n");
        std::exit(1);
    }
};

::testing::Environment* const displayRequired = ::testing::AddGlobalTestEnvironment(new DisplayRequired);

#ifdef ORRERY_GL_CHECKS
// A test during which a pass of the frame left an OpenGL error fails, naming the pass.
class PassErrors : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { clearGlPassErrors(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const GlPassError& left : glPassErrors())
            ADD_FAILURE() << "the pass \"" << left.pass << "\" left OpenGL error 0x" << std::hex << left.error;
        clearGlPassErrors();
    }
};

const bool passErrorsWatched = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PassErrors);
    return true;
}();
#endif

}  // namespace
