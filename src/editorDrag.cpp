// The translate, scale and rotate tools' mouse drags in the main view: every
// frame a button is held, the left button works on x, the middle on y and the
// right on z by that frame's mouse motion (50 units or 150 degrees per window
// width or height). Translation and scaling reach into a selection of
// triangles, edges or vertices; rotation turns whole objects and lights only.
// A drag is one undo step per mesh or light it changed, recorded when the
// button is released.

#include "editorDrag.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "EditorUndo.hpp"
#include "editor.hpp"
#include "editorKept.hpp"
#include "editorSubObjects.hpp"
#include "keyboardMac.hpp"
#include "light.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

const float unitsPerWindow = 50;
const float degreesPerWindow = 150;

using Axis = float FloatVector3d::*;

// What of selected object i a translation moves: its triangles when it has
// any selected, else its edges, else its vertices, else the whole object.
enum class Moved { polygons, edges, vertices, whole };
Moved movedPart(size_t i) {
    if (!selectionEntry(selectedPolygons, i).empty()) return Moved::polygons;
    if (!selectionEntry(selectedEdges, i).empty()) return Moved::edges;
    if (!selectionEntry(selectedVertices, i).empty()) return Moved::vertices;
    return Moved::whole;
}

void translateObject(size_t i, Axis axis, float amount) {
    FloatVector3d by;
    by.*axis = amount;
    const int index = static_cast<int>(i);
    switch (movedPart(i)) {
        case Moved::polygons:
            editor.movePolygons(index, by.x, by.y, by.z);
            break;
        case Moved::edges:
            editor.moveEdges(index, by.x, by.y, by.z);
            break;
        case Moved::vertices:
            editor.moveVertices(index, by.x, by.y, by.z);
            break;
        case Moved::whole:
            selectedObjects[i]->pos.*axis += amount;
            break;
    }
}

// The top view's pointer motion in world units, divided by the object's
// scale along that axis; an object of zero scale there stays put rather than
// going to infinity.
float perScale(float world, float scale) { return scale == 0 ? 0 : world / scale; }

// One axis of a translation: each object by its own amount, then each light
// by the last object's amount (or the plain amount without objects).
template <class AmountOf>
void translateAxis(Axis axis, float plain, AmountOf amountOf) {
    float last = plain;
    for (size_t i = 0; i < selectedObjects.size(); ++i) {
        last = amountOf(*selectedObjects[i]);
        translateObject(i, axis, last);
    }
    for (Light* light : selectedLights) light->pos.*axis += last;
}

// The shortest text that Lua reads back as the same float: six significant
// digits would put an undone object a little off (100.0625 back at 100.062).
String exactText(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return String(std::string(text, written.ptr));
}

// "obj[NAME].pos.x=X;obj[NAME].pos.y=Y;obj[NAME].pos.z=Z;" for the field (pos, rot or scale).
String vectorText(const String& quotedName, const char* field, const FloatVector3d& at) {
    const String object = "obj[" + quotedName + "]." + field + ".";
    return object + "x=" + exactText(at.x) + ";" + object + "y=" + exactText(at.y) + ";" + object +
           "z=" + exactText(at.z) + ";";
}

using DragStart = EditorUndo::DragStart;

// On a press with a transform tool active the drag begins: how each selected mesh and light is
// now, and the vertices of a mesh with a sub-object selection. A press while the drag is under
// way (the tool changed before the release) adds the elements selected since.
void startDrag(EditorUndo& history) {
    if (!mouse.lDown && !mouse.mDown && !mouse.rDown) return;
    if (!history.moveRecording) {
        history.moveRecording = true;
        history.moveStarts.clear();
    }
    std::unordered_set<std::string> objects, lights;
    for (const DragStart& start : history.moveStarts) (start.light ? lights : objects).insert(start.name);
    for (size_t i = 0; i < selectedObjects.size(); ++i) {
        const Object& object = *selectedObjects[i];
        if (!objects.insert(object.name).second) continue;
        DragStart start{object.name, false, object.pos, object.rot, object.scale, -1};
        if (movedPart(i) != Moved::whole) start.vertices = keepVertices(object);
        history.moveStarts.push_back(start);
    }
    for (const Light* light : selectedLights)
        if (lights.insert(light->name).second)
            history.moveStarts.push_back({light->name, true, light->pos, light->rot, light->scale, -1});
}

// The undo step of one element the drag changed: its position, rotation and scale as they were
// and are, and the vertices of a mesh whose triangles, edges or vertices moved. An element the
// drag left as it was records nothing.
void recordChange(EditorUndo& history, const DragStart& start, const FloatVector3d& pos, const FloatVector3d& rot,
                  const FloatVector3d& scale, const Object* mesh) {
    const String name = luaQuote(start.name);
    KeptStep step;
    auto field = [&](const char* field, const FloatVector3d& was, const FloatVector3d& now) {
        if (was == now) return;
        step.undo += vectorText(name, field, was);
        step.redo += vectorText(name, field, now);
    };
    field("pos", start.pos, pos);
    field("rot", start.rot, rot);
    field("scale", start.scale, scale);
    if (start.vertices >= 0 && mesh != nullptr) step.add(verticesEdit(start.vertices, *mesh));
    history.add(step);
}

