/*
 * Turns an element's address into the one placement that drawing and the world queries both build
 * their matrices from. nodeTransform picks the structure by the address type and the pose by the
 * NodeUse, and applyInverse takes that same placement off a matrix again. An effector brings no
 * pose of its own but hands on its chain, whose joints are then walked one by one. No result is
 * kept here, so every call reads the element as it stands at that moment.
 */
#include "SceneGraphTransform.hpp"

#include "camera.hpp"
#include "curve.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "vectormath.hpp"

namespace {

NodeTransform placed(const FloatVector3d& pos, const FloatVector3d& rot, const FloatVector3d& scale) {
    NodeTransform t;
    t.present = true;
    t.pos = pos;
    t.rot = rot;
    t.scale = scale;
    return t;
}

// Nulls and roots answer the base queries from their base pose while their flag says so.
template <class Element>
NodeTransform ofElement(const Element& e, NodeUse use) {
    // Both conditions must hold: drawing and plain queries use the live pose even while useBase is
    // set. The scale is the live one either way.
    bool base = use == NodeUse::baseQuery && e.useBase;
    return placed(base ? e.basePos : e.pos, base ? e.baseRot : e.rot, e.scale);
}

NodeTransform ofMesh(const Object& mesh) {
    // A skinned mesh is placed by its base pose, whatever its base flag says.
    if (!mesh.envelopes.empty()) return placed(mesh.basePos, mesh.baseRot, mesh.baseScale);
    // An unskinned mesh has no base pose to offer here, so base queries get its live one too.
    return placed(mesh.pos, mesh.rot, mesh.scale);
}

// Undoes a rotation about z, y and x followed by a step of the joint's length along its x axis,
// hence the step back comes first. The joint's pos plays no part.
void undoJoint(const IkJoint* joint, Matrix4d4d& m) {
    m.translate(-joint->length, 0, 0);
    m.rotateX(-joint->rot.x);
    m.rotateY(-joint->rot.y);
    m.rotateZ(-joint->rot.z);
}

}  // namespace

// The pointer is cast and read without a null check for every type handled here, so callers must
// rule null out first, as the world queries do.
NodeTransform nodeTransform(const ObjectAddress& address, NodeUse use) {
    switch (address.type) {
        case OBJECT_CAMERA: {
            // Placed like the others, without scale: the camera's own scale is
            // its collision ellipsoid.
            const Camera* camera = static_cast<const Camera*>(address.pointer);
            return placed(toFloat(camera->pos), toFloat(camera->rot), FloatVector3d(1, 1, 1));
        }
        case OBJECT_MESH:
            return ofMesh(*static_cast<const Object*>(address.pointer));
        case OBJECT_LIGHT: {
            const Light* light = static_cast<const Light*>(address.pointer);
            return placed(light->pos, light->rot, light->scale);
        }
        case OBJECT_NULL:
            return ofElement(*static_cast<const NullObject*>(address.pointer), use);
        case OBJECT_IK_ROOT:
            return ofElement(*static_cast<const IkRoot*>(address.pointer), use);
        case OBJECT_IK_JOINT: {
            // A joint answers with its live transform in every mode.
            const IkJoint* joint = static_cast<const IkJoint*>(address.pointer);
            return placed(joint->pos, joint->rot, joint->scale);
        }
        case OBJECT_IK_EFFECTOR: {
            // At its chain's end: its own transform does not count.
            NodeTransform t = placed(FloatVector3d(), FloatVector3d(), FloatVector3d(1, 1, 1));
            // A set chain also tells queryWorld to keep no matrix for this path.
            t.chain = static_cast<const IkEffector*>(address.pointer)->root;
            return t;
        }
        case OBJECT_CURVE: {
            const Curve* curve = static_cast<const Curve*>(address.pointer);
            return placed(curve->position, curve->rotation, curve->scale);
        }
        default:
            return NodeTransform();
    }
}

bool queriedKind(int type) {
    return type == OBJECT_MESH || type == OBJECT_NULL || type == OBJECT_IK_ROOT || type == OBJECT_IK_JOINT ||
           type == OBJECT_IK_EFFECTOR || type == OBJECT_CURVE;
}

SceneGraphNode* elementNode(const ObjectAddress& address) {
    if (!address.pointer) return nullptr;
    switch (address.type) {
        case OBJECT_MESH:
            return static_cast<const Object*>(address.pointer)->node;
        case OBJECT_NULL:
            return static_cast<const NullObject*>(address.pointer)->node;
        case OBJECT_IK_ROOT:
            return static_cast<const IkRoot*>(address.pointer)->node;
        case OBJECT_IK_JOINT:
            return static_cast<const IkJoint*>(address.pointer)->node;
        case OBJECT_IK_EFFECTOR:
            return static_cast<const IkEffector*>(address.pointer)->node;
        case OBJECT_CURVE:
            return static_cast<const Curve*>(address.pointer)->node;
        default:
            return nullptr;
    }
}

// Multiplies the inverse of T·Rz·Ry·Rx onto m, so the factors come in the opposite order with
// negated values, the translation last. The scale is not undone.
void applyInverse(const ObjectAddress& address, Matrix4d4d& m, NodeUse use, ChainOrder order) {
    NodeTransform t = nodeTransform(address, use);
    if (t.present) {
        m.rotateX(-t.rot.x);
        m.rotateY(-t.rot.y);
        m.rotateZ(-t.rot.z);
        m.translate(-t.pos.x, -t.pos.y, -t.pos.z);
    }
    if (!t.chain) return;
    const Array<IkJoint*>& joints = t.chain->joints;
    // For joints 0, 1, 2 firstToLast undoes 0, 1, 2 and lastToFirst 2, 1, 0; the latter serves the
    // local queries, the former getMatrixReverse.
    if (order == ChainOrder::firstToLast)
        for (const IkJoint* joint : joints) undoJoint(joint, m);
    else
        for (size_t i = joints.size(); i-- > 0;) undoJoint(joints[i], m);
}
