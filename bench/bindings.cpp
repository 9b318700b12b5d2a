// The cost of the Lua bindings, each beside its baseline, with the ratios printed:
// (a) reading and writing a bound float field in a Lua loop vs a plain table field;
// (b) calling a C function that takes three numbers through getArgs and returns one result
//     vs a bare lua_CFunction doing the same;
// (c) publishing a mesh with level.add(name, "mesh") vs building, from Lua, a plain table with
//     the same fields, and vs the floor that the engine's glue contract sets: the same plain
//     table with a new metatable of its own on each of the four tables a mesh binds fields on
//     (the mesh's and its pos, rot and scale), holding exactly __index and __newindex closures of
//     that table and the one shared __next, as every published mesh's tables hold;
// (d) adding 10,000 meshes and deleting them again vs only adding them;
// (e) material.add with a 1 MB name vs a 10-byte name;
// (f) level.add of 10,000 image panels, text panels, 3D and 2D particle systems, and level.delete of
//     the image panels and 3D particle systems (the kinds that can be deleted by name), each way timed
//     on its own in a level that holds the 10,000 meshes of (c);
// (g) level.delete of those 10,000 meshes when an instance links each, beside the same deletes when
//     none does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "level.hpp"
#include "material.hpp"
#include "ratio.hpp"
#include "script.hpp"

namespace {

const int loopLength = 1000;  // Lua iterations per benchmark iteration of (a) and (b)
int meshCount = 10000;        // meshes of (c) and (d), and elements of (f) and (g); fewer in a short run
int elementIterations = 3;    // of each case of (f) and (g)

float boundSpeed = 0;

int sumThroughGetArgs(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3 || args[0].type != 1 || args[1].type != 1 || args[2].type != 1) return 0;
    Script::result(L, args[0].value.number + args[1].value.number + args[2].value.number);
    return 1;
}

int sumBare(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 1) + lua_tonumber(L, 2) + lua_tonumber(L, 3));
    return 1;
}

Script* benchHost() {
    static Script* host = [] {
        setenv("ORRERY_ALERTS", "stderr", 0);
        Script* s = script();
        LuaType* table = s->add("benchBound");
        s->add("speed", &boundSpeed, table);
        s->add("sumThroughGetArgs", sumThroughGetArgs);
        s->add("sumBare", sumBare);
        // The current level with its Lua tables, as the engine's start-up makes it.
        level = new Level;
        level->scriptInit(false);
        MaterialControl::scriptInit();
        bool ready = s->run(R"lua(
            benchPlain = {speed = 0}
            function benchFieldLoop(t, n) for i = 1, n do t.speed = t.speed + 1 end end
            function benchCallLoop(f, n) local s = 0 for i = 1, n do s = s + f(i, 2, 3) end return s end

            meshNames = {}
            for i = 1, )lua" +
                            std::to_string(meshCount) + R"lua( do meshNames[i] = "mesh" .. i end
            function addMeshes(n) for i = 1, n do level.add(meshNames[i], "mesh") end end
            elementNames = {}
            for i = 1, )lua" +
                            std::to_string(meshCount) + R"lua( do elementNames[i] = "element" .. i end
            function addElements(kind, n) for i = 1, n do level.add(elementNames[i], kind) end end
            function deleteElements(n)
              for i = 1, n do level.delete(elementNames[i]) end
              collectgarbage("collect")
            end
            function deleteMeshes(n)
              for i = 1, n do level.delete(meshNames[i]) end
              collectgarbage("collect")
            end
            function linkInstances(n)
              for i = 1, n do
                local name = elementNames[i]
                level.add(name, "instance")
                obj[name]:link(meshNames[i])
              end
            end
            -- The fields of a mesh's table, made by Lua itself.
            plainObj = {}
            local function method() end
            function addPlainMeshes(n)
              for i = 1, n do
                local name = meshNames[i]
                plainObj[name] = {name = name, visible = true, collide = true, rotMode = 0,
                  getVertexCount = method, getVertex = method, setVertex = method, addPolygon = method,
                  material = method, lightmap = method, deleteLightmap = method,
                  pos = {x = 0, y = 0, z = 0}, rot = {x = 0, y = 0, z = 0}, scale = {x = 1, y = 1, z = 1}}
              end
            end
            function deletePlainMeshes(n)
              for i = 1, n do plainObj[meshNames[i]] = nil end
              collectgarbage("collect")
            end
            -- The same tables, each with its glue metatable as the contract sets it.
            local glueMap = {}
            local function glueNext(t, k) return next(t, k) end
            local function glued(t)
              return setmetatable(t, {__index = function(_, k) return glueMap[k] end,
                __newindex = function(t, k, v) rawset(t, k, v) end, __next = glueNext})
            end
            function addGluedMeshes(n)
              for i = 1, n do
                local name = meshNames[i]
                plainObj[name] = glued({name = name, visible = true, collide = true, rotMode = 0,
                  getVertexCount = method, getVertex = method, setVertex = method, addPolygon = method,
                  material = method, lightmap = method, deleteLightmap = method,
                  pos = glued({x = 0, y = 0, z = 0}), rot = glued({x = 0, y = 0, z = 0}),
                  scale = glued({x = 1, y = 1, z = 1})})
              end
            end

            -- Names that differ in their first character, so that no comparison reads them whole.
            local function materialNames(length)
              local names = {}
              for i = 1, 10 do names[i] = string.char(64 + i) .. string.rep("m", length - 1) end
              return names
            end
            shortNames = materialNames(10)
            longNames = materialNames(1024 * 1024)
            function addMaterials(names) for i = 1, #names do material.add(names[i]) end end
            function deleteMaterials(names)
              for i = 1, #names do material.delete(names[i]) end
              collectgarbage("collect")
            end
        )lua");
        // One untimed round first, so that every case starts with the memory it has used before.
        const std::string n = std::to_string(meshCount);
        ready = ready && s->run("addMeshes(" + n + ") deleteMeshes(" + n + ") addPlainMeshes(" + n +
                                ") deletePlainMeshes(" + n + ") addGluedMeshes(" + n + ") deletePlainMeshes(" + n +
                                ") addMaterials(longNames) deleteMaterials(longNames)");
        if (!ready) std::abort();
        return s;
    }();
    return host;
}

