// The object record of the level file, shared by meshes, lights and nulls,
// with the vertex and envelope records inside it. Writing is one straight
// pass over the fields, with no filler bytes; size() counts the same fields.

#include <iostream>

#include "LittleEndian.hpp"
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

}  // namespace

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
    out->put(static_cast<char>(kind));
    writeInt32(out, flags);
    writeInt32(out, material);
    writeInt32(out, lightmap);
    writeInt32(out, depth);
    name.write(out);
    scriptName.write(out);
    for (const ConstraintSlot& slot : constraintSlots) {
        slot.targetName.write(out);
        writeInt32(out, slot.targetKind);
    }
    writeVector(out, pos);
    writeVector(out, rot);
    writeVector(out, scale);
    const int count = verticesInUse();
    writeUint32(out, static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) vertices[i].write(out);
    writeUint32(out, static_cast<uint32_t>(channels.size()));
    for (const ObjectAnimation& channel : channels) channel.write(out);
    writeUint32(out, static_cast<uint32_t>(envelopes.size()));
    if (recordHasBaseTransform(kind)) {
        writeInt32(out, useBase ? 1 : 0);
        writeVector(out, basePos);
        writeVector(out, baseRot);
        writeVector(out, baseScale);
    }
    for (const ObjectEnvelope& envelope : envelopes) envelope.write(out);
    return 1;
}

int Object::size() const {
    int bytes = fixedObjectBytes + name.filesize() + scriptName.filesize();
    for (const ConstraintSlot& slot : constraintSlots) bytes += slot.targetName.filesize();
    bytes += Vertex::size() * verticesInUse();
    bytes += 4;
    for (const ObjectAnimation& channel : channels) bytes += channel.size();
    bytes += recordHasBaseTransform(kind) ? tailBytesWithBase : tailBytesWithoutBase;
    for (const ObjectEnvelope& envelope : envelopes) bytes += envelope.size();
    return bytes;
}
