// The developer overlay with no "developer.kxt" anywhere: the alert once, and
// a plain half-transparent quad 178 x 25 pixels, 5 from the top and right edges.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "conf.hpp"
#include "developer.hpp"
#include "overlay_gl_support.hpp"

namespace {

bool grey(overlaygl::Rgb p) { return p.r > 110 && p.r < 145 && p.g > 110 && p.g < 145 && p.b > 110 && p.b < 145; }
bool black(overlaygl::Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }

TEST(DeveloperOverlayGl, MissingLibraryGivesOneAlertAndAPlainQuad) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    setenv("ORRERY_ALERTS", "stderr", 1);
    // A resource folder with no tools folder above it.
    std::string root = (std::filesystem::temp_directory_path() / "orrery-developer-XXXXXX").string();
    ASSERT_NE(mkdtemp(&root[0]), nullptr);
    std::filesystem::create_directories(root + "/a/b/game");
    ScopedResourceBase resources(root + "/a/b/game/");
    Conf settings;
    settings.currentWidth = overlaygl::windowWidth;
    settings.currentHeight = overlaygl::windowHeight;
    conf = &settings;

    for (int frame = 0; frame < 2; ++frame) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        developerWatermark();
    }
    EXPECT_TRUE(developerWatermarkInit);
    EXPECT_EQ(developerWatermarkId, -1);
    std::vector<std::string> lines = overlaygl::logTexts("main");
    const std::string alert = "ERROR:Error: developer.kxt not found! Looked for in ";
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(alert, 0) == 0; }),
        1);

    // x 617 to 794 and y 5 to 29 (from the top) are covered, white at half opacity.
    struct Probe {
        int x, y;
        bool inside;
    } probes[] = {
        {700, 15, true},  {617, 5, true},  {794, 29, true},  {616, 15, false},
        {795, 15, false}, {700, 4, false}, {700, 30, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        overlaygl::Rgb colour = overlaygl::pixel(p.x, p.y);
        EXPECT_TRUE(p.inside ? grey(colour) : black(colour)) << colour.r << " " << colour.g << " " << colour.b;
    }
    conf = nullptr;
    std::filesystem::remove_all(root);
}

}  // namespace
