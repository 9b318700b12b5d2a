// The object record of the level file as meshes, lights and nulls write it,
// with its vertex and envelope records: size() must equal what write writes,
// since the level save places records by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>

#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

// Reads little-endian fields out of written bytes.
struct Bytes {
    std::string data;
    // Offset of the next unread byte. Reading a number past the end throws through data.at, so a
    // record that is too short fails the test instead of giving stray values.
    size_t at = 0;

    uint8_t u8() { return static_cast<uint8_t>(data.at(at++)); }
    uint32_t u32() {
        uint32_t n = 0;
        // The lowest byte comes first: 09 01 00 00 gives 0x109. The cast before the shift keeps a
        // high top byte from overflowing a signed int.
        for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(u8()) << (8 * i);
        return n;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A string is its length, its text and one closing byte, but an empty one is the length alone.
    // "box" takes 4 + 3 + 1 = 8 bytes and "" takes 4, so a name of n characters in place of an
    // empty one adds n + 1.
    std::string string() {
        uint32_t n = u32();
        if (n == 0) return "";
        std::string text = data.substr(at, n);
        at += n + 1;
        return text;
    }
    FloatVector3d vector() {
        // x and y are read in their own declaration and z in the braces after it, which fixes the
        // order of the three reads.
        float x = f32(), y = f32();
        return FloatVector3d{x, y, f32()};
    }
};

template <class Record>
Bytes written(const Record& record) {
    std::ostringstream out;
    // write prints a line for objects; capturing it and dropping the text keeps the test output
    // readable.
    testing::internal::CaptureStdout();
    EXPECT_EQ(record.write(&out), 1);
    testing::internal::GetCapturedStdout();
    return Bytes{out.str()};
}

// A linear channel takes 20 bytes, 10 for "pos.x", 9 for "walk" and 8 per key, so three keys make
// 63. A bezier key takes 24.
ObjectAnimation linearChannel(int keys) {
    ObjectAnimation channel;
    channel.interpolation = INTERPOLATION_LINEAR;
    channel.channel = "pos.x";
    channel.animationName = "walk";
    channel.keys.resize(keys);
    return channel;
}

// An envelope record takes 8 bytes, its target string and 8 per pair: 8 + 8 + 16 = 32 for "arm"
// with two pairs, and 8 + 4 = 12 for no target and no pairs.
ObjectEnvelope envelope(const char* target, int pairs) {
    ObjectEnvelope e;
    e.targetName = target;
    e.targetKind = RECORD_NULL;
    for (int i = 0; i < pairs; ++i) {
        e.vertexKeys.push_back(static_cast<unsigned int>(i));
        e.weights.push_back(50.0f);
    }
    return e;
}

void boxMesh(Object& mesh) {
    mesh.name = "box";
    for (int i = 0; i < 3; ++i) mesh.addVertex();
    // The count is set apart from the list of vertices, so the two can differ;
    // CountsBeyondTheListsWriteWhatIsHeld makes use of that.
    mesh.setVertexCount(3);
}

}  // namespace

