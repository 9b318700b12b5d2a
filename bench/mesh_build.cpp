// Building a mesh of 10,000 triangles: through the mesh table's addPolygon
// from Lua (a table of three corners a call, checked, with its tangent frame)
// beside the same triangles appended as vertex records in C++, with the ratio
// printed.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"
#include "script.hpp"

namespace {

const int triangles = 10000;

// The current level with its Lua tables, and the Lua builder.
Script* benchHost() {
    // Built once, on the first call, and kept for the whole run, so the Lua state, the level and
    // the compiled benchBuild are ready before the timed loop starts.
    static Script* host = [] {
        // The last argument 0 keeps a value already set in the environment.
        setenv("ORRERY_ALERTS", "stderr", 0);
        Script* s = script();
        level = new Level;
        level->scriptInit(false);
        // The counter starts at 1, and x is taken off before dividing so that y is whole: i = 250
        // gives x = 50, y = 2. The mesh is deleted before returning, so the next call can add
        // "grid" afresh; its removal is therefore part of the time.
        s->run(R"lua(
            function benchBuild(n)
                level.add("grid", "mesh")
                local mesh = obj.grid
                for i = 1, n do
                    local x = i % 100
                    local y = (i - x) / 100
                    mesh:addPolygon({
                        {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 0, y = 0}},
                        {pos = {x = x + 1, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 1, y = 0}},
                        {pos = {x = x, y = y + 1, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 0, y = 1}}})
                end
                local count = mesh:getVertexCount()
                level.delete("grid")
                return count
            end
        )lua");
        return s;
    }();
    return host;
}

void BM_AddPolygonFromLua(benchmark::State& state) {
    lua_State* L = benchHost()->state;
    for (auto _ : state) {
        lua_getglobal(L, "benchBuild");
        lua_pushnumber(L, triangles);
        // A failed call leaves an error message instead of a count, so the status is tested first.
        // A full build returns 3 * 10000 = 30000.
        if (lua_pcall(L, 1, 1, 0) != 0 || lua_tonumber(L, -1) != 3 * triangles) {
            state.SkipWithError("the Lua build failed");
            lua_settop(L, 0);
            break;
        }
        // Drops the returned count, which would otherwise pile up on the Lua stack with each
        // iteration.
        lua_settop(L, 0);
    }
}

void BM_VerticesInCpp(benchmark::State& state) {
    for (auto _ : state) {
        Object mesh;
        for (int i = 1; i <= triangles; ++i) {
            // Integer division drops the remainder, giving the same cells as the Lua builder: i =
            // 250 is x = 50, y = 2.
            const float x = static_cast<float>(i % 100), y = static_cast<float>(i / 100);
            // Each row is one corner: x, y, then its two texture coordinates.
            const float corners[3][4] = {{x, y, 0, 0}, {x + 1, y, 1, 0}, {x, y + 1, 0, 1}};
            for (int k = 0; k < 3; ++k) {
                Vertex v;
                v.pos = FloatVector3d(corners[k][0], corners[k][1], 0);
                v.normal = FloatVector3d(0, 0, 1);
                v.uv = v.layerUv[0] = FloatVector2d(corners[k][2], corners[k][3]);
                // Across the whole mesh the first vertex gets 3, the last gets 1 and those between
                // get 0; the markers do not restart at each triangle.
                v.marker = i == 1 && k == 0 ? 3 : i == triangles && k == 2 ? 1 : 0;
                mesh.addVertex(v);
            }
        }
        mesh.setVertexCount(3 * triangles);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    return runTimedComparison(argc, argv, "10,000 triangles",
                              {"by addPolygon from Lua", "BM_AddPolygonFromLua", BM_AddPolygonFromLua},
                              {"as vertex records in C++", "BM_VerticesInCpp", BM_VerticesInCpp});
}
