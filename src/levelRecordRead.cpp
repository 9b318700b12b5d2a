/*
 * Decodes the sections of a binary level file into section tables, texture image heads, materials
 * and object records. Everything is read in stored order through one LevelFileReader, so each
 * function must consume exactly the fields of its record for the next to start in the right place.
 * An object record runs from its common fields through a body chosen by its kind to, in version 2,
 * its animation. The readers return no success flag: a failure stays with the LevelFileReader, and
 * callers ask its ok() before they use what was filled in.
 */
#include "levelRecordRead.hpp"

#include <cstdint>
#include <vector>

#include "LittleEndian.hpp"
#include "material.hpp"
#include "texture_image.hpp"

namespace {

// Five fixed fields of 4 bytes (key count, interpolation, fps, start and end frame) make the 20,
// and each of the two strings takes at least 4.
constexpr uint64_t channelRecordMinBytes = 20 + 4 + 4;
// A target name of at least 4 bytes, the target kind and the pair count; the pairs themselves may
// be none.
constexpr uint64_t envelopeRecordMinBytes = 4 + 4 + 4;
constexpr uint64_t envelopePairBytes = 8;
constexpr uint64_t keyBytes = 8;
constexpr uint64_t bezierKeyBytes = 24;
constexpr uint64_t pointBytes = 12;
constexpr uint64_t stringRecordMinBytes = 4;
// Vertex records are read in blocks of this many and taken apart in batches
// of the second number.
constexpr size_t verticesPerBlock = 512;
// Bounds the scratch list that readVertices reuses for each batch.
constexpr size_t verticesPerBatch = 64;

FloatVector3d vector3At(const unsigned char* b) {
    FloatVector3d v;
    v.x = float32At(b);
    v.y = float32At(b + 4);
    v.z = float32At(b + 8);
    return v;
}

// One vertex record (binormal before tangent; the key only in version 2).
// The stored uv also becomes every layer coordinate.
void decodeVertex(const unsigned char* b, bool withKey, Vertex& v) {
    v.pos = vector3At(b);
    v.normal = vector3At(b + 12);
    v.binormal = vector3At(b + 24);
    v.tangent = vector3At(b + 36);
    v.uv = FloatVector2d(float32At(b + 48), float32At(b + 52));
    for (FloatVector2d& layer : v.layerUv) layer = v.uv;
    // The marker ends at byte 59 and the key takes 60 to 63, so a record without a key must not be
    // read past the marker.
    v.marker = static_cast<int>(uint32At(b + 56));
    v.vertexKey = withKey ? uint32At(b + 60) : 0;
}

uint64_t vertexBytes(int version) { return version == 2 ? vertexRecordBytes : vertexRecordBytesVersion1; }

// Appends count vertices to the mesh. With 1000 vertices the blocks hold 512 and 488, and the
// second is decoded as seven batches of 64 and one of 40.
void readVertices(LevelFileReader& file, int version, uint32_t count, Object& mesh) {
    const uint64_t each = vertexBytes(version);
    // The count is cast to int below, for the reservation and for setVertexCount, so a larger one
    // fails the file first.
    if (count > INT32_MAX) file.fail();
    if (!file.fits(count, each)) return;
    mesh.reserveVertices(static_cast<int>(count));
    // Records are read a block at a time and taken apart a few at a time into
    // vertices that stay in the core's first cache, then copied to the list
    // in one piece. (Made one by one in the list, each vertex would be
    // written twice, or copied from a half-written temporary.)
    const size_t blockVertices = count < verticesPerBlock ? count : verticesPerBlock;
    std::vector<unsigned char> block(blockVertices * each);
    // With a count of zero both buffers are empty, but the loop below is then not entered, so its
    // step of decoded.size() is never zero when used.
    std::vector<Vertex> decoded(blockVertices < verticesPerBatch ? blockVertices : verticesPerBatch);
    for (uint32_t done = 0; done < count;) {
        const size_t n = count - done < blockVertices ? count - done : blockVertices;
        // A short read leaves the blocks already decoded in the mesh, without the setVertexCount
        // call.
        if (!file.bytes(block.data(), n * each)) return;
        for (size_t first = 0; first < n; first += decoded.size()) {
            const size_t batch = n - first < decoded.size() ? n - first : decoded.size();
            for (size_t i = 0; i < batch; ++i)
                decodeVertex(block.data() + (first + i) * each, version == 2, decoded[i]);
            // Takes only the first batch entries: after a shorter last batch the rest still hold
            // vertices of the one before.
            mesh.vertices.insert(mesh.vertices.end(), decoded.begin(), decoded.begin() + batch);
        }
        done += static_cast<uint32_t>(n);
    }
    mesh.setVertexCount(static_cast<int>(count));
}

void readLightVertex(LevelFileReader& file, int version, Vertex& v) {
    // Sized for the version 2 record, the larger of the two; a failed read leaves v as it was.
    unsigned char record[vertexRecordBytes] = {};
    if (file.bytes(record, vertexBytes(version))) decodeVertex(record, version == 2, v);
}

// The base-pose flag and the base transform.
void readBasePose(LevelFileReader& file, Object& record) {
    // The value 1 alone sets the flag; any other number, not just 0, reads as off.
    record.useBase = file.i32() == 1;
    record.basePos = file.vector3();
    record.baseRot = file.vector3();
    record.baseScale = file.vector3();
}

// The key count comes first in the record but the keys last, after both strings, so it is held
// until then.
void readChannel(LevelFileReader& file, ObjectAnimation& channel) {
    const uint32_t keys = file.u32();
    channel.interpolation = file.i32();
    channel.fps = file.f32();
    channel.startFrame = file.f32();
    channel.endFrame = file.f32();
    file.string(channel.channel);
    file.string(channel.animationName);
    const bool bezier = channel.interpolation == INTERPOLATION_BEZIER;
    // A bezier key is six floats (24 bytes), any other two (8 bytes): 10 keys need 240 or 80
    // bytes. This is asked before the resize, so a damaged count cannot demand a huge list.
    if (!file.fits(keys, bezier ? bezierKeyBytes : keyBytes)) return;
    channel.keys.resize(keys);
    for (ObjectKey& key : channel.keys) {
        key.frame = file.f32();
        key.value = file.f32();
        if (!bezier) continue;
        key.inHandleFrame = file.f32();
        key.inHandleValue = file.f32();
        key.outHandleFrame = file.f32();
        key.outHandleValue = file.f32();
    }
}

// Fills two parallel lists: weights[i] belongs to vertexKeys[i], so both must keep the same
// length.
void readEnvelope(LevelFileReader& file, ObjectEnvelope& envelope) {
    file.string(envelope.targetName);
    envelope.targetKind = file.i32();
    const uint32_t pairs = file.u32();
    if (!file.fits(pairs, envelopePairBytes)) return;
    envelope.vertexKeys.resize(pairs);
    envelope.weights.resize(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
        envelope.vertexKeys[i] = file.u32();
        envelope.weights[i] = file.f32();
    }
}

// Channels, then envelopes with (meshes and nulls) the base pose before them.
void readAnimation(LevelFileReader& file, Object& record) {
    const uint32_t channels = file.u32();
    if (!file.fits(channels, channelRecordMinBytes)) return;
    for (uint32_t i = 0; i < channels && file.ok(); ++i) {
        record.channels.emplace_back();
        readChannel(file, record.channels.back());
    }
    // The envelope count is stored ahead of the base pose, so it is read here and checked only
    // once the pose is consumed.
    const uint32_t envelopes = file.u32();
    if (recordHasBaseTransform(record.kind)) readBasePose(file, record);
    if (!file.fits(envelopes, envelopeRecordMinBytes)) return;
    for (uint32_t i = 0; i < envelopes && file.ok(); ++i) {
        record.envelopes.emplace_back();
        readEnvelope(file, record.envelopes.back());
    }
}

// The record's count means vertices for a mesh, joint names for an IK root and points for a curve;
// the other kinds do not use it.
void readBody(LevelFileReader& file, int version, Object& record, ObjectRecordExtras& extras) {
    const uint32_t count = extras.count;
    switch (record.kind) {
        case RECORD_MESH:
            readVertices(file, version, count, record);
            break;
        case RECORD_POINT_LIGHT:
        case RECORD_SPOT_LIGHT:
            readLightVertex(file, version, extras.lightVertex);
            break;
        case RECORD_IK_ROOT:
            readBasePose(file, record);
            if (!file.fits(count, stringRecordMinBytes)) return;
            // Names vary in length, so the check above covers only their smallest size and ok() is
            // asked again before each one.
            for (uint32_t i = 0; i < count && file.ok(); ++i) extras.jointNames.push_back(file.string());
            break;
        case RECORD_IK_JOINT:
            readBasePose(file, record);
            extras.length = file.f32();
            file.string(extras.rootName);
            extras.tail = file.vector3();
            break;
        case RECORD_IK_EFFECTOR:
            file.string(extras.rootName);
            break;
        case RECORD_CURVE:
            extras.drawn = file.i32();
            extras.closed = file.i32() == 1;
            if (!file.fits(count, pointBytes)) return;
            extras.points.resize(count);
            for (FloatVector3d& point : extras.points) point = file.vector3();
            break;
        default:  // nulls, cameras, the obsolete kind and unknown kinds have no body
            break;
    }
}

}  // namespace

