#include "levelSave.hpp"

#include <ostream>

#include "LittleEndian.hpp"
#include "SceneGraph.hpp"
#include "ikchain.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

int recordSize(const ObjectAddress& address) {
    switch (address.type) {
        case OBJECT_MESH:
            return static_cast<const Object*>(address.pointer)->size();
        case OBJECT_LIGHT:
            return static_cast<const Light*>(address.pointer)->size();
        case OBJECT_NULL:
            return static_cast<const NullObject*>(address.pointer)->size();
        default:
            return 0;
    }
}

void writeRecord(const ObjectAddress& address, std::ostream* out) {
    switch (address.type) {
        case OBJECT_MESH:
            static_cast<const Object*>(address.pointer)->write(out);
            break;
        case OBJECT_LIGHT:
            static_cast<const Light*>(address.pointer)->write(out);
            break;
        case OBJECT_NULL:
            static_cast<const NullObject*>(address.pointer)->write(out);
            break;
        default:
            break;
    }
}

// Cameras keep no depth: nothing reads one.
void storeDepth(const ObjectAddress& address, int depth) {
    void* element = address.pointer;
    if (!element) return;
    switch (address.type) {
        case OBJECT_MESH:
            static_cast<Object*>(element)->depth = depth;
            break;
        case OBJECT_LIGHT:
            static_cast<Light*>(element)->depth = depth;
            break;
        case OBJECT_NULL:
            static_cast<NullObject*>(element)->depth = depth;
            break;
        case OBJECT_IK_ROOT:
            static_cast<IkRoot*>(element)->depth = depth;
            break;
        case OBJECT_IK_JOINT:
            static_cast<IkJoint*>(element)->depth = depth;
            break;
        case OBJECT_IK_EFFECTOR:
            static_cast<IkEffector*>(element)->depth = depth;
            break;
        default:
            break;
    }
}

}  // namespace

String relative(String target, String base) {
    target.replace("/", "\\");
    base.replace("/", "\\");
    Array<String> to = target.explode("\\");
    Array<String> from = base.explode("\\");
    if (to.empty() || from.empty() || to[0] != from[0]) return target;
    size_t common = 0;
    if (from.size() > 1)
        while (common + 1 < to.size() && common < from.size() && to[common] == from[common]) ++common;
    String result;
    for (size_t up = common + 1; up < from.size(); ++up) result += "..\\";
    for (size_t i = common; i < to.size(); ++i) result += (i > common ? "\\" : "") + to[i];
    return result;
}

bool hasObjectRecord(const SceneGraphNode* node) {
    const int type = node->address.type;
    return node->parent && node->address.pointer && (type == OBJECT_MESH || type == OBJECT_LIGHT || type == OBJECT_NULL);
}

unsigned long writeObjectsHeader(SceneGraphNode* node, std::ostream* out, unsigned long offset) {
    if (hasObjectRecord(node)) {
        writeUint32(out, static_cast<uint32_t>(offset));
        offset += recordSize(node->address);
    }
    for (SceneGraphNode* child : node->children) offset = writeObjectsHeader(child, out, offset);
    return offset;
}

void writeObjects(SceneGraphNode* node, std::ostream* out, unsigned int depth) {
    if (node->parent) storeDepth(node->address, static_cast<int>(depth));
    if (hasObjectRecord(node)) writeRecord(node->address, out);
    for (SceneGraphNode* child : node->children) writeObjects(child, out, depth + 1);
}

int getTotalObjCnt(SceneGraphNode* node) {
    int count = 0;
    for (SceneGraphNode* child : node->children) count += (hasObjectRecord(child) ? 1 : 0) + getTotalObjCnt(child);
    return count;
}
