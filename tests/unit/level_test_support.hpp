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

// A level with an obj table of its own, under which its elements publish.
struct ObjTableLevel {
    Level scene;
    ObjTableLevel() {
        scripttest::host();
        scene.luaObj = script()->add(String("obj"));
    }
};

}  // namespace leveltest
