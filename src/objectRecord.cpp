// The object record of the level file for every kind the loader reads:
// meshes, lights and nulls borrow the mesh's record with its vertex list;
// cameras, inverse-kinematics nodes and curves write the same beginning and
// end around a body of their own. Writing is one straight pass over the
// fields, with no filler bytes; size() counts the same fields.

#include <iostream>
#include <sstream>

#include "LittleEndian.hpp"
#include "camera.hpp"
#include "curve.hpp"
#include "ikchain.hpp"
#include "levelFile.hpp"
#include "objects.hpp"

namespace {

void writeVector(std::ostream* out, const FloatVector3d& v) {
    writeFloat32(out, v.x);
    writeFloat32(out, v.y);
    writeFloat32(out, v.z);
}

// Kind, flags, material, lightmap and depth (17), the three target kinds (12),
// the transform (36) and the vertex count (4).
constexpr int fixedObjectBytes = 69;
// The envelope count, then for meshes and nulls the skin flag and the base transform.
constexpr int tailBytesWithBase = 4 + 4 + 36;
constexpr int tailBytesWithoutBase = 4;

// The common beginning up to and including the count.
void writeHead(std::ostream* out, const Object& head, uint32_t count) {
    out->put(static_cast<char>(head.kind));
    writeInt32(out, head.flags);
    writeInt32(out, head.material);
    writeInt32(out, head.lightmap);
    writeInt32(out, head.depth);
    head.name.write(out);
    head.scriptName.write(out);
    for (const ConstraintSlot& slot : head.constraintSlots) {
        slot.targetName.write(out);
        writeInt32(out, slot.targetKind);
    }
    writeVector(out, head.pos);
    writeVector(out, head.rot);
    writeVector(out, head.scale);
    writeUint32(out, count);
}

// The channels, then the envelope count, the base pose of meshes and nulls and the envelopes.
void writeTail(std::ostream* out, const Object& record) {
    writeUint32(out, static_cast<uint32_t>(record.channels.size()));
    for (const ObjectAnimation& channel : record.channels) channel.write(out);
    writeUint32(out, static_cast<uint32_t>(record.envelopes.size()));
    if (recordHasBaseTransform(record.kind)) {
        writeInt32(out, record.useBase ? 1 : 0);
        writeVector(out, record.basePos);
        writeVector(out, record.baseRot);
        writeVector(out, record.baseScale);
    }
    for (const ObjectEnvelope& envelope : record.envelopes) envelope.write(out);
}

// What the head and the tail take together (the count field included).
int headAndTailSize(const Object& record) {
    int bytes = fixedObjectBytes + record.name.filesize() + record.scriptName.filesize();
    for (const ConstraintSlot& slot : record.constraintSlots) bytes += slot.targetName.filesize();
    bytes += 4;
    for (const ObjectAnimation& channel : record.channels) bytes += channel.size();
    bytes += recordHasBaseTransform(record.kind) ? tailBytesWithBase : tailBytesWithoutBase;
    for (const ObjectEnvelope& envelope : record.envelopes) bytes += envelope.size();
    return bytes;
}

// A record whose body is not a vertex list: the head from the element's
// fields (fill), the body as bytes (body), then the tail. Bodies are small:
// they are made again for the size.
template <class Fill, class Body>
int writeKindRecord(std::ostream* out, Fill fill, Body body) {
    Object head;
    const uint32_t count = fill(head);
    std::ostringstream bytes;
    body(&bytes);
    writeHead(out, head, count);
    const std::string made = bytes.str();
    out->write(made.data(), static_cast<std::streamsize>(made.size()));
    writeTail(out, head);
    return 1;
}

template <class Fill, class Body>
int kindRecordSize(Fill fill, Body body) {
    Object head;
    fill(head);
    std::ostringstream bytes;
    body(&bytes);
    return headAndTailSize(head) + static_cast<int>(bytes.str().size());
}

template <class Node>
void fillNodeHead(Object& head, const Node& node, int kind) {
    fillRecordHead(head, kind, node.visible, node.depth, node.name, node.pos, node.rot, node.scale);
    for (int slot = 0; slot < 3; ++slot) head.constraintSlots[slot] = node.constraintSlots[slot];
    head.channels = node.channels;
}

template <class Node>
void writeBasePose(std::ostream* out, const Node& node) {
    writeInt32(out, node.useBase ? 1 : 0);
    writeVector(out, node.basePos);
    writeVector(out, node.baseRot);
    writeVector(out, node.baseScale);
}

FloatVector3d narrowed(const DoubleVector3d& v) {
    return FloatVector3d(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

}  // namespace

void fillRecordHead(Object& head, int kind, bool visible, int depth, const String& name, const FloatVector3d& pos,
                    const FloatVector3d& rot, const FloatVector3d& scale) {
    head.kind = static_cast<unsigned char>(kind);
    head.flags = visible ? OBJECT_FLAG_VISIBLE : 0;
    head.material = -1;
    head.lightmap = -1;
    head.depth = depth;
    head.name = name;
    head.pos = pos;
    head.rot = rot;
    head.scale = scale;
}

int Vertex::write(std::ostream* out) const {
    writeVector(out, pos);
    writeVector(out, normal);
    writeVector(out, binormal);
    writeVector(out, tangent);
    writeFloat32(out, uv.x);
    writeFloat32(out, uv.y);
    writeInt32(out, marker);
    writeUint32(out, vertexKey);
    return 1;
}

int ObjectEnvelope::write(std::ostream* out) const {
    targetName.write(out);
    writeInt32(out, targetKind);
    const size_t pairs = pairCount();
    writeUint32(out, static_cast<uint32_t>(pairs));
    for (size_t i = 0; i < pairs; ++i) {
        writeUint32(out, vertexKeys[i]);
        writeFloat32(out, weights[i]);
    }
    return 1;
}

int ObjectEnvelope::size() const { return targetName.filesize() + 8 + 8 * static_cast<int>(pairCount()); }

int Object::write(std::ostream* out) const {
    std::cout << "write object '" << name << "'" << std::endl;
    const int count = verticesInUse();
    writeHead(out, *this, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) vertices[i].write(out);
    writeTail(out, *this);
    return 1;
}

int Object::size() const { return headAndTailSize(*this) + Vertex::size() * verticesInUse(); }

namespace {

// The head of each kind that has a body of its own, and that body. Cameras
// keep neither their scale nor their count: the loader reads neither.
uint32_t cameraHead(Object& head, const Camera& camera) {
    fillRecordHead(head, RECORD_CAMERA, false, camera.depth, camera.name, narrowed(camera.pos), narrowed(camera.rot),
                   FloatVector3d(1, 1, 1));
    return 0;
}
void cameraBody(std::ostream*, const Camera&) {}

uint32_t rootHead(Object& head, const IkRoot& root) {
    fillNodeHead(head, root, RECORD_IK_ROOT);
    return static_cast<uint32_t>(root.jointNames.size());
}
void rootBody(std::ostream* out, const IkRoot& root) {
    writeBasePose(out, root);
    for (const String& joint : root.jointNames) joint.write(out);
}

uint32_t jointHead(Object& head, const IkJoint& joint) {
    fillNodeHead(head, joint, RECORD_IK_JOINT);
    return 0;
}
void jointBody(std::ostream* out, const IkJoint& joint) {
    writeBasePose(out, joint);
    writeFloat32(out, joint.length);
    joint.rootName.write(out);
    writeVector(out, joint.tail);
}

uint32_t effectorHead(Object& head, const IkEffector& effector) {
    fillNodeHead(head, effector, RECORD_IK_EFFECTOR);
    return 0;
}
void effectorBody(std::ostream* out, const IkEffector& effector) { effector.rootName.write(out); }

// Curves keep no channels: the loader gives them none.
uint32_t curveHead(Object& head, const Curve& curve) {
    fillRecordHead(head, RECORD_CURVE, curve.visible, curve.depth, curve.name, curve.position, curve.rotation,
                   curve.scale);
    return static_cast<uint32_t>(curve.points.size());
}
void curveBody(std::ostream* out, const Curve& curve) {
    writeInt32(out, curve.drawn);
    writeInt32(out, curve.closed ? 1 : 0);
    for (const FloatVector3d& point : curve.points) writeVector(out, point);
}

template <class Element>
int writeElementRecord(std::ostream* out, const Element& element, uint32_t (*head)(Object&, const Element&),
                       void (*body)(std::ostream*, const Element&)) {
    return writeKindRecord(
        out, [&](Object& h) { return head(h, element); }, [&](std::ostream* b) { body(b, element); });
}

template <class Element>
int elementRecordSize(const Element& element, uint32_t (*head)(Object&, const Element&),
                      void (*body)(std::ostream*, const Element&)) {
    return kindRecordSize([&](Object& h) { return head(h, element); }, [&](std::ostream* b) { body(b, element); });
}

}  // namespace

int Camera::write(std::ostream* out) const { return writeElementRecord(out, *this, cameraHead, cameraBody); }
int Camera::size() const { return elementRecordSize(*this, cameraHead, cameraBody); }
int IkRoot::write(std::ostream* out) const { return writeElementRecord(out, *this, rootHead, rootBody); }
int IkRoot::size() const { return elementRecordSize(*this, rootHead, rootBody); }
int IkJoint::write(std::ostream* out) const { return writeElementRecord(out, *this, jointHead, jointBody); }
int IkJoint::size() const { return elementRecordSize(*this, jointHead, jointBody); }
int IkEffector::write(std::ostream* out) const { return writeElementRecord(out, *this, effectorHead, effectorBody); }
int IkEffector::size() const { return elementRecordSize(*this, effectorHead, effectorBody); }
int Curve::write(std::ostream* out) const { return writeElementRecord(out, *this, curveHead, curveBody); }
int Curve::size() const { return elementRecordSize(*this, curveHead, curveBody); }
