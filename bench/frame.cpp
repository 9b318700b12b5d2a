// One frame of a static level of 100,000 triangles (saved and loaded by the
// engine's own level code), drawn by the scene pass in "list", "modern", "vbo"
// and "none" mode, each beside a bare GL program drawing the same geometry
// from the same camera under the same GL state. The last lines print each
// mode's time over its bare peer's.
//
// What one timed frame is on each side (neither swaps buffers; both end with
// glFinish, so the time covers the drawing itself, not only its submission):
// - engine: glClear of colour and depth, the camera's projection
//   (Camera::adjust), then drawLevel in the mode: it applies the camera's
//   view, sets the scene pass's state (depth test and writes, counter-clockwise
//   front faces, back faces culled, lighting and normalising on, blending and
//   fog off), and draws the grid, whose default material (white, no texture,
//   no lightmap) turns lighting and every texture unit off. "list" calls the
//   level's static display list; "modern" culls and sorts the meshes and calls
//   the grid's own list under its transform; "vbo" sets the material state at
//   draw time and draws the grid's vertex buffer; "none" sets it and sends
//   every vertex through glBegin/glEnd.
// - bare: glClear of colour and depth, the same camera's projection and view,
//   the same scene-pass state set by plain GL calls (scenePassState), then:
//   for "list" the engine's static display list; for "modern" the grid's own
//   list under the grid's transform (the lists hold the material state, as
//   the engine compiled them); for "vbo" the material state as plain GL calls
//   (materialState) and a vertex buffer of the same four arrays (pointed at
//   by the engine's own pointArraysInto), one glDrawArrays; for "none" the
//   material state and glBegin/glEnd sending the attributes the engine's
//   immediate path sends (normal, two coordinate sets, and the tangent and
//   binormal sets where the GL has units for them).
// Before anything is timed each mode draws frames until what it draws is
// settled (in "modern" the grid's list, which is compiled from the grid's
// recording a frame after that was made), then one frame on both sides, and
// the program checks that the two pictures are the same. Each engine case
// settles its mode the same way before its timed frames.
#include "draw.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DrawMaterials.hpp"
#include "DrawVBO.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "gl_window.hpp"
#include "grid_mesh.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "meshGl.hpp"
#include "objects.hpp"
#include "ratio.hpp"
#include "rift.hpp"

namespace {

const int width = 800, height = 600;
const GridMesh grid{250, 200};  // 100,000 triangles
Conf settings;
Level* scene = nullptr;

Object* gridMesh() { return scene->staticObjects.front(); }
// The grid's own display list; 0 while it has none.
unsigned int gridList() { return gridMesh()->gl ? gridMesh()->gl->list : 0; }

// What drawLevel sets before it draws the meshes.
void scenePassState() {
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
}

// What the engine's material code leaves for the grid's default material: no
// texturing on any unit, no alpha test, lighting off, the diffuse colour.
void materialState() {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (int unit = 0; unit < units && unit <= 8; ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_CUBE_MAP);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
}

void clearAndLook() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->camera->adjust();
    scene->camera->transform();
    scenePassState();
}

// The grid's own transform, as plain GL calls.
void pushMeshTransform(const Object* mesh) {
    glPushMatrix();
    glTranslatef(mesh->pos.x, mesh->pos.y, mesh->pos.z);
    glRotatef(mesh->rot.z, 0, 0, 1);
    glRotatef(mesh->rot.y, 0, 1, 0);
    glRotatef(mesh->rot.x, 1, 0, 0);
    glScalef(mesh->scale.x, mesh->scale.y, mesh->scale.z);
}

void engineFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene->camera->adjust();
    drawLevel();
    glFinish();
}

void bareStaticList() {
    clearAndLook();
    glCallList(scene->staticList);
    glFinish();
}

void bareMeshList() {
    const Object* mesh = gridMesh();
    clearAndLook();
    pushMeshTransform(mesh);
    glCallList(gridList());
    glPopMatrix();
    glFinish();
}

// A vertex buffer of positions, normals and two coordinate sets, as the engine's "vbo" mode fills it.
struct BareBuffer {
    GLuint buffer = 0;
    int vertices = 0;

    void fill(const Object* mesh) {
        std::vector<float> data;
        vertices = mesh->verticesInUse();
        for (int i = 0; i < vertices; ++i) {
            const Vertex& v = mesh->vertices[i];
            for (float f : {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.layerUv[0].x,
                            v.layerUv[0].y, v.uv.x, v.uv.y})
                data.push_back(f);
        }
        glGenBuffersARB(1, &buffer);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
        glBufferDataARB(GL_ARRAY_BUFFER_ARB, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW_ARB);
        glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    }
};
BareBuffer bareBuffer;

void bareVbo() {
    clearAndLook();
    materialState();
    pushMeshTransform(gridMesh());
    // The same few array calls as the engine's, which name the buffer's layout.
    pointArraysInto(bareBuffer.buffer);
    glDrawArrays(GL_TRIANGLES, 0, bareBuffer.vertices);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glPopMatrix();
    glFinish();
}

