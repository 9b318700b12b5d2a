#pragma once

// An Xvfb of our own, DISPLAY pointing at it for its lifetime. Tests that send
// synthetic input use one: input moves the shared pointer and keyboard focus, and
// other tests' windows on a shared display would take the clicks and keys.

#include <sys/types.h>

#include <string>

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool running() const { return !display.empty(); }

private:
    bool start(int number);
    void stop();

    pid_t pid = -1;
    std::string display;
    std::string oldDisplay;
    bool hadDisplay = false;
};
