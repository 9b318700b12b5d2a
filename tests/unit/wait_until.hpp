#pragma once

// What a test waits for is a state, never a time. The limit only ends a wait that
// cannot succeed, and is generous: a busy machine can be slow.

#include <chrono>
#include <thread>

// Checks the condition until it holds (true) or the limit has passed (false).
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