// Calls the global function loop(...) with the given arguments; false after reporting a failure.
template <class... Pushes>
bool call(benchmark::State& state, const char* loop, Pushes... pushes) {
    lua_State* L = benchHost()->state;
    lua_getglobal(L, loop);
    (pushes(L), ...);
    if (lua_pcall(L, sizeof...(pushes), 0, 0) == 0) return true;
    state.SkipWithError(lua_tostring(L, -1));
    lua_settop(L, 0);
    return false;
}

auto global(const char* name) {
    return [name](lua_State* L) { lua_getglobal(L, name); };
}
auto number(double n) {
    return [n](lua_State* L) { lua_pushnumber(L, n); };
}

// Calls loop(subject, loopLength) once per benchmark iteration.
void runLoop(benchmark::State& state, const char* loop, const char* subject) {
    for (auto _ : state)
        if (!call(state, loop, global(subject), number(loopLength))) break;
    state.SetItemsProcessed(int64_t(state.iterations()) * loopLength);
}

void BM_BoundFloatField(benchmark::State& state) { runLoop(state, "benchFieldLoop", "benchBound"); }
void BM_PlainTableField(benchmark::State& state) { runLoop(state, "benchFieldLoop", "benchPlain"); }
void BM_CallThroughGetArgs(benchmark::State& state) { runLoop(state, "benchCallLoop", "sumThroughGetArgs"); }
void BM_CallBareFunction(benchmark::State& state) { runLoop(state, "benchCallLoop", "sumBare"); }

// Each iteration adds meshCount entries with add, timed, then takes them away with remove,
// timed only when removeTimed.
void runAdds(benchmark::State& state, const char* add, const char* remove, bool removeTimed) {
    for (auto _ : state) {
        if (!call(state, add, number(meshCount))) break;
        if (!removeTimed) state.PauseTiming();
        bool removed = call(state, remove, number(meshCount));
        if (!removeTimed) state.ResumeTiming();
        if (!removed) break;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * meshCount);
}

void BM_LevelAddMeshes(benchmark::State& state) { runAdds(state, "addMeshes", "deleteMeshes", false); }
void BM_PlainLuaMeshTables(benchmark::State& state) { runAdds(state, "addPlainMeshes", "deletePlainMeshes", false); }
void BM_GluedLuaMeshTables(benchmark::State& state) { runAdds(state, "addGluedMeshes", "deletePlainMeshes", false); }
void BM_LevelAddThenDeleteMeshes(benchmark::State& state) { runAdds(state, "addMeshes", "deleteMeshes", true); }