// Every record kind: size() is the number of bytes write produced, and both
// follow the formulas (69 + the five strings + 64 per vertex + 4 + channels +
// 44 for meshes and nulls, 4 for lights, + envelopes).
TEST(ObjectRecord, SizeIsWhatWriteWrites) {
    struct Case {
        const char* what;
        std::function<std::pair<int, size_t>()> sizeAndBytes;
        int expected;
    };
    auto measure = [](const auto& record) { return std::make_pair(record.size(), written(record).data.size()); };
    // The box comes to 69 + 24 for the strings (8 for the name, 4 for each of the four empty ones)
    // + 3 * 64 + 4 + 44 = 333. Later mesh rows add to that figure.
    const Case cases[] = {
        {"vertex", [&] { return measure(Vertex()); }, 64},
        {"envelope, 2 pairs, target arm", [&] { return measure(envelope("arm", 2)); }, 32},
        {"envelope, no target, no pairs", [&] { return measure(envelope("", 0)); }, 12},
        {"mesh box, 3 vertices",
         [&] {
             Object mesh;
             boxMesh(mesh);
             return measure(mesh);
         },
         333},
        {"mesh with script, constraints, channels and envelopes",
         [&] {
             Object mesh;
             boxMesh(mesh);
             mesh.scriptName = "spin";
             mesh.constraintSlots[0].targetName = "door";
             mesh.channels.push_back(linearChannel(3));  // 63 bytes
             ObjectAnimation bezier = linearChannel(2);
             bezier.interpolation = INTERPOLATION_BEZIER;  // 20 + 10 + 9 + 48
             mesh.channels.push_back(bezier);
             mesh.envelopes.push_back(envelope("arm", 2));
             mesh.envelopes.push_back(envelope("leg", 1));
             return measure(mesh);
         },
         333 + 5 + 5 + 63 + 87 + 32 + 24},  // two names of 4 in place of empty ones
        {"point light sun",
         [&] {
             // A light is written with one vertex: 69 + 24 + 64 + 4 + 4 = 165, the same for point
             // and spot.
             Light light;
             light.name = "sun";
             return measure(light);
         },
         165},
        {"spot light sun",
         [&] {
             Light light;
             light.name = "sun";
             light.spot = true;
             return measure(light);
         },
         165},
        {"null abc",
         [&] {
             // A null has no vertices but keeps the 44 bytes at the end: 69 + 24 + 4 + 44 = 141.
             NullObject null;
             null.name = "abc";
             return measure(null);
         },
         141},
        {"null abc with a channel and a constraint",
         [&] {
             NullObject null;
             null.name = "abc";
             null.channels.push_back(linearChannel(3));
             null.constraintSlots[2].targetName = "ab";
             return measure(null);
         },
         141 + 63 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [size, bytes] = c.sizeAndBytes();
        EXPECT_EQ(size, c.expected);
        EXPECT_EQ(static_cast<size_t>(size), bytes);
    }
}

TEST(ObjectRecord, MeshFieldsInOrder) {
    Object mesh;
    boxMesh(mesh);
    mesh.flags = 0x109;
    mesh.material = 2;
    mesh.depth = 1;
    mesh.constraintSlots[1] = ConstraintSlot{"door", RECORD_NULL};
    mesh.pos = FloatVector3d{1, 2, 3};
    mesh.scale = FloatVector3d{4, 5, 6};
    mesh.baseScale = FloatVector3d{7, 8, 9};
    // The middle vertex is filled, so reading it back also checks the 64 byte stride on either
    // side of it.
    mesh.setVertexRaw(1).normal = FloatVector3d{0, 1, 0};
    mesh.setVertexRaw(1).tangent = FloatVector3d{1, 0, 0};
    mesh.setVertexRaw(1).binormal = FloatVector3d{0, 0, 1};
    mesh.setVertexRaw(1).uv = FloatVector2d{0.25f, 0.75f};
    mesh.setVertexRaw(1).marker = 3;
    mesh.setVertexRaw(1).vertexKey = 17;
    mesh.setVertexRaw(1).layerUv[0] = FloatVector2d{9, 9};  // not stored

    Bytes b = written(mesh);
    EXPECT_EQ(b.u8(), RECORD_MESH);
    EXPECT_EQ(b.i32(), 0x109);
    EXPECT_EQ(b.i32(), 2);
    EXPECT_EQ(b.i32(), -1);
    EXPECT_EQ(b.i32(), 1);
    EXPECT_EQ(b.string(), "box");
    EXPECT_EQ(b.string(), "");
    // Three constraint slots follow the script name, each a target name and then its kind; only
    // the second is set.
    EXPECT_EQ(b.string(), "");
    EXPECT_EQ(b.i32(), 0);
    EXPECT_EQ(b.string(), "door");
    EXPECT_EQ(b.i32(), RECORD_NULL);
    EXPECT_EQ(b.string(), "");
    EXPECT_EQ(b.i32(), 0);
    EXPECT_EQ(b.vector().z, 3);
    b.vector();
    EXPECT_EQ(b.vector().x, 4);
    EXPECT_EQ(b.u32(), 3u);
    // The vertices follow their count directly, 64 bytes each.
    b.at += 64;  // vertex 0
    b.vector();
    EXPECT_EQ(b.vector().y, 1);  // normal
    EXPECT_EQ(b.vector().z, 1);  // binormal comes before tangent
    EXPECT_EQ(b.vector().x, 1);
    EXPECT_EQ(b.f32(), 0.25f);
    EXPECT_EQ(b.f32(), 0.75f);
    EXPECT_EQ(b.i32(), 3);
    EXPECT_EQ(b.u32(), 17u);
    b.at += 64;              // vertex 2
    EXPECT_EQ(b.u32(), 0u);  // channels
    EXPECT_EQ(b.u32(), 0u);  // envelopes
    EXPECT_EQ(b.i32(), 0);   // skin flag, also without envelopes
    // The base transform closes the record as three vectors, with the scale last.
    b.vector();
    b.vector();
    EXPECT_EQ(b.vector().z, 9);
    EXPECT_EQ(b.at, b.data.size());
}

// A light has no fields of its own in the record. The scale holds falloff start, falloff stop and
// cone, and a single vertex holds the rest: colour as its position, intensity, umbra and shadow as
// its normal, spread as its first texture coordinate.
TEST(ObjectRecord, LightValuesPackedIntoMeshFields) {
    Light light;
    light.name = "sun";
    light.spot = true;
    light.depth = 2;
    light.pos = FloatVector3d{1, 2, 3};
    light.color = FloatVector3d{0.5f, 0.25f, 1};
    light.intensity = 3;
    light.umbra = 0.5f;
    light.shadow = false;
    light.shadowQuality = 7;
    light.spread = 4;
    light.cone = 45;
    light.falloffStart = 10;
    light.falloffStop = 20;

    // Captured here rather than through written, because the printed line is itself checked.
    testing::internal::CaptureStdout();
    std::ostringstream out;
    light.write(&out);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "write object 'sun'\n");

    Bytes b{out.str()};
    EXPECT_EQ(b.u8(), RECORD_SPOT_LIGHT);
    EXPECT_EQ(b.i32(), 0);
    EXPECT_EQ(b.i32(), -1);
    EXPECT_EQ(b.i32(), -1);
    EXPECT_EQ(b.i32(), 2);
    EXPECT_EQ(b.string(), "sun");
    b.at += 4 + 3 * 8;  // script name, constraint slots
    EXPECT_EQ(b.vector().y, 2);
    b.vector();
    const FloatVector3d scale = b.vector();
    EXPECT_EQ(scale.x, 10);
    EXPECT_EQ(scale.y, 20);
    EXPECT_EQ(scale.z, 45);
    EXPECT_EQ(b.u32(), 1u);
    EXPECT_EQ(b.vector().y, 0.25f);  // colour
    const FloatVector3d normal = b.vector();
    EXPECT_EQ(normal.x, 3);
    EXPECT_EQ(normal.y, 0.5f);
    EXPECT_EQ(normal.z, 0);  // shadow off
    b.at += 24;              // binormal, tangent: zero
    EXPECT_EQ(b.f32(), 4);   // spread
    EXPECT_EQ(b.f32(), 0);
    b.at += 8;               // marker, vertex key
    EXPECT_EQ(b.u32(), 0u);  // channels
    EXPECT_EQ(b.u32(), 0u);  // envelopes, and no skin flag or base transform
    EXPECT_EQ(b.at, b.data.size());
}

