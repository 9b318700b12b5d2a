#pragma once

// What one scene-graph node contributes to a transform: the element's own
// position, rotation and scale, chosen by its kind and by the use (drawing,
// the world queries, or the queries of the base pose), and for an effector the
// joints of its chain. Shared by the graph's drawing and its queries.

#include "ObjectAddress.hpp"
#include "Types.hpp"
#include "ikchain.hpp"

class SceneGraphNode;

enum class NodeUse { drawing, query, baseQuery };
enum class ChainOrder { firstToLast, lastToFirst };

struct NodeTransform {
    bool present = false;  // shapes and instances have no transform of their own
    FloatVector3d pos, rot, scale{1, 1, 1};
    const IkRoot* chain = nullptr;  // an effector's resolved root
};

NodeTransform nodeTransform(const ObjectAddress& address, NodeUse use);

// The node of a mesh, null, inverse-kinematics node or curve; null for other
// types and for elements without one.
SceneGraphNode* elementNode(const ObjectAddress& address);
// Whether the world queries answer for this type.
bool queriedKind(int type);

// Ops multiplies on the right: the matrix type itself, or the OpenGL stack.
template <class Ops>
void applyOwn(const NodeTransform& t, Ops& ops, bool withScale) {
    if (!t.present) return;
    ops.translate(t.pos.x, t.pos.y, t.pos.z);
    ops.rotateZ(t.rot.z);
    ops.rotateY(t.rot.y);
    ops.rotateX(t.rot.x);
    if (withScale) ops.scale(t.scale.x, t.scale.y, t.scale.z);
}

// Each joint of the chain, first first: Rz·Ry·Rx, the joint's scale when
// drawing, then its length along x.
template <class Ops>
void applyChain(const IkRoot* root, Ops& ops, NodeUse use) {
    for (const IkJoint* joint : root->joints) {
        const FloatVector3d& r = use == NodeUse::baseQuery ? joint->baseRot : joint->rot;
        ops.rotateZ(r.z);
        ops.rotateY(r.y);
        ops.rotateX(r.x);
        if (use == NodeUse::drawing) ops.scale(joint->scale.x, joint->scale.y, joint->scale.z);
        ops.translate(joint->length, 0, 0);
    }
}

template <class Ops>
void applyForward(const ObjectAddress& address, Ops& ops, NodeUse use) {
    NodeTransform t = nodeTransform(address, use);
    applyOwn(t, ops, use == NodeUse::drawing);
    if (t.chain) applyChain(t.chain, ops, use);
}

// Multiplies m by the node's transform undone without scale: its own, then
// its chain joint by joint in the given order.
void applyInverse(const ObjectAddress& address, Matrix4d4d& m, NodeUse use, ChainOrder order);