// Each iteration adds the ten materials, timed, and deletes them again, untimed.
void runMaterials(benchmark::State& state, const char* names) {
    for (auto _ : state) {
        if (!call(state, "addMaterials", global(names))) break;
        state.PauseTiming();
        bool deleted = call(state, "deleteMaterials", global(names));
        state.ResumeTiming();
        if (!deleted) break;
    }
}

void BM_MaterialLongName(benchmark::State& state) { runMaterials(state, "longNames"); }

auto text(const char* s) {
    return [s](lua_State* L) { lua_pushstring(L, s); };
}

// A level of its own for the element cases: the meshes of (c) in it, the current level while it lives.
// Each end collects Lua's garbage, so that a timed collector step or collection frees only what the
// timed adds or deletes left, not the level before.
struct ElementLevel {
    Level* kept = level;
    ElementLevel() {
        level = new Level;
        level->scriptInit(false);
        benchHost()->run("addMeshes(" + std::to_string(meshCount) + ") collectgarbage('collect')");
    }
    ~ElementLevel() {
        delete level;
        level = kept;
        level->scriptInit(false);
        benchHost()->run("collectgarbage('collect')");
    }
};

// Each iteration adds meshCount elements of the kind, timed, into a level of their own; when
// deleting, deletes them again, timed instead.
void runElements(benchmark::State& state, const char* kind, bool deleting) {
    for (auto _ : state) {
        state.PauseTiming();
        auto at = std::make_unique<ElementLevel>();
        if (!deleting) state.ResumeTiming();
        bool added = call(state, "addElements", text(kind), number(meshCount));
        if (deleting) state.ResumeTiming();
        bool deleted = added && (!deleting || call(state, "deleteElements", number(meshCount)));
        state.PauseTiming();
        at.reset();
        state.ResumeTiming();
        if (!deleted) break;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * meshCount);
}

// Each iteration deletes the meshes of a level of their own, timed; with linked, an instance of
// that level links each mesh, made untimed.
void runMeshDeletes(benchmark::State& state, bool linked) {
    for (auto _ : state) {
        state.PauseTiming();
        auto at = std::make_unique<ElementLevel>();
        bool ready = !linked || call(state, "linkInstances", number(meshCount));
        if (ready) benchHost()->run("collectgarbage('collect')");
        state.ResumeTiming();
        bool deleted = ready && call(state, "deleteMeshes", number(meshCount));
        state.PauseTiming();
        at.reset();
        state.ResumeTiming();
        if (!deleted) break;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * meshCount);
}

void BM_AddPanels(benchmark::State& state) { runElements(state, "panel", false); }
void BM_DeletePanels(benchmark::State& state) { runElements(state, "panel", true); }
void BM_AddTextPanels(benchmark::State& state) { runElements(state, "textpanel", false); }
void BM_AddParticles(benchmark::State& state) { runElements(state, "particle", false); }
void BM_DeleteParticles(benchmark::State& state) { runElements(state, "particle", true); }
void BM_AddParticles2d(benchmark::State& state) { runElements(state, "particle2d", false); }
void BM_DeleteMeshes(benchmark::State& state) { runMeshDeletes(state, false); }
void BM_DeleteLinkedMeshes(benchmark::State& state) { runMeshDeletes(state, true); }
void BM_MaterialShortName(benchmark::State& state) { runMaterials(state, "shortNames"); }

