// Scripts whose Lua heap runs out in the middle of an engine call: every Lua allocation the
// call makes is refused in turn, one run each. The call fails with Lua's error, and the engine
// goes on: nothing ends the program, nothing leaks, a level load leaves no load running, and
// the levels can be switched again (the Lua tables of a switch cut short may stay incomplete).
// A level load refused any one allocation, of the Lua heap or of the engine's, leaves the level
// as it was or loads whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "level.hpp"
#include "level_describe.hpp"
#include "level_load_support.hpp"
#include "refusing_allocator.hpp"
#include "script_test_support.hpp"

namespace {

// The script host, loads without a window from the resource folder as the working folder (as
// the engine is started), and a fresh current level for each run.
struct RefusingHost {
    std::filesystem::path workingFolder = std::filesystem::current_path();
    Conf settings;
    Conf* savedConf = conf;
    LevelLoadGraphics graphics = levelLoadGraphics;

    RefusingHost() {
        scripttest::host();
        std::filesystem::current_path(scripttest::resources());
        conf = &settings;
        settings.loadProgressive = true;
        levelLoadGraphics = leveltest::noWindow();
    }
    ~RefusingHost() {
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
            bool refused = false;
            {
                RefuseOneLuaAllocation refuse(scripttest::host()->state, step);
                scripttest::host()->run(code);
                refused = RefuseOneLuaAllocation::refused();
            }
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
        bool refused = false;
        {
            RefuseOneLuaAllocation refuse(scripttest::host()->state, step);
            scripttest::host()->run(
                "levelManager.new() level.name = 'other' level.add('b', 'mesh') levelManager.show('base')"
                " levelManager.swap('base', 'other') levelManager.delete('other')");
            refused = RefuseOneLuaAllocation::refused();
        }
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

namespace {

// One triangle, of the material 0 of the file.
std::string triangle(const std::string& name, const std::string& script = "") {
    leveltest::Head h = leveltest::head(RECORD_MESH, name);
    h.material = 0;
    h.count = 3;
    h.script = script;
    return leveltest::object(2, h,
                             leveltest::vertex(2, 0, 0, 0, 0, 0) + leveltest::vertex(2, 1, 0, 0, 1, 0) +
                                 leveltest::vertex(2, 0, 1, 0, 0, 1));
}

// The keys of a global table, sorted.
std::string keysOf(const std::string& table) {
    return scripttest::eval("(function() local t = {} for k in pairs(" + table +
                            ") do t[#t + 1] = tostring(k) end table.sort(t) return table.concat(t, ' ') end)()");
}

// What a script or a save sees of the current level: its elements, materials and images, its obj,
// mat and image entries, and the bytes of its save.
struct LevelState {
    std::string seen;
    std::string saved;

    explicit LevelState(Level& l) {
        testing::internal::CaptureStdout();
        const bool written = l.save(Path("take-back-state.kxl"), false);
        testing::internal::GetCapturedStdout();
        saved = written ? scripttest::readFile("take-back-state.kxl") : "not saved";
        seen = leveltest::describe(l) + "obj: " + keysOf("obj") + "\nmat: " + keysOf("mat") +
               "\nimage: " + keysOf("image") + "\n";
    }
    bool operator==(const LevelState& other) const { return seen == other.seen && saved == other.saved; }
};

// A level holding a mesh and a material of its own, current, with the create function of the
// file's meshes.
Level* levelBeforeTheLoad() {
    level = new Level;
    level->scriptInit(false);
    scripttest::host()->run(
        "level.add('old', 'mesh') level.add('paint', 'material') function loadProgress() end"
        " function grow(what) if what == 'create' then level.delete('victim') end end");
    return level;
}

enum class Heap { engine, lua };

}  // namespace

// The file's meshes, material, texture and lightmap join a level that has some of its own; the
// create function of one mesh deletes another of the file, so that a load refused after it
// takes back only what is still there.
TEST(LuaHeapOutOfMemory, ALevelLoadRefusedAnyAllocationLeavesTheLevelAsItWasOrLoadsWhole) {
    RefusingHost host;
    leveltest::File file;
    file.texture(leveltest::storedImage(16, 16, 3)).materialRecord(leveltest::material("stone", {0}));
    file.lightmap(leveltest::storedImage(16, 16, 3, 9));
    file.objectRecord(triangle("hook", "grow")).objectRecord(triangle("victim")).objectRecord(triangle("old"));
    scripttest::writeFile(scripttest::resources() + "take-back.kxl", file.bytes());
    Level* saved = level;

    levelBeforeTheLoad();
    ASSERT_TRUE(level->load(Path("take-back.kxl"))) << level->loadFailure;
    ASSERT_EQ(scripttest::eval("obj.victim == nil and obj.old0 ~= nil"), "true");
    const LevelState whole(*level);
    delete level;
    for (const char* name : {"take-back0", "take-backKX0"}) refreshImageEntry(name);

    for (Heap heap : {Heap::engine, Heap::lua}) {
        for (long step = 0;; ++step) {
            Level* l = levelBeforeTheLoad();
            const LevelState before(*l);
            bool refused = false;
            if (heap == Heap::engine) {
                RefuseAllocations refuse(RefuseAllocations::Countdown{step});
                // Before the load begins, nothing changed yet.
                try {
                    l->load(Path("take-back.kxl"));
                } catch (const std::bad_alloc&) {}
                refused = RefuseAllocations::refused() > 0;
            } else {
                RefuseOneLuaAllocation refuse(scripttest::host()->state, step);
                scripttest::host()->run("level.load('take-back.kxl')");
                refused = RefuseOneLuaAllocation::refused();
            }
            EXPECT_FALSE(currentlyLoading);
            const char* const heapName = heap == Heap::engine ? "engine" : "Lua";
            // A create call cut short (its error goes to the console) leaves the mesh it deletes.
            scripttest::host()->run("if obj.victim ~= nil and obj.hook ~= nil then level.delete('victim') end");
            if (l->objectMap.count("victim")) {
                // Cut short inside the deletion, which then leaves the mesh half removed: the
                // deletion's matter. The load went on and through.
                EXPECT_EQ(l->loadFailure, "") << heapName << " allocation " << step;
            } else {
                const LevelState after(*l);
                EXPECT_TRUE(after == before || after == whole)
                    << heapName << " allocation " << step << " refused, the level holds:\n"
                    << after.seen << "(its save " << (after.saved == before.saved ? "as before" : "not as before")
                    << ")\nbefore the load:\n"
                    << before.seen << "loaded whole:\n"
                    << whole.seen;
            }
            delete l;
            // A level destroyed leaves its image entries: the next run starts without them.
            for (const char* name : {"take-back0", "take-backKX0"}) refreshImageEntry(name);
            if (!refused) break;
        }
    }
    level = saved;
    RefusingHost::bindToARestingLevel();
}
