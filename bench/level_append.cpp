// Loading a small level file, three meshes, a light, a null and a material, into a level that
// already holds much, as a game adds a piece to its level: a load should cost what its file holds,
// not what the level holds.
// - The file, whose names the level does not hold, loaded into an empty level and into a level
//   of 10,000 elements read from a file (8,000 meshes, 1,000 lights, 1,000 nulls); each load is
//   taken away again, untimed, so that every one meets the same level.
// - The same file loaded 3,000 times into one level: each load's copies take the first free
//   numbered names (crate0, crate1, ...); the last 500 loads beside the first 500.
// Every load runs as in the engine: with the level's Lua tables, and a script's loadProgress
// function called with engine.loadProgressive on. The ratios are printed at the end.
// Each case checks its result: the names are the first free numbered ones, counted from 0; and
// after the 3,000 loads, updating every mesh and material of the level, as the end of every load
// once did, changes nothing that lasts (the flags that say what changed since the last update
// are set again by the next update, before anything reads them).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "conf.hpp"
#include "grid_mesh.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "ratio.hpp"
#include "script.hpp"

namespace {

// The small file's elements, in the order it holds them, and its material.
const char* const meshNames[] = {"crate", "barrel", "door"};
const char* const lightName = "lamp";
const char* const nullName = "pivot";
const char* const materialName = "paint";

int largeElements = 10000;  // a short run's, 200
int repeatedLoads = 3000;   // a short run's, 60
int windowLoads = 500;      // a short run's, 10

Conf settings;

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

// A mesh of one triangle on material 0.
void addTriangle(Level& scene, const std::string& name, float x) {
    Object* mesh = static_cast<Object*>(scene.add(name.c_str(), "mesh").pointer);
    for (int corner = 0; corner < 3; ++corner) {
        Vertex v;
        v.pos = FloatVector3d(x + (corner == 1), static_cast<float>(corner == 2), 0);
        v.uv = FloatVector2d(corner == 1, corner == 2);
        for (FloatVector2d& layer : v.layerUv) layer = v.uv;
        mesh->addVertex(v);
    }
    mesh->setVertexCount(3);
}

// The two level files, saved by the engine once, from levels of their own. The save says each
// element it writes on standard output: not here.
struct Files {
    ScratchFolder folder{"level-append"};
    Files() {
        Level* const current = level;
        std::streambuf* const output = std::cout.rdbuf(nullptr);
        {
            Level small;
            level = &small;
            small.add(materialName, "material");
            for (int i = 0; i < 3; ++i) addTriangle(small, meshNames[i], 2.0f * i);
            small.add(lightName, "pointlight");
            small.add(nullName, "null");
            if (!small.save(Path("small.kxl"), true)) std::abort();
        }
        {
            Level large;
            level = &large;
            large.add("stone", "material");
            const int lights = largeElements / 10, nulls = largeElements / 10;
            for (int i = 0; i < largeElements - lights - nulls; ++i)
                addTriangle(large, "mesh" + std::to_string(i), static_cast<float>(i % 100));
            for (int i = 0; i < lights; ++i) large.add(("light" + std::to_string(i)).c_str(), "pointlight");
            for (int i = 0; i < nulls; ++i) large.add(("null" + std::to_string(i)).c_str(), "null");
            if (!large.save(Path("large.kxl"), true)) std::abort();
        }
        std::cout.rdbuf(output);
        std::cout.clear();
        level = current;
    }
};

// The current level, with its Lua tables as the engine's start makes them, and the script's
// loadProgress function.
Level& scene() {
    static Level* made = [] {
        setenv("ORRERY_ALERTS", "stderr", 0);
        conf = &settings;
        settings.loadProgressive = true;
        levelLoadGraphics = noWindow();
        Script* host = script();
        level = new Level;
        level->scriptInit(false);
        MaterialControl::scriptInit();
        if (!host->run("progressCalls = 0 function loadProgress(fraction) progressCalls = progressCalls + 1 end"))
            std::abort();
        return level;
    }();
    static Files files;
    return *made;
}

// Each load into either level starts from caches as cold as the other's: the untimed taking
// away walks the whole level, which would leave the large level's load alone without its own
// data and code in the caches.
void coldCaches() {
    static std::vector<unsigned char> other(64u << 20);
    static unsigned char round = 0;
    ++round;
    for (size_t i = 0; i < other.size(); i += 64) other[i] = round;
}

// Takes away everything a level file can bring: the level is empty again.
void empty(Level& l) { l.takeAway(l.fileKindElements(), 0, 0, 0); }

// The copy of a name the i-th load (from 0) of the file into one level gives: its own name
// first, then the first free numbered one.
std::string copyName(const std::string& name, int load) { return load == 0 ? name : name + std::to_string(load - 1); }

// Whether the map holds exactly the copies of the name that loads loads gave.
template <class Map>
bool holdsCopies(const Map& map, const std::string& name, int loads) {
    if (map.size() != static_cast<size_t>(loads)) return false;
    for (int i = 0; i < loads; ++i)
        if (!map.count(copyName(name, i))) return false;
    return true;
}

// The level's names are the copies loads loads of the small file gave.
bool namesOfLoads(const Level& l, int loads) {
    Map<String, int> crates, barrels, doors;
    for (const auto& entry : l.objectMap) {
        const std::string& name = entry.first;
        Map<String, int>& kind = name.rfind("crate", 0) == 0 ? crates : name.rfind("barrel", 0) == 0 ? barrels : doors;
        kind[name] = 0;
    }
    return holdsCopies(crates, meshNames[0], loads) && holdsCopies(barrels, meshNames[1], loads) &&
           holdsCopies(doors, meshNames[2], loads) && holdsCopies(l.lightMap, lightName, loads) &&
           holdsCopies(l.nullMap, nullName, loads) && holdsCopies(l.materialMap, materialName, loads);
}

// What an update keeps of every mesh and material, and the lists it keeps them in.
std::string lastingState(const Level& l) {
    std::ostringstream out;
    const auto vector = [&](const FloatVector3d& v) { out << v.x << ',' << v.y << ',' << v.z << ' '; };
    for (const Object* m : l.objects) {
        out << m->name << ' ' << m->flags << ' ' << m->lastVertexCount << ' ' << m->appliedMaterial << ' '
            << m->boxBuilt << m->inCollideList << m->inPhysicsList << m->insidebb << m->worldStale << ' '
            << m->worldBox.minX << ',' << m->worldBox.minY << ',' << m->worldBox.minZ << ',' << m->worldBox.maxX << ','
            << m->worldBox.maxY << ',' << m->worldBox.maxZ << ' ';
        vector(m->appliedPos);
        vector(m->appliedRot);
        vector(m->appliedScale);
        for (const UvTransform& t : m->appliedUvLayers) out << t.pos.x << ',' << t.scale.x << ' ';
        for (int k = 0; k < m->verticesInUse(); ++k) out << m->vertices[k].layerUv[0].x << ',';
        out << '\n';
    }
    for (const Material* m : l.materials) {
        out << m->name << ' ' << m->uploaded << ' ' << m->userCount << ' ' << m->previousUserCount << ' '
            << m->previousDiffuse.w << " users";
        for (const Object* user : m->users) out << ' ' << user->name;
        out << '\n';
    }
    for (const Array<Object*>* list : {&l.nonstaticObjects, &l.transparentObjects, &l.staticObjects,
                                       &l.reflectiveObjects, &l.collideObjects, &l.physicsObjects}) {
        for (const Object* m : *list) out << m->name << ' ';
        out << '\n';
    }
    return out.str();
}

// Every mesh and material of the level updated, as the end of every load once did.
void updateEverything(Level& l) {
    for (Object* mesh : l.objects) mesh->update();
    for (Material* material : l.materials) material->update();
}

void BM_LoadSmallFile(benchmark::State& state) {
    Level& l = scene();
    const bool large = state.range(0) == 1;
    empty(l);
    if (large && (!l.load(Path("large.kxl")) || l.fileKindElements().size() != static_cast<size_t>(largeElements))) {
        state.SkipWithError("the large level did not load");
        return;
    }
    const size_t materials = l.materials.size();
    for (auto _ : state) {
        if (!l.load(Path("small.kxl"))) {
            state.SkipWithError("not loaded");
            break;
        }
        state.PauseTiming();
        Array<ObjectAddress> loaded;
        for (const char* name : meshNames)
            loaded.pushBack(ObjectAddress(OBJECT_MESH, l.objectMap.valueOr(name, nullptr)));
        loaded.pushBack(ObjectAddress(OBJECT_LIGHT, l.lightMap.valueOr(lightName, nullptr)));
        loaded.pushBack(ObjectAddress(OBJECT_NULL, l.nullMap.valueOr(nullName, nullptr)));
        bool named = l.materialMap.count(materialName) > 0;
        for (const ObjectAddress& element : loaded) named = named && element.pointer;
        if (!named) {
            state.SkipWithError("the file's elements did not keep their names");
            break;
        }
        l.takeAway(loaded, materials, l.textures.size(), l.lightmaps.size());
        coldCaches();
        state.ResumeTiming();
    }
    empty(l);
}

// Times the first or the last windowLoads of repeatedLoads loads of the file into one level.
void BM_LoadSmallFileAgain(benchmark::State& state) {
    Level& l = scene();
    const bool last = state.range(0) == 1;
    empty(l);
    for (auto _ : state) {
        double seconds = 0;
        for (int i = 0; i < repeatedLoads; ++i) {
            const bool timed = last ? i >= repeatedLoads - windowLoads : i < windowLoads;
            const auto start = std::chrono::steady_clock::now();
            const bool loaded = l.load(Path("small.kxl"));
            if (timed) seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!loaded) {
                state.SkipWithError("not loaded");
                return;
            }
        }
        state.SetIterationTime(seconds);
        if (!namesOfLoads(l, repeatedLoads)) {
            state.SkipWithError("the copies did not take the first free numbered names");
            return;
        }
        const std::string kept = lastingState(l);
        Level* const current = level;
        level = &l;
        updateEverything(l);
        level = current;
        if (lastingState(l) != kept) {
            state.SkipWithError("updating every mesh and material after the loads changed the level");
            return;
        }
        empty(l);
    }
}

BENCHMARK(BM_LoadSmallFile)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadSmallFileAgain)->ArgName("last")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (shortRun) {
        largeElements = 200;
        repeatedLoads = 60;
        windowLoads = 10;
    }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    double into = 0, intoEmpty = 0;
    if (reporter.times("BM_LoadSmallFile/large:1", "BM_LoadSmallFile/large:0", into, intoEmpty))
        std::printf(
            "a 5-element file: its load into a level of %d elements over its load into an empty one: %.0f us / "
            "%.0f us = %.2f\n",
            largeElements, into * 1e6, intoEmpty * 1e6, into / intoEmpty);
    double last = 0, first = 0;
    if (reporter.times("BM_LoadSmallFileAgain/last:1/manual_time", "BM_LoadSmallFileAgain/last:0/manual_time", last,
                       first))
        std::printf(
            "the same file %d times into one level: the last %d loads over the first %d: %.2f ms / %.2f ms = "
            "%.2f\n",
            repeatedLoads, windowLoads, windowLoads, last * 1e3, first * 1e3, last / first);
    return 0;
}