TEST(ObjectRecord, NullCarriesConstraintsChannelsAndBase) {
    NullObject null;
    null.name = "pivot";
    null.depth = 3;
    null.visible = false;
    null.constraintSlots[0] = ConstraintSlot{"target", RECORD_IK_ROOT};
    null.channels.push_back(linearChannel(1));
    null.useBase = true;
    null.basePos = FloatVector3d{1, 2, 3};
    null.scale = FloatVector3d{2, 2, 2};

    Bytes b = written(null);
    EXPECT_EQ(b.u8(), RECORD_NULL);
    EXPECT_EQ(b.i32(), 0);
    EXPECT_EQ(b.i32(), -1);
    EXPECT_EQ(b.i32(), -1);
    EXPECT_EQ(b.i32(), 3);
    EXPECT_EQ(b.string(), "pivot");
    EXPECT_EQ(b.string(), "");
    EXPECT_EQ(b.string(), "target");
    EXPECT_EQ(b.i32(), RECORD_IK_ROOT);
    // The two unset slots, each an empty name and a kind: 2 * 8 bytes.
    b.at += 16;
    b.vector();
    b.vector();
    EXPECT_EQ(b.vector().x, 2);
    EXPECT_EQ(b.u32(), 0u);  // no vertices
    EXPECT_EQ(b.u32(), 1u);
    b.at += linearChannel(1).size();
    EXPECT_EQ(b.u32(), 0u);
    // The flag is 1 because useBase is set; the mesh above, which leaves it alone, writes 0.
    EXPECT_EQ(b.i32(), 1);  // skin flag
    EXPECT_EQ(b.vector().z, 3);
    b.at += 24;
    EXPECT_EQ(b.at, b.data.size());
}

// A count beyond the list, or envelope arrays of unequal length, never make
// the writer read past what is held, and size() still agrees.
TEST(ObjectRecord, CountsBeyondTheListsWriteWhatIsHeld) {
    Object mesh;
    boxMesh(mesh);
    mesh.setVertexCount(1000);
    ObjectEnvelope uneven = envelope("arm", 2);
    // Two keys and one weight leave one whole pair, so this envelope takes 8 + 8 + 8 = 24 bytes.
    uneven.weights.pop_back();
    mesh.envelopes.push_back(uneven);

    const Bytes b = written(mesh);
    EXPECT_EQ(static_cast<size_t>(mesh.size()), b.data.size());
    EXPECT_EQ(mesh.size(), 333 + 24);

    // Starts reading at the vertex count: 17 bytes for the kind and four integers, 8 for "box", 4
    // for the empty script name, 24 for the slots and 36 for three vectors. The count written is
    // the 3 vertices held, not the 1000 that was set, so a reader finds as many as it is told to
    // expect.
    Bytes count{b.data, 17 + 8 + 4 + 3 * 8 + 36};
    EXPECT_EQ(count.u32(), 3u);
}
