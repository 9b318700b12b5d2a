// Scripts whose Lua heap runs out in the middle of an engine call: every Lua allocation the
// call makes is refused in turn, one run each. The call fails with Lua's error, and the engine
// goes on: nothing ends the program, nothing leaks, a level load leaves no load running, and
// the levels can be switched again (the Lua tables of a switch cut short may stay incomplete).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "level.hpp"
#include "level_load_support.hpp"
#include "script_test_support.hpp"

namespace {

// Lua's allocator: the growing allocation that the countdown reaches (0 the next one) is
// refused; -1 refuses none.
long countdown = -1;
bool refused = false;

void* refusingAlloc(void*, void* block, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    if (newSize > oldSize && countdown >= 0 && countdown-- == 0) {
        refused = true;
        return nullptr;
    }
    return std::realloc(block, newSize);
}

// The script host with that allocator, loads without a window from the resource folder as
// the working folder (as the engine is started), and a fresh current level for each run.
struct RefusingHost {
    std::filesystem::path workingFolder = std::filesystem::current_path();
    Conf settings;
    Conf* savedConf = conf;
    LevelLoadGraphics graphics = levelLoadGraphics;
    lua_Alloc savedAlloc;
    void* savedData = nullptr;

    RefusingHost() {
        lua_State* L = scripttest::host()->state;
        savedAlloc = lua_getallocf(L, &savedData);
        lua_setallocf(L, refusingAlloc, nullptr);
        std::filesystem::current_path(scripttest::resources());
        conf = &settings;
        settings.loadProgressive = true;
        levelLoadGraphics = leveltest::noWindow();
    }
    ~RefusingHost() {
        lua_setallocf(scripttest::host()->state, savedAlloc, savedData);
        std::filesystem::current_path(workingFolder);
        conf = savedConf;
        levelLoadGraphics = graphics;
    }

    // Runs code with each of its Lua allocations refused in turn, then checks that the
    // engine goes on.
    void refuseEachAllocationOf(const std::string& code) {
        for (long step = 0;; ++step) {
            Level* saved = level;
            level = new Level;
            level->scriptInit(false);
            countdown = step;
            refused = false;
            scripttest::host()->run(code);
            countdown = -1;
            EXPECT_FALSE(currentlyLoading) << code << ", allocation " << step;
            scripttest::host()->run("level.add('after', 'mesh')");
            EXPECT_EQ(scripttest::eval("obj.after ~= nil"), "true") << code << ", allocation " << step;
            delete level;
            level = saved;
            if (!refused) break;
        }
        bindToARestingLevel();
    }

    // The globals that stay (level, fog, camera) are bound to a level kept for the whole run, so
    // that no Lua table reaches a destroyed level.
    static void bindToARestingLevel() {
        static Level* const rest = new Level;
        rest->scriptInit(false);
    }
};

}  // namespace

TEST(LuaHeapOutOfMemory, AddingAnElementGoesOnAfterAnyRefusal) {
    RefusingHost host;
    host.refuseEachAllocationOf("level.add('a', 'mesh') obj.a.pos.x = 1 level.delete('a')");
}

TEST(LuaHeapOutOfMemory, ALevelLoadEndsAfterAnyRefusal) {
    RefusingHost host;
    {
        Level* saved = level;
        Level made;
        level = &made;
        made.scriptInit(false);
        scripttest::host()->run(
            "for i = 1, 5 do level.add('m' .. i, 'mesh') obj['m' .. i]:addPolygon({{pos = {x = 0, y = 0, z = 0}},"
            " {pos = {x = 1, y = 0, z = 0}}, {pos = {x = 0, y = 1, z = 0}}}) end level.save('five.kxl', false)");
        level = saved;
    }
    host.refuseEachAllocationOf("function loadProgress() end level.load('five.kxl')");
}

TEST(LuaHeapOutOfMemory, LevelsSwitchAgainAfterAnyRefusal) {
    RefusingHost host;
    Level* saved = level;
    const size_t loaded = loadedLevels.size();
    Level* base = new Level;
    loadedLevels.pushBack(base);
    level = base;
    base->scriptInit(false);
    scripttest::host()->run("level.name = 'base'");
    for (long step = 0;; ++step) {
        countdown = step;
        refused = false;
        scripttest::host()->run(
            "levelManager.new() level.name = 'other' level.add('b', 'mesh') levelManager.show('base')"
            " levelManager.swap('base', 'other') levelManager.delete('other')");
        countdown = -1;
        scripttest::host()->run(
            "levelManager.show('base') for _, name in pairs(levelManager.list()) do"
            " if name ~= 'base' then levelManager.delete(name) end end");
        EXPECT_EQ(level, base) << "allocation " << step;
        EXPECT_EQ(loadedLevels.size(), loaded + 1) << "allocation " << step;
        if (!refused) break;
    }
    loadedLevels.erase(static_cast<int>(loaded));
    delete base;
    level = saved;
    RefusingHost::bindToARestingLevel();
}
