// The creation actions and the cube's and the grid's geometry.

#include "editorCreate.hpp"

#include <algorithm>

#include "ScriptConsole.hpp"
#include "editor.hpp"
#include "editorKept.hpp"
#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// The base name, or the base followed by the lowest number from 0 up, that
// Level::add accepts.
String freeName(const String& base) {
    String name = base;
    for (unsigned int n = 0; level->nameTaken(name); ++n) name = base + String(n);
    return name;
}

// The pair that takes a creation back (the element deleted by name after the
// selection is emptied) and makes it again. The name goes into the source
// as a quoted literal, so that no name can run code when the pair runs.
// kept: the states the redo names.
void recordCreation(const String& name, const String& redo, const Array<int>& kept = {}) {
    editor.undoHistory.add(KeptStep{"editor.deselectAll();level.delete(" + luaQuote(name, '\'') + ")", redo, kept});
}

void addLight(const char* base, const char* type, const char* redo) {
    const String name = freeName(base);
    const ObjectAddress made = level->add(name, type);
    if (made.type != OBJECT_LIGHT || !made.pointer) return;
    editor.clearSelection();
    selectedLights.push_back(static_cast<Light*>(made.pointer));
    recordCreation(name, redo);
}

Vertex corner(FloatVector3d pos, FloatVector3d normal, FloatVector2d uv) {
    Vertex v;
    v.pos = pos;
    v.normal = normal;
    v.uv = uv;
    v.layerUv[0] = uv;
    return v;
}

// One face of the cube: its normal and its corners a, b, c, d, counter-clockwise
// seen from outside, each with its u in sixths of the texture and its v.
struct CubeFace {
    FloatVector3d normal;
    struct {
        FloatVector3d pos;
        int sixths;
        float v;
    } corners[4];
};

const CubeFace cubeFaces[6] = {
    {{0, 0, 1}, {{{-1, -1, 1}, 0, 0}, {{1, -1, 1}, 1, 0}, {{1, 1, 1}, 1, 1}, {{-1, 1, 1}, 0, 1}}},
    {{0, 0, -1}, {{{-1, -1, -1}, 2, 0}, {{-1, 1, -1}, 2, 1}, {{1, 1, -1}, 1, 1}, {{1, -1, -1}, 1, 0}}},
    {{1, 0, 0}, {{{1, -1, -1}, 3, 0}, {{1, 1, -1}, 3, 1}, {{1, 1, 1}, 2, 1}, {{1, -1, 1}, 2, 0}}},
    {{-1, 0, 0}, {{{-1, -1, -1}, 3, 0}, {{-1, -1, 1}, 4, 0}, {{-1, 1, 1}, 4, 1}, {{-1, 1, -1}, 3, 1}}},
    {{0, 1, 0}, {{{-1, 1, -1}, 4, 1}, {{-1, 1, 1}, 4, 0}, {{1, 1, 1}, 5, 0}, {{1, 1, -1}, 5, 1}}},
    {{0, -1, 0}, {{{-1, -1, -1}, 6, 1}, {{1, -1, -1}, 5, 1}, {{1, -1, 1}, 5, 0}, {{-1, -1, 1}, 6, 0}}},
};

void fillCube(Object* mesh) {
    mesh->setVertexCount(36);
    for (const CubeFace& face : cubeFaces)
        // Two triangles, a b c and c d a.
        for (int k : {0, 1, 2, 2, 3, 0}) {
            const auto& c = face.corners[k];
            // Nearest single-precision fraction of sixths.
            mesh->addVertex(corner(c.pos, face.normal, FloatVector2d(static_cast<float>(c.sixths) / 6.0f, c.v)));
        }
}

void fillGrid(Object* mesh) {
    mesh->setVertexCount(600);
    const FloatVector3d up(0, 1, 0);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const float xLo = static_cast<float>(i - 5), xHi = static_cast<float>(i - 4);
            const float zLo = static_cast<float>(j - 5), zHi = static_cast<float>(j - 4);
            const float uLo = static_cast<float>(i) * 0.1f, uHi = static_cast<float>(i + 1) * 0.1f;
            const float vLo = static_cast<float>(j) * 0.1f, vHi = static_cast<float>(j + 1) * 0.1f;
            const Vertex lowLow = corner({xLo, 0, zLo}, up, {uLo, vLo});
            const Vertex lowHigh = corner({xLo, 0, zHi}, up, {uLo, vHi});
            const Vertex highLow = corner({xHi, 0, zLo}, up, {uHi, vLo});
            const Vertex highHigh = corner({xHi, 0, zHi}, up, {uHi, vHi});
            for (const Vertex* v : {&lowLow, &lowHigh, &highLow, &lowHigh, &highHigh, &highLow}) mesh->addVertex(*v);
        }
}

// A new mesh of the level's first material, filled, marked as one triangle
// list, made the only selected mesh and framed; null when the level refused
// the name.
Object* addMesh(const char* base, void (*fill)(Object*)) {
    const String name = freeName(base);
    level->defaultMaterial();
    const ObjectAddress made = level->add(name, "polygon");
    if (made.type != OBJECT_MESH || !made.pointer) return nullptr;
    Object* mesh = static_cast<Object*>(made.pointer);
    mesh->scale = FloatVector3d(1, 1, 1);
    mesh->material = 0;
    mesh->kind = 0;
    Array<Object*>& drawn = level->nonstaticObjects;
    if (std::find(drawn.begin(), drawn.end(), mesh) == drawn.end()) drawn.pushBack(mesh);
    fill(mesh);
    mesh->vertices.front().marker = 3;
    mesh->vertices.back().marker = 1;
    // Entry 0 of the sub-object lists belongs to the new mesh, which has
    // nothing selected inside it.
    for (Array<Array<int>>* lists : {&selectedPolygons, &selectedEdges, &selectedVertices}) {
        lists->clear();
        lists->pushBack();
    }
    selectedObjects.clear();
    selectedObjects.push_back(mesh);
    editor.chooseTool("selectobjects", true);
    editor.centerSelected();
    return mesh;
}

}  // namespace

void addPointLightAction() { addLight("light", "Point Light", "editor.add('light')"); }

void addSpotlightAction() { addLight("spotlight", "spotlight", "editor.add('spotlight')"); }

void addCubeAction() {
    const Object* cube = addMesh("cube", fillCube);
    if (!cube) return;
    const String quoted = luaQuote(cube->name, '\'');
    recordCreation(cube->name, "editor.deselectAll();editor.add('cube');editor.select(" + quoted + ");");
    console()->write("Cube '" + cube->name + "' added");
}

void addGridAction() {
    const Object* grid = addMesh("grid", fillGrid);
    if (!grid) return;
    // The editor table makes no grid: the redo puts back the grid as it was made.
    const String quoted = luaQuote(grid->name, '\'');
    const int kept = keepMesh(*grid, grid->name);
    recordCreation(grid->name, "editor.deselectAll();" + restoreText({kept}) + "editor.select(" + quoted + ");",
                   {kept});
    console()->write("Grid '" + grid->name + "' added");
}
