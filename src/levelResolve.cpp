// Constraint, chain and envelope resolution at the end of a load.

#include "levelResolve.hpp"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ikchain.hpp"
#include "levelFile.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

template <class Element>
ObjectAddress found(const Map<String, Element*>& map, const String& name, int type) {
    return ObjectAddress(type, map.valueOr(name, nullptr));
}

}  // namespace

ObjectAddress resolveTarget(const Level& level, const String& name, int kind) {
    switch (kind) {
        case RECORD_MESH:
            return found(level.objectMap, name, OBJECT_MESH);
        case RECORD_NULL:
            return found(level.nullMap, name, OBJECT_NULL);
        case RECORD_IK_ROOT:
            return found(level.ikRootMap, name, OBJECT_IK_ROOT);
        case RECORD_IK_JOINT:
            return found(level.ikJointMap, name, OBJECT_IK_JOINT);
        case RECORD_IK_EFFECTOR:
            return found(level.ikEffectorMap, name, OBJECT_IK_EFFECTOR);
        default:
            return ObjectAddress();
    }
}

namespace {

// The envelopes of a nonstatic mesh bound to their bones, with one weight per envelope on each
// vertex; a mesh without envelopes is left as it is.
void resolveEnvelopesOf(const Level& level, Object& mesh) {
    const size_t count = mesh.envelopes.size();
    if (count == 0) return;
    // Per vertex key, the envelopes that weigh on it and how much, as a
    // fraction, in file order (a later pair for the same envelope wins):
    // as many entries as pairs, however many envelopes and keys there are.
    std::map<unsigned int, std::vector<std::pair<size_t, float>>> table;
    for (size_t j = 0; j < count; ++j) {
        ObjectEnvelope& envelope = mesh.envelopes[j];
        for (size_t pair = 0; pair < envelope.pairCount(); ++pair)
            table[envelope.vertexKeys[pair]].emplace_back(j, envelope.weights[pair] / 100);
        envelope.target = resolveTarget(level, envelope.targetName, envelope.targetKind);
    }
    // One row per vertex in use, in a table the mesh owns; a vertex past
    // those keeps no row of the table it replaces.
    const size_t inUse = static_cast<size_t>(mesh.verticesInUse());
    Array<float> rows(inUse * count, 0.0f);
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        Vertex& vertex = mesh.vertices[v];
        vertex.weights = v < inUse ? rows.data() + v * count : nullptr;
        const auto entry = table.find(vertex.vertexKey);
        if (vertex.weights && entry != table.end())
            for (const auto& [j, weight] : entry->second) vertex.weights[j] = weight;
    }
    mesh.weightTable = std::move(rows);
    // The world copies point into the table that went.
    mesh.worldStale = true;
}

}  // namespace

void Level::resolveConstraints() {
    resolveSingleConstraint(this, &objects);
    resolveSingleConstraint(this, &ikRoots);
    resolveSingleConstraint(this, &nulls);
}

void Level::resolveChains() {
    for (IkRoot* root : ikRoots) {
        // Built again from the names, so a second load into the level does not repeat the chain.
        root->joints.clear();
        for (const String& name : root->jointNames)
            if (IkJoint* joint = ikJointMap.valueOr(name, nullptr)) root->joints.push_back(joint);
    }
    for (IkEffector* effector : ikEffectors) effector->root = ikRootMap.valueOr(effector->rootName, nullptr);
    for (IkJoint* joint : ikJoints) joint->root = ikRootMap.valueOr(joint->rootName, nullptr);
    // Each joint's base rotation relative to the root's and to the joints
    // before it, whose undoing (the last joint's first) is kept as one product
    // that each joint extends: a chain costs its length, not its square.
    for (IkRoot* root : ikRoots) {
        Matrix4d4d before;
        before.loadIdentity();
        for (IkJoint* joint : root->joints) {
            Matrix4d4d m = before;
            const FloatVector3d& r = root->baseRot;
            m.rotateX(-r.x);
            m.rotateY(-r.y);
            m.rotateZ(-r.z);
            const FloatVector3d& w = joint->baseRot;
            m.rotateZ(w.z);
            m.rotateY(w.y);
            m.rotateX(w.x);
            joint->chainRot = m.getRotation();
            Matrix4d4d undo;
            undo.loadIdentity();
            undo.rotateX(-joint->chainRot.x);
            undo.rotateY(-joint->chainRot.y);
            undo.rotateZ(-joint->chainRot.z);
            before = undo * before;
        }
    }
}

void Level::resolveEnvelopes() {
    for (Object* mesh : nonstaticObjects) resolveEnvelopesOf(*this, *mesh);
}

void Level::keepNaming(const ObjectAddress& element) {
    bool naming = false;
    switch (element.type) {
        case OBJECT_MESH: {
            const Object& mesh = *static_cast<const Object*>(element.pointer);
            naming = namesATarget(mesh) || !mesh.envelopes.empty() || !mesh.scriptName.empty();
            break;
        }
        case OBJECT_NULL:
            naming = namesATarget(*static_cast<const NullObject*>(element.pointer));
            break;
        case OBJECT_IK_ROOT:
            naming = namesATarget(*static_cast<const IkRoot*>(element.pointer));
            break;
        default:
            break;
    }
    if (naming) namingElements.pushBack(HeldAddress(element));
}

void Level::resolveNaming() {
    namingElements.erase(std::remove_if(namingElements.begin(), namingElements.end(),
                                        [](const HeldAddress& element) { return !element; }),
                         namingElements.end());
    // Each binding is a lookup of its own, so one pass in any order binds as the whole-level ones do.
    for (const HeldAddress& element : namingElements) {
        void* const pointer = element->pointer;
        switch (element->type) {
            case OBJECT_MESH: {
                Object& mesh = *static_cast<Object*>(pointer);
                resolveSlots(*this, mesh);
                // Only a skinned mesh looks for itself among the nonstatic ones.
                if (!mesh.envelopes.empty() && nonstaticObjects.contains(&mesh)) resolveEnvelopesOf(*this, mesh);
                break;
            }
            case OBJECT_IK_ROOT:
                resolveSlots(*this, *static_cast<IkRoot*>(pointer));
                break;
            case OBJECT_NULL:
                resolveSlots(*this, *static_cast<NullObject*>(pointer));
                break;
            default:
                break;
        }
    }
}
