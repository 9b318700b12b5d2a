// One frame of a level of 20,000 triangles (a waved sheet drawn by the scene
// pass from its static list) with a reflective floor and a water surface at
// the best quality, beside the same frame without them. Each mirror renders
// the whole level once more into its texture, so the frame with one
// reflective mesh and the water should take about three times the plain one.
// Neither swaps buffers; both end with glFinish. The last line prints the
// ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "gl_window.hpp"
#include "grid_mesh.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mirrorPasses.hpp"
#include "objects.hpp"
#include "os.h"
#include "ratio.hpp"
#include "reflectiveObjects.hpp"
#include "rift.hpp"
#include "shader.hpp"
#include "water.hpp"

namespace {

const int width = 800, height = 600;
Conf settings;
Level* scene = nullptr;

// A flat square of that side at that height facing up, in a material of its own.
Object* flatSquare(float side, float y, FloatVector4d diffuse, FloatVector4d reflectivity) {
    Object* mesh = new Object;
    const float c[6][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 6; ++k) {
        Vertex v;
        v.pos = FloatVector3d(c[k][0] * side, 0, c[k][1] * side);
        v.normal = FloatVector3d(0, 1, 0);
        v.uv = FloatVector2d(c[k][0], c[k][1]);
        for (FloatVector2d& layer : v.layerUv) layer = v.uv;
        v.marker = k == 0 ? 3 : k == 5 ? 1 : 0;
        mesh->addVertex(v);
    }
    mesh->setVertexCount(6);
    mesh->pos = FloatVector3d(0, y, 0);
    Material* material = new Material;
    material->diffuse = diffuse;
    material->reflectivity = reflectivity;
    scene->materials.push_back(material);
    mesh->material = static_cast<int>(scene->materials.size()) - 1;
    scene->objects.push_back(mesh);
    return mesh;
}

void makeScene() {
    scene = new Level;
    level = scene;
    scene->fog.on = false;
    Object* sheet = new Object;
    GridMesh{100, 100}.fill(*sheet);
    sheet->pos = FloatVector3d(0, 1, 0);
    sheet->flags |= OBJECT_FLAG_STATIC;
    scene->objects.push_back(sheet);
    scene->staticObjects.push_back(sheet);
    scene->camera->pos = DoubleVector3d(50, 6, 130);
}

void frame(benchmark::State& state, bool mirrors) {
    Object* floor = flatSquare(100, 0, FloatVector4d(0.3f, 0.3f, 0.3f, 1), FloatVector4d(0.5f, 0.5f, 0.5f, 1));
    Object* water = flatSquare(100, 0.5f, FloatVector4d(0.2f, 0.3f, 0.6f, 0.8f), FloatVector4d(0.6f, 0.6f, 0.6f, 1));
    water->flags |= OBJECT_FLAG_WATER;
    if (mirrors) {
        scene->reflectiveObjects.push_back(floor);
        scene->water = water;
    }
    const MirrorPassChoice choice{"best", "best", hardware.fragmentProgram, mirrors};
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->camera->adjust();
        if (mirrors) drawMirrorsBeforeLevel(choice);
        drawLevel();
        if (mirrors) drawMirrorsAfterLevel(choice);
        glFinish();
    }
    scene->reflectiveObjects.clear();
    scene->water = nullptr;
}

void BM_FrameWithout(benchmark::State& state) { frame(state, false); }
void BM_FrameMirrorAndWater(benchmark::State& state) { frame(state, true); }

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openEngineWindow(settings, width, height)) return 0;
    useDriverProgramFlags();
    settings.glowOn = false;
    settings.sceneGraph = false;
    settings.optimize = "list";
    for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    // The shipped programs, found as shaders/... from the build's tools folder
    // taken as the resource folder, wherever the benchmark is started.
    os()->resourceBase = ORRERY_BUILD_TOOLS;
    os()->resourceBaseKnown = true;
    drawInit();
    waterInit();
    reflectiveObjectsInit();
    if (reflectFragmentShader < 0 || waterFragmentShaderFresnel < 0 || waterFragmentShaderFresnelNOZ < 0) {
        std::printf("the mirror and water programs did not load from %s\n", ORRERY_BUILD_TOOLS);
        return 1;
    }
    makeScene();

    BENCHMARK(BM_FrameWithout)->Unit(benchmark::kMillisecond);
    BENCHMARK(BM_FrameMirrorAndWater)->Unit(benchmark::kMillisecond);
    return runComparison(argc, argv, "BM_FrameMirrorAndWater", "BM_FrameWithout", [](double with, double without) {
        std::printf("A frame with one reflective mesh and water takes %.2fx the frame without them\n", with / without);
    });
}
