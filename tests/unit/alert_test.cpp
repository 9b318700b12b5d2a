#include "AlertWindow.hpp"
#include "Log.hpp"
#include "os.h"

#include "os_test_support.hpp"
#include "private_x_server.hpp"
#include "wait_until.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <cstdio>

namespace {

const std::string findAlert = std::string("xdotool search --name '^") + alertWindowTitle + "$'";

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* out = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out)) output += buffer;
        pclose(out);
    }
    return output;
}

// The alert takes the keyboard focus once its window is mapped, and is then
// waiting for input.
bool alertHasFocus() {
    std::string alert = commandOutput(findAlert);
    return !alert.empty() && alert == commandOutput("xdotool getwindowfocus");
}

class Child {
public:
    explicit Child(pid_t pid) : pid(pid) {}
    bool hasExited() {
        int status;
        if (!exited) exited = waitpid(pid, &status, WNOHANG) == pid;
        return exited;
    }
    void kill() {
        if (hasExited()) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        exited = true;
    }

private:
    pid_t pid;
    bool exited = false;
};

// Runs show() in a child process so that a stuck alert cannot hang the test
// run; waits until the alert waits for input, checks that it blocks, then
// dismisses it with the given xdotool command. True when the child then returns.
template <typename Show>
bool showAndDismiss(Show show, const std::string& dismiss) {
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("ORRERY_ALERTS");
        show();
        _exit(0);
    }
    Child child(pid);
    bool waiting = waitUntil(alertHasFocus);
    EXPECT_TRUE(waiting) << "no alert window took the focus";
    EXPECT_FALSE(child.hasExited()) << "the alert returned before it was dismissed";
    if (waiting) std::system((dismiss + " >/dev/null 2>&1").c_str());
    if (waitUntil([&] { return child.hasExited(); })) return true;
    child.kill();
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
