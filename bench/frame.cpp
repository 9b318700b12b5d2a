// One frame of a static level of 100,000 triangles (saved and loaded by the
// engine's own level code), drawn by the scene pass in "list", "modern", "vbo"
// and "none" mode, each beside a bare GL program drawing the same geometry
// from the same camera: the same display lists, a vertex buffer, or
// glBegin/glEnd. The last lines print each mode's time over its bare peer.
#include "draw.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "gl_window.hpp"
#include "grid_mesh.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "ratio.hpp"
#include "rift.hpp"

namespace {

const GridMesh grid{250, 200};  // 100,000 triangles
Conf settings;
Level* scene = nullptr;

void clearAndLook() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->camera->adjust();
    scene->camera->transform();
}

Object* gridMesh() { return scene->staticObjects.front(); }

void engineFrame(benchmark::State& state, const char* mode) {
    settings.optimize = mode;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->camera->adjust();
        drawLevel();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * grid.triangles());
}

void BM_Engine_List(benchmark::State& state) { engineFrame(state, "list"); }
void BM_Engine_Modern(benchmark::State& state) { engineFrame(state, "modern"); }
void BM_Engine_Vbo(benchmark::State& state) { engineFrame(state, "vbo"); }
void BM_Engine_None(benchmark::State& state) { engineFrame(state, "none"); }

// The static display list the "list" mode compiled.
void BM_Bare_StaticList(benchmark::State& state) {
    for (auto _ : state) {
        clearAndLook();
        glCallList(scene->staticList);
        glFinish();
    }
}

// The mesh's own list that "modern" compiled, under its transform.
void BM_Bare_MeshList(benchmark::State& state) {
    const Object* mesh = gridMesh();
    for (auto _ : state) {
        clearAndLook();
        glPushMatrix();
        glTranslatef(mesh->pos.x, mesh->pos.y, mesh->pos.z);
        glCallList(mesh->renderList);
        glPopMatrix();
        glFinish();
    }
}

// A vertex buffer of positions, normals and two coordinate sets, one draw call.
void BM_Bare_Vbo(benchmark::State& state) {
    const Object* mesh = gridMesh();
    std::vector<float> data;
    for (int i = 0; i < mesh->verticesInUse(); ++i) {
        const Vertex& v = mesh->vertices[i];
        for (float f : {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.layerUv[0].x, v.layerUv[0].y,
                        v.uv.x, v.uv.y})
            data.push_back(f);
    }
    GLuint buffer = 0;
    glGenBuffersARB(1, &buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW_ARB);
    const GLsizei stride = 10 * sizeof(float);
    auto at = [](int floats) { return reinterpret_cast<const void*>(static_cast<size_t>(floats) * sizeof(float)); };
    for (auto _ : state) {
        clearAndLook();
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, at(0));
        glNormalPointer(GL_FLOAT, stride, at(3));
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, at(6));
        glClientActiveTextureARB(GL_TEXTURE1_ARB);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, at(8));
        glDrawArrays(GL_TRIANGLES, 0, mesh->verticesInUse());
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glClientActiveTextureARB(GL_TEXTURE0_ARB);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glFinish();
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDeleteBuffersARB(1, &buffer);
}

// Every vertex through glBegin/glEnd, as the immediate path sends it.
void BM_Bare_Immediate(benchmark::State& state) {
    const Object* mesh = gridMesh();
    for (auto _ : state) {
        clearAndLook();
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < mesh->verticesInUse(); ++i) {
            const Vertex& v = mesh->vertices[i];
            glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.layerUv[0].x, v.layerUv[0].y);
            glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.uv.x, v.uv.y);
            glVertex3f(v.pos.x, v.pos.y, v.pos.z);
        }
        glEnd();
        glFinish();
    }
}

BENCHMARK(BM_Engine_List)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_StaticList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Modern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_MeshList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Vbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Vbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_None)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Immediate)->Unit(benchmark::kMillisecond);

// The grid saved as a static mesh by the engine and loaded into the level drawn.
bool loadLevel() {
    static ScratchFolder folder{"frame"};
    {
        Level saved;
        ::level = &saved;
        saved.add("grid", "mesh");
        Object* mesh = saved.objectMap["grid"];
        grid.fill(*mesh);
        mesh->flags |= OBJECT_FLAG_STATIC;
        if (!saved.save(Path("grid.kxl"), true)) return false;
    }
    scene = new Level;
    ::level = scene;
    if (!scene->load(Path("grid.kxl")) || scene->objects.size() != 1) return false;
    // The loader filed the static grid in no mesh list; it is the static list's here.
    if (scene->staticObjects.empty()) scene->staticObjects.push_back(scene->objects.front());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!openBenchWindow(800, 600)) return 0;
    conf = &settings;
    settings.widescreenOn = false;
    settings.glowOn = false;
    settings.sceneGraph = false;
    hardware.init();
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
    if (!loadLevel()) {
        std::printf("the level did not load\n");
        return 1;
    }
    scene->fog.on = false;
    scene->camera->pos = DoubleVector3d(125, 60, 260);
    scene->camera->rot = DoubleVector3d(-20, 0, 0);
    scene->camera->far = 2000;
    // Each mode builds what it draws once before it is timed.
    for (const char* mode : {"list", "modern", "vbo"}) {
        settings.optimize = mode;
        drawLevel();
    }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const char* pairs[4][3] = {{"BM_Engine_List", "BM_Bare_StaticList", "list"},
                               {"BM_Engine_Modern", "BM_Bare_MeshList", "modern"},
                               {"BM_Engine_Vbo", "BM_Bare_Vbo", "vbo"},
                               {"BM_Engine_None", "BM_Bare_Immediate", "none"}};
    for (const auto& pair : pairs) {
        double engine = 0, bare = 0;
        if (reporter.times(pair[0], pair[1], engine, bare))
            std::printf("frame in \"%s\" vs bare GL: %.2fx the time (engine time / bare time)\n", pair[2],
                        engine / bare);
    }
    return 0;
}
