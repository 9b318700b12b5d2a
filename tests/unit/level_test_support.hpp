#pragma once

// A level without Lua tables that is the current level while a test runs.

#include "level.hpp"
#include "script_test_support.hpp"

namespace leveltest {

struct CurrentLevel {
    Level scene;
    Level* saved = level;
    CurrentLevel() {
        scripttest::host();
        level = &scene;
    }
    ~CurrentLevel() { level = saved; }
};

}  // namespace leveltest
