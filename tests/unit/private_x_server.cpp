#include "private_x_server.hpp"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "wait_until.hpp"

PrivateXServer::PrivateXServer() {
    if (const char* old = std::getenv("DISPLAY")) {
        oldDisplay = old;
        hadDisplay = true;
    }
    // Each test process takes a display number of its own. Letting the server pick
    // the first free number races with servers of other tests that are shutting
    // down: a server that exits late removes the socket of a new one on its number.
    for (int attempt = 0; attempt < 8 && display.empty(); ++attempt) {
        int number = 100 + (int(getpid()) * 7 + attempt * 131) % 800;
        if (start(number)) break;
        stop();
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
    stop();
    if (hadDisplay)
        setenv("DISPLAY", oldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

bool PrivateXServer::start(int number) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::string name = ":" + std::to_string(number);
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The server goes with the test: a test that ends through exit() (as GLUT does
        // when it cannot open the display) runs no destructor, and a server left behind
        // would keep the test runner's output pipe open for ever.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
               "-ac", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts connections; a number
    // already in use makes it exit without writing. It writes the number and the
    // line's end apart, and ends itself when the second write finds the pipe
    // closed: the whole line is read before the pipe is.
    pollfd ready{fds[0], POLLIN, 0};
    bool up = false;
    char c;
    // The limit only ends a server that hangs: a busy machine starts it slowly.
    while (pid > 0 && poll(&ready, 1, 120000) == 1 && read(fds[0], &c, 1) == 1) {
        if (c == '\n') {
            up = true;
            break;
        }
    }
    close(fds[0]);
    if (!up) return false;
    // A client must get through, as the test's own clients will.
    const bool reached = waitUntil([&] {
        Display* connection = XOpenDisplay(name.c_str());
        if (connection) XCloseDisplay(connection);
        return connection != nullptr;
    });
    if (reached) display = name;
    return reached;
}

void PrivateXServer::stop() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
    display.clear();
}
