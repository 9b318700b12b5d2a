#pragma once

// A bare transform of a level: a pivot and parent in the scene graph, a
// constraint target and a carrier of keyframe channels, drawn in the editor
// views as a small axis cross.

#include <iosfwd>

#include "ConstraintSlot.hpp"
#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "animation.hpp"

class Object;
#include "ObjectAddress.hpp"
class SceneGraphNode;

class NullObject {
public:
    SceneGraphNode* node = nullptr;
    // Position, rotation and scale constraints; the targets are the null's own.
    ConstraintSlot constraintSlots[3];
    HeldAddress constraintTargets[3];
    Array<ObjectAnimation> channels;
    unsigned char kind = 0;  // record kind as read; nothing reads it
    int flags = 0;           // the record's flags word as read; nothing reads it
    // Nothing that makes a null sets it; a null is drawn until a script hides it.
    bool visible = true;
    // The scene graph's base queries use basePos and baseRot while it is set.
    bool useBase = false;
    FloatVector3d basePos, baseRot, baseScale;
    int depth = 0;  // scene-graph depth, set by the level save
    FloatVector3d pos;
    FloatVector3d rot;  // degrees
    FloatVector3d scale{1, 1, 1};
    String name;

    NullObject() = default;
    NullObject(const NullObject&) = delete;
    NullObject& operator=(const NullObject&) = delete;

    // Copies the own position, rotation and scale of the resolved constraint
    // targets that are nulls or inverse-kinematics roots or joints; targets of
    // other kinds are ignored.
    void update();
    // The cross at the null's own transform.
    void draw();
    // The cross in the current frame, changing no matrix and no colour.
    void drawRaw();

    // The null's object record: a temporary mesh of kind 3 without vertices
    // that carries the null's transform, constraint slots, channels and base
    // transform. Neither visible nor the flags are stored.
    void getObj(Object& record) const;
    int write(std::ostream* out) const;
    int size() const;
};