// The header stores all the counts and then all the offsets, both in section order, so the two
// loops cannot be merged.
void readSectionHeader(LevelFileReader& file, uint32_t (&counts)[SECTION_COUNT], uint32_t (&offsets)[SECTION_COUNT]) {
    file.seek(levelFileCountsAt);
    for (uint32_t& count : counts) count = file.u32();
    for (uint32_t& offset : offsets) offset = file.u32();
}

// The first test keeps the subtraction from wrapping below zero, and dividing avoids a product
// that could overflow. In a file of 100 bytes, an offset of 60 leaves 40 bytes, room for ten
// entries of 4 bytes.
bool sectionTableFits(uint64_t fileBytes, uint32_t offset, uint32_t count) {
    return offset <= fileBytes && count <= (fileBytes - offset) / levelFileTableEntryBytes;
}

// Allocates count entries before reading any, so the range must have passed sectionTableFits
// first. It also moves the read position to the end of the table.
Array<uint32_t> readSectionTable(LevelFileReader& file, uint32_t offset, uint32_t count) {
    Array<uint32_t> entries(count);
    file.seek(offset);
    for (uint32_t& entry : entries) entry = file.u32();
    return entries;
}

// Fills either the flags and paths of an external image or the size of a stored one, and leaves
// the other fields untouched. For a stored image the reader stops right after bytesPerPixel; no
// pixels are read here.
void readTextureImageHead(LevelFileReader& file, TextureImage& image) {
    image.external = file.u8() != 0;
    if (image.external) {
        image.flags = file.u32();
        file.string(image.absolutePath);
        file.string(image.relativePath);
        return;
    }
    image.width = file.i32();
    image.height = file.i32();
    image.bytesPerPixel = file.u16();
}