// On a release with a transform tool active the drag ends: one undo step per element it changed,
// the selected meshes in selection order, then the lights. An element gets the start recorded for
// it by name; one selected after the drag began (the tool changed before the release) has none.
void endDrag(EditorUndo& history) {
    if ((!mouse.lUp && !mouse.mUp && !mouse.rUp) || !history.moveRecording) return;
    history.moveRecording = false;
    // Looked up by name through a map: a walk of the names per element is quadratic in a
    // selection of thousands.
    std::unordered_map<std::string, size_t> objectStarts, lightStarts;
    for (size_t i = 0; i < history.moveStarts.size(); ++i)
        (history.moveStarts[i].light ? lightStarts : objectStarts).emplace(history.moveStarts[i].name, i);
    std::vector<bool> recorded(history.moveStarts.size());
    auto startOf = [&](const std::unordered_map<std::string, size_t>& starts, const String& name) -> const DragStart* {
        const auto found = starts.find(name);
        if (found == starts.end() || recorded[found->second]) return nullptr;
        recorded[found->second] = true;
        return &history.moveStarts[found->second];
    };
    for (const Object* object : selectedObjects)
        if (const DragStart* start = startOf(objectStarts, object->name))
            recordChange(history, *start, object->pos, object->rot, object->scale, object);
    for (const Light* light : selectedLights)
        if (const DragStart* start = startOf(lightStarts, light->name))
            recordChange(history, *start, light->pos, light->rot, light->scale, nullptr);
    for (size_t i = 0; i < history.moveStarts.size(); ++i)
        if (!recorded[i] && history.moveStarts[i].vertices >= 0) dropKept(history.moveStarts[i].vertices);
    history.moveStarts.clear();
}

void translateDrag(Editor& e) {
    const bool top = e.cameraMode == "top";
    if (mouse.m) {
        const float a = mouse.changePercent.y * unitsPerWindow;
        translateAxis(&FloatVector3d::y, a, [&](const Object&) { return a; });
    }
    const FloatVector2d w = e.remapScreenWorld(mouse.change.x, mouse.change.y);
    const float b = mouse.changePercent.x * unitsPerWindow;
    if (mouse.r || (mouse.l && top))
        translateAxis(&FloatVector3d::z, b, [&](const Object& o) { return top ? perScale(-w.y, o.scale.z) : b; });
    if (mouse.l)
        translateAxis(&FloatVector3d::x, b, [&](const Object& o) { return top ? perScale(w.x, o.scale.x) : b; });
}

// One axis of a scaling: the selected triangles about the object's origin,
// else the object's own scale (with shift all three components).
void scaleAxis(Axis axis, float a) {
    for (size_t i = 0; i < selectedObjects.size(); ++i) {
        if (!selectionEntry(selectedPolygons, i).empty()) {
            FloatVector3d factors(1, 1, 1);
            factors.*axis = 1 + a;
            editor.scalePolygons(static_cast<int>(i), factors.x, factors.y, factors.z);
            continue;
        }
        FloatVector3d& scale = selectedObjects[i]->scale;
        if (keyboard.shift)
            scale = scale + a;
        else
            scale.*axis += a;
    }
}

void scaleDrag() {
    if (mouse.m) scaleAxis(&FloatVector3d::y, mouse.changePercent.y * unitsPerWindow);
    if (mouse.r) scaleAxis(&FloatVector3d::z, mouse.changePercent.x * unitsPerWindow);
    if (mouse.l) scaleAxis(&FloatVector3d::x, mouse.changePercent.x * unitsPerWindow);
}

// How far a snap turned the angle (0 when it did not snap, and without shift).
float turn(FloatVector3d& rot, Axis axis, float d, float accumulator) {
    float& angle = rot.*axis;
    if (!keyboard.shift) {
        angle += d;
        return 0;
    }
    const float was = angle;
    angle = snapAngle(angle, accumulator);
    return angle - was;
}

void rotateDrag(Editor& e, bool active) {
    struct Turn {
        bool held;
        float amount;
        Axis axis;
    };
    const Turn turns[3] = {
        {mouse.m, mouse.changePercent.x * degreesPerWindow, &FloatVector3d::y},
        {mouse.r, mouse.changePercent.y * degreesPerWindow, &FloatVector3d::z},
        {mouse.l, mouse.changePercent.x * degreesPerWindow, &FloatVector3d::x},
    };
    for (const Turn& t : turns) {
        const bool dragged = t.held && active;
        const float d = dragged ? t.amount : 0;
        if (keyboard.shiftDown || keyboard.shiftUp) e.rotateSnapAccumulator = 0;
        if (keyboard.shift) e.rotateSnapAccumulator += d;
        if (!dragged) continue;
        float snappedBy = 0;
        auto turned = [&](FloatVector3d& rot) {
            const float by = turn(rot, t.axis, d, e.rotateSnapAccumulator);
            if (snappedBy == 0) snappedBy = by;
        };
        for (Object* object : selectedObjects) turned(object->rot);
        for (Light* light : selectedLights) turned(light->rot);
        // With shift the turn builds up over the frames (a frame's own motion
        // hardly ever reaches the half step); a snap takes its step out of it,
        // so the angle follows the whole drag rounded to the step.
        if (!keyboard.shift)
            e.rotateSnapAccumulator = 0;
        else
            e.rotateSnapAccumulator -= snappedBy;
    }
}

}  // namespace

float snapAngle(float angle, float accumulator) {
    const float whole = std::trunc(angle + accumulator);
    float r = std::fmod(whole, 45.0f);  // into 0 to 44
    if (r < 0) r += 45;
    if (accumulator > 0 && r > 22) return whole + 45 - r;
    if (accumulator < 0 && r <= 22) return whole - r;
    return angle;
}

void Editor::dragSelection() {
    const bool translating = toolActive("translate", "main"), scaling = toolActive("scale", "main"),
               rotating = toolActive("rotate", "main");
    // The starts are taken before this frame's motion: the press may come in the same frame as
    // the pointer's first move, which already moves.
    if (translating || scaling || rotating) startDrag(undoHistory);
    if (translating) translateDrag(*this);
    if (scaling) scaleDrag();
    rotateDrag(*this, rotating);
    if (translating || scaling || rotating) endDrag(undoHistory);
}
