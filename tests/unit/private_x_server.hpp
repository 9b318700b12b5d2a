#pragma once

// An Xvfb of our own, DISPLAY pointing at it for its lifetime. Tests that send
// synthetic input use one: input moves the shared pointer and keyboard focus, and
// other tests' windows on a shared display would take the clicks and keys.

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class PrivateXServer {
public:
    PrivateXServer() {
        if (const char* old = std::getenv("DISPLAY")) {
            oldDisplay = old;
            hadDisplay = true;
        }
        // A server that reported its number but takes no connection is replaced.
        for (int attempt = 0; attempt < 3 && display.empty(); ++attempt) {
            start();
            if (!display.empty() && !acceptsConnections()) stop();
        }
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    }
    ~PrivateXServer() {
        stop();
        if (hadDisplay)
            setenv("DISPLAY", oldDisplay.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display.empty(); }

private:
    void start() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The server goes with the test: a test that ends through exit() (as GLUT does
            // when it cannot open the display) runs no destructor, and a server left behind
            // would keep the test runner's output pipe open for ever.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-ac", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        pollfd ready{fds[0], POLLIN, 0};
        char number[16] = {};
        if (pid > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
            display = ":" + std::to_string(std::atoi(number));
        close(fds[0]);
    }
    bool acceptsConnections() const {
        // The server listens on its local socket (tcp is off); a connect there is what
        // a client's open of the display does first.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", display.c_str() + 1);
        for (int i = 0; i < 50; ++i) {
            int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            if (fd >= 0) close(fd);
            if (connected) return true;
            usleep(100000);
        }
        return false;
    }
    void stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        display.clear();
    }

    pid_t pid = -1;
    std::string display;
    std::string oldDisplay;
    bool hadDisplay = false;
};