void bareImmediate() {
    const Object* mesh = gridMesh();
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    const bool tangents = units > 4;
    clearAndLook();
    materialState();
    pushMeshTransform(mesh);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < mesh->verticesInUse(); ++i) {
        const Vertex& v = mesh->vertices[i];
        glNormal3f(v.normal.x, v.normal.y, v.normal.z);
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.layerUv[0].x, v.layerUv[0].y);
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.uv.x, v.uv.y);
        if (tangents) {
            glMultiTexCoord3fARB(GL_TEXTURE3_ARB, v.tangent.x, v.tangent.y, v.tangent.z);
            glMultiTexCoord3fARB(GL_TEXTURE4_ARB, v.binormal.x, v.binormal.y, v.binormal.z);
        }
        glVertex3f(v.pos.x, v.pos.y, v.pos.z);
    }
    glEnd();
    glPopMatrix();
    glFinish();
}

struct Mode {
    const char* name;
    const char* engineCase;
    const char* bareCase;
    void (*bare)();
};
const Mode modes[] = {{"list", "BM_Engine_List", "BM_Bare_StaticList", bareStaticList},
                      {"modern", "BM_Engine_Modern", "BM_Bare_MeshList", bareMeshList},
                      {"vbo", "BM_Engine_Vbo", "BM_Bare_Vbo", bareVbo},
                      {"none", "BM_Engine_None", "BM_Bare_Immediate", bareImmediate}};

// Untimed frames of the mode until what its frames draw is made: whatever it compiles or fills
// after another mode ran, in "modern" the grid's list too, made in the frame after the grid's
// recording. False when the grid has no list after a few frames.
bool settle(const char* mode) {
    settings.optimize = mode;
    for (int frame = 0; frame < 4; ++frame) {
        engineFrame();
        if (std::strcmp(mode, "modern") != 0 || gridList() != 0) return true;
    }
    return false;
}

void engineCase(benchmark::State& state, const char* mode) {
    if (!settle(mode)) {
        state.SkipWithError("the grid got no list");
        return;
    }
    for (auto _ : state) engineFrame();
    state.SetItemsProcessed(state.iterations() * grid.triangles());
}

void bareCase(benchmark::State& state, void (*bare)()) {
    for (auto _ : state) bare();
    state.SetItemsProcessed(state.iterations() * grid.triangles());
}

// Each mode's frame and its bare peer's give the same picture, with the grid in it.
bool sidesAgree() {
    for (const Mode& mode : modes) {
        if (!settle(mode.name)) {
            std::printf("\"%s\": the grid got no list\n", mode.name);
            return false;
        }
        const std::vector<unsigned char> engine = windowPixels(width, height);
        mode.bare();
        const std::vector<unsigned char> bare = windowPixels(width, height);
        // The grid is white over the black of the fog colour.
        size_t lit = 0;
        for (size_t i = 0; i < engine.size(); i += 4) lit += engine[i] == 255 && engine[i + 1] == 255;
        if (lit < engine.size() / 40) {
            std::printf("\"%s\": the engine's frame shows only %zu pixels of the grid\n", mode.name, lit);
            return false;
        }
        if (!sameResult(mode.name, engine, bare)) return false;
    }
    return true;
}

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
    // The loader files a static mesh of a level file among the nonstatic meshes (the scene
    // graph's rule for static meshes); the grid goes to the static list alone here, so that
    // "list" draws it through the static display list.
    // The load's end phase has built the grid's box, which the culling of "modern" and "vbo" reads;
    // the engine's per-frame update runs once more while the grid is filed among the nonstatic meshes.
    scene->update();
    Object* mesh = scene->objects.front();
    scene->nonstaticObjects.clear();
    scene->staticObjects.clear();
    scene->staticObjects.push_back(mesh);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    if (!openBenchWindow(width, height)) return 0;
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
    // The scene pass clears with the fog colour from its second frame on; the first one too here.
    scene->fog.color = FloatVector3d(0, 0, 0);
    glClearColor(0, 0, 0, 1);
    scene->camera->pos = DoubleVector3d(125, 60, 260);
    scene->camera->rot = DoubleVector3d(-20, 0, 0);
    scene->camera->far = 2000;
    bareBuffer.fill(gridMesh());
    if (!sidesAgree()) return 1;
    for (const Mode& mode : modes) {
        benchmark::RegisterBenchmark(mode.engineCase, engineCase, mode.name)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(mode.bareCase, bareCase, mode.bare)->Unit(benchmark::kMillisecond);
    }
    // Unless the command line says otherwise, each case runs five times, the engine's and the bare
    // repetitions in a shuffled order, and its median counts: a change in the machine's load
    // then falls on both sides of a ratio alike instead of on whichever case ran during it.
    std::vector<char*> arguments(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    const char repetitionsFlag[] = "--benchmark_repetitions";
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        repetitionsGiven |= std::strncmp(argv[i], repetitionsFlag, sizeof repetitionsFlag - 1) == 0;
    if (!repetitionsGiven && !shortRun)
        arguments.insert(arguments.begin() + 1, {repetitions, interleaving, aggregatesOnly});
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    RatioReporter reporter;
    if (!runBenchmarks(count, arguments.data(), reporter)) return 1;
    for (const Mode& mode : modes) {
        double engine = 0, bare = 0;
        if (reporter.times(mode.engineCase, mode.bareCase, engine, bare))
            std::printf("frame in \"%s\" vs bare GL: %.2fx the time (engine time / bare time)\n", mode.name,
                        engine / bare);
    }
    return 0;
}
