#include "AlertWindow.hpp"
#include "Log.hpp"
#include "os.h"

#include "os_test_support.hpp"
#include "private_x_server.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string findAlert = std::string("xdotool search --name '^") + alertWindowTitle + "$'";

bool alertIsShown() { return std::system((findAlert + " >/dev/null 2>&1").c_str()) == 0; }

bool hasExited(pid_t child) {
    int status;
    return waitpid(child, &status, WNOHANG) == child;
}

// Runs show() in a child process so that a stuck alert cannot hang the test
// run; waits for the alert window, checks that it blocks, then dismisses it
// with the given xdotool command. True when the child then returns.
template <typename Show>
bool showAndDismiss(Show show, const std::string& dismiss) {
    pid_t child = fork();
    if (child == 0) {
        unsetenv("ORRERY_ALERTS");
        show();
        _exit(0);
    }
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        std::this_thread::sleep_for(100ms);
        shown = alertIsShown();
    }
    EXPECT_TRUE(shown) << "no alert window appeared";
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(hasExited(child)) << "the alert returned before it was dismissed";
    if (shown) std::system((dismiss + " >/dev/null 2>&1").c_str());
    for (int i = 0; i < 100; ++i) {
        if (hasExited(child)) return true;
        std::this_thread::sleep_for(100ms);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

}  // namespace

TEST(AlertWindow, GoesToStandardErrorWhenAsked) {
    ScopedEnv toStderr("ORRERY_ALERTS", "stderr");
    testing::internal::CaptureStderr();
    showAlert("level failed to load");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "level failed to load\n");
}

TEST(AlertWindow, GoesToStandardErrorWithoutADisplay) {
    ScopedEnv noSetting("ORRERY_ALERTS", nullptr);
    ScopedEnv noDisplay("DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    showAlert("no display");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no display\n");
}

TEST(ErrorAlert, LogsTheWholeMessageAndShowsAtMost255Characters) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedHome home;
    ScopedEnv toStderr("ORRERY_ALERTS", "stderr");
    std::string longMessage = std::string(250, 'a') + std::string(50, 'b');
    struct Case {
        std::string message;
        std::string shown;
    } cases[] = {
        {"x", "x\n"},
        {longMessage, longMessage.substr(0, 255) + "\n"},
        {"", "\n"},
    };
    for (const Case& c : cases) {
        // Each child starts the logs afresh, so the file holds only its lines.
        EXPECT_EXIT(
            {
                bool result = os()->error(c.message);
                std::exit(result ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), ::testing::Eq(c.shown));
        EXPECT_EQ(mainLogTexts(home.path), (std::vector<std::string>{"Logfile started...", "ERROR:" + c.message}));
    }
}

// One test for every window case, on an X server of its own: other windows on a
// shared display would take the synthetic keys and clicks.
TEST(ErrorAlert, BlocksInItsOwnWindowUntilAKeyOrAClick) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Xvfb";
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    TempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    EXPECT_TRUE(showAndDismiss([] { os()->error("level failed to load"); }, "xdotool key space"));

    std::string longMessage =
        "a message long enough to be wrapped over several lines " + std::string(120, 'x') + "\nand a second paragraph";
    EXPECT_TRUE(showAndDismiss([&] { showAlert(longMessage); }, findAlert + " mousemove --window %1 20 20 click 1"));
}