void readMaterial(LevelFileReader& file, Material& material) {
    file.string(material.name);
    material.shader = file.u32();
    for (FloatVector4d* colour : {&material.diffuse, &material.specular, &material.ambient, &material.reflectivity}) {
        // Each stored colour starts with bytes that are passed over; their number is the size of
        // the colour's unused member, so changing that member's type would shift every field after
        // it.
        file.skip(sizeof colour->unused);
        colour->x = file.f32();
        colour->y = file.f32();
        colour->z = file.f32();
        colour->w = file.f32();
    }
    for (UvTransform& layer : material.uvLayers) {
        layer.pos.x = file.f32();
        layer.pos.y = file.f32();
        layer.scale.x = file.f32();
        layer.scale.y = file.f32();
    }
    material.shiny = file.f32();
    for (int& slot : material.textureSlots) slot = file.i32();
}

// Version 1 records have no depth, constraint slots or animation, so those fields keep the values
// the caller passed in.
void readObjectRecord(LevelFileReader& file, int version, Object& record, ObjectRecordExtras& extras) {
    record.kind = file.u8();
    record.flags = file.i32();
    record.material = file.i32();
    record.lightmap = file.i32();
    if (version == 2) extras.depth = file.u32();
    file.string(record.name);
    file.string(record.scriptName);
    if (version == 2)
        for (ConstraintSlot& slot : record.constraintSlots) {
            file.string(slot.targetName);
            slot.targetKind = file.i32();
        }
    record.pos = file.vector3();
    record.rot = file.vector3();
    record.scale = file.vector3();
    extras.count = file.u32();
    // The body is sized by extras.count, which means nothing once a read has failed.
    if (!file.ok()) return;
    readBody(file, version, record, extras);
    // Runs for kinds without a body too, since version 2 stores the animation after every kind.
    if (version == 2 && file.ok()) readAnimation(file, record);
}
