#pragma once

// The editor's pick line, shared by every picker of the 3D view: the window
// point under the pointer unprojected through the current level's camera,
// in the world or in one mesh's local space, and the selection rules of a
// picked mesh or light.

#include "mousePicking.hpp"

class Light;
class Object;

// The pointer as a GL window point: x as it is, y = window height + the
// pointer's y (which is 0 at the top edge and negative below it).
FloatVector2d editorPickPoint();
// The line under the pointer in the world, and in the mesh's local space
// (under the view times the mesh's placement), where its vertices are stored.
PickLine editorWorldLine(const CameraView& seen);
PickLine editorMeshLine(const CameraView& seen, const Object& mesh);
// Whether the light lies within the square root of 2 of the infinite line
// (in front of the camera or behind it).
bool lineNearLight(const PickLine& line, const Light& light);

// What a click picked: one mesh, one light or nothing.
struct PickedThing {
    Object* mesh = nullptr;
    Light* light = nullptr;
};
// The pick of the current level under the pointer: the nearest front-facing
// triangle of a visible mesh whose world box the line enters, unless a
// visible light near the line lies ahead and nearer to the camera than that
// triangle, the nearest such light winning.
PickedThing pickObjectOrLight();

// A picked mesh or light changes the selection: with shift it is added
// unless present; else with ctrl it is removed when present (the others keep
// their order) or added; else it replaces the selected meshes and lights.
// Selected nulls never change. The sub-object lists stay parallel to
// selectedObjects: a removed mesh's entry goes with it, an added one gets an
// empty entry, a replaced selection starts with one empty entry.
void selectPicked(const PickedThing& picked, bool shift, bool ctrl);