void registerCases() {
    using Case = void (*)(benchmark::State&);
    const std::pair<const char*, Case> loops[] = {{"BM_BoundFloatField", BM_BoundFloatField},
                                                  {"BM_PlainTableField", BM_PlainTableField},
                                                  {"BM_CallThroughGetArgs", BM_CallThroughGetArgs},
                                                  {"BM_CallBareFunction", BM_CallBareFunction}};
    for (const auto& c : loops) benchmark::RegisterBenchmark(c.first, c.second);
    const std::pair<const char*, Case> adds[] = {{"BM_LevelAddMeshes", BM_LevelAddMeshes},
                                                 {"BM_PlainLuaMeshTables", BM_PlainLuaMeshTables},
                                                 {"BM_GluedLuaMeshTables", BM_GluedLuaMeshTables},
                                                 {"BM_LevelAddThenDeleteMeshes", BM_LevelAddThenDeleteMeshes}};
    for (const auto& c : adds) benchmark::RegisterBenchmark(c.first, c.second)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, Case> materials[] = {{"BM_MaterialLongName", BM_MaterialLongName},
                                                      {"BM_MaterialShortName", BM_MaterialShortName}};
    for (const auto& c : materials) benchmark::RegisterBenchmark(c.first, c.second)->Unit(benchmark::kMicrosecond);
    const std::pair<const char*, Case> elements[] = {{"BM_AddPanels", BM_AddPanels},
                                                     {"BM_DeletePanels", BM_DeletePanels},
                                                     {"BM_AddTextPanels", BM_AddTextPanels},
                                                     {"BM_AddParticles", BM_AddParticles},
                                                     {"BM_DeleteParticles", BM_DeleteParticles},
                                                     {"BM_AddParticles2d", BM_AddParticles2d},
                                                     {"BM_DeleteMeshes", BM_DeleteMeshes},
                                                     {"BM_DeleteLinkedMeshes", BM_DeleteLinkedMeshes}};
    for (const auto& c : elements)
        benchmark::RegisterBenchmark(c.first, c.second)->Unit(benchmark::kMillisecond)->Iterations(elementIterations);
}

// Prints one case beside its baseline, per unit of work.
void printRatio(const RatioReporter& reporter, const char* what, const char* ours, const char* base, double units,
                const char* unit) {
    double a = 0, b = 0;
    if (!reporter.times(ours, base, a, b)) return;
    double perA = a / units * 1e9, perB = b / units * 1e9;
    std::printf("%s: %.1f ns beside %.1f ns per %s, ratio %.2fx\n", what, perA, perB, unit, perA / perB);
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) {
        meshCount = 100;
        elementIterations = 1;
    }
    registerCases();
    RatioReporter reporter;
    benchHost();  // the set-up and its warm-up round stay out of every timing
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    printRatio(reporter, "bound float field read+write vs plain table field", "BM_BoundFloatField",
               "BM_PlainTableField", loopLength, "Lua iteration");
    printRatio(reporter, "C function through getArgs vs bare lua_CFunction", "BM_CallThroughGetArgs",
               "BM_CallBareFunction", loopLength, "Lua iteration");
    printRatio(reporter, "level.add(name, \"mesh\") vs a plain Lua table with the same fields", "BM_LevelAddMeshes",
               "BM_PlainLuaMeshTables", meshCount, "mesh");
    printRatio(reporter,
               "level.add(name, \"mesh\") vs the glue contract's floor (the plain tables with a mesh's four glue "
               "metatables)",
               "BM_LevelAddMeshes", "BM_GluedLuaMeshTables", meshCount, "mesh");
    printRatio(reporter, "mesh adds then as many deletes vs the adds alone", "BM_LevelAddThenDeleteMeshes",
               "BM_LevelAddMeshes", meshCount, "mesh");
    printRatio(reporter, "material.add, 1 MB name vs 10-byte name", "BM_MaterialLongName", "BM_MaterialShortName", 10,
               "material");
    const char* elementCases[][3] = {{"BM_AddPanels", "level.add", "image panels"},
                                     {"BM_DeletePanels", "level.delete", "image panels"},
                                     {"BM_AddTextPanels", "level.add", "text panels"},
                                     {"BM_AddParticles", "level.add", "3D particle systems"},
                                     {"BM_DeleteParticles", "level.delete", "3D particle systems"},
                                     {"BM_AddParticles2d", "level.add", "2D particle systems"},
                                     {"BM_DeleteMeshes", "level.delete", "meshes"},
                                     {"BM_DeleteLinkedMeshes", "level.delete", "meshes, each linked by an instance"}};
    for (const auto& c : elementCases) {
        auto found = reporter.seconds().find(c[0] + std::string("/iterations:") + std::to_string(elementIterations));
        if (found != reporter.seconds().end())
            std::printf("%s of %d %s: %.1f ms\n", c[1], meshCount, c[2], found->second * 1e3);
    }
    return 0;
}
