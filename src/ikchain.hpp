#pragma once

// Jointed chains of a level: a root heads a chain and lists its joints in
// order, each joint is a bone of some length along its local x axis, and an
// effector marks the chain's goal. They come only from level files, and a
// level save writes them back; at run time they are posed like nulls and
// drawn as line figures by the implicit-node pass. The effector's small
// planar solver is called by nothing in the engine: chains are never solved
// by themselves.

#include <iosfwd>

#include "ConstraintSlot.hpp"
#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "animation.hpp"

#include "ObjectAddress.hpp"
class SceneGraphNode;
class IkJoint;

class IkRoot {
public:
    SceneGraphNode* node = nullptr;
    // Position, rotation and scale constraints; the targets are the root's own.
    ConstraintSlot constraintSlots[3];
    HeldAddress constraintTargets[3];
    int depth = 0;  // scene-graph depth, set by the level save
    Array<ObjectAnimation> channels;
    String name;
    bool visible = false;      // the loader sets it from the record's flags
    Array<IkJoint*> joints;    // the chain, first joint first; not owned
    Array<String> jointNames;  // the chain as stored, resolved into joints after a load
    FloatVector3d pos, rot, scale;
    // The scene graph's base queries use basePos and baseRot while it is set.
    bool useBase = false;
    FloatVector3d basePos, baseRot, baseScale;

    IkRoot() = default;
    IkRoot(const IkRoot&) = delete;
    IkRoot& operator=(const IkRoot&) = delete;

    void update() {}
    // The record as the loader reads it back (its flags carry the visible
    // bit only); returns 1. size() is its byte length.
    int write(std::ostream* out) const;
    int size() const;
    // A cross at the root, then one at the end of every joint as the joints'
    // rotations and lengths place it from the root; leaves the colour at the
    // implicit pass's green.
    void draw() const;
};

class IkJoint {
public:
    SceneGraphNode* node = nullptr;
    Array<ObjectAnimation> channels;
    String name;
    bool visible = false;
    FloatVector3d pos, rot, scale;
    FloatVector3d tail;  // as stored; nothing reads it
    int depth = 0;
    ConstraintSlot constraintSlots[3];
    HeldAddress constraintTargets[3];
    bool useBase = false;
    FloatVector3d basePos, baseRot, baseScale;
    // The joint's pose relative to its chain; a load computes chainRot only.
    FloatVector3d chainPos, chainRot, chainScale;
    IkRoot* root = nullptr;
    String rootName;
    float length = 0;  // along the local x axis

    IkJoint() = default;
    IkJoint(const IkJoint&) = delete;
    IkJoint& operator=(const IkJoint&) = delete;

    int write(std::ostream* out) const;
    int size() const;
    // A bone from the origin to (length, 0, 0) through a small square near
    // its start; the colour is the caller's.
    void draw() const;
};

class IkEffector {
public:
    SceneGraphNode* node = nullptr;
    Array<ObjectAnimation> channels;
    String name;
    bool visible = false;
    FloatVector3d pos, rot, scale;  // pos x and y are the solver's goal
    int depth = 0;
    ConstraintSlot constraintSlots[3];
    HeldAddress constraintTargets[3];
    IkRoot* root = nullptr;  // the chain it ends; the scene graph places it there
    String rootName;

    IkEffector() = default;
    IkEffector(const IkEffector&) = delete;
    IkEffector& operator=(const IkEffector&) = delete;

    void update() {}
    int write(std::ostream* out) const;
    int size() const;
    // A red cross at the origin; leaves the colour at the implicit pass's green.
    void draw() const;

    // The planar solver over the root's joints: angles are their rot z in
    // degrees. The end of the chain laid out in the xy plane.
    FloatVector2d ikFsolve2d() const;
    // One joint's gradient term towards the goal, by its own angle; the
    // second form takes the chain's end as ikFsolve2d gives it, so that a
    // step over the chain lays the chain out once, not once per joint.
    float ikFsolveFirstOrder(int i) const;
    float ikFsolveFirstOrder(int i, const FloatVector2d& end) const;
    // Turns every joint by at most 0.005 degrees down the gradient.
    void solveOnce();
    // Steps until the end moves by no more than 1 unit (at most 100 steps);
    // the goal becomes the end reached.
    void solve();
    FloatVector3d ikFsolve() const { return FloatVector3d(); }
    void fkSolve() {}
};
