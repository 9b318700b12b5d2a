#pragma once

// Level files made byte by byte for the loader's tests: the header with its
// counts and offsets, each section's table and records back to back. Records
// of meshes, lights, nulls, materials and images can come from the engine's
// own writers; the kinds only older tools wrote, and version-1 records, are
// put together field by field here.

#include <sstream>
#include <string>
#include <vector>

#include "LittleEndian.hpp"
#include "levelFile.hpp"
#include "levelFileAssemble.hpp"

namespace leveltest {

// Little-endian fields appended to a byte string.
struct Bytes {
    std::ostringstream out;

    Bytes& u8(int v) {
        out.put(static_cast<char>(v));
        return *this;
    }
    Bytes& u16(int v) {
        out.put(static_cast<char>(v & 0xff)).put(static_cast<char>((v >> 8) & 0xff));
        return *this;
    }
    Bytes& u32(uint32_t v) {
        writeUint32(&out, v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        writeInt32(&out, v);
        return *this;
    }
    Bytes& f32(float v) {
        writeFloat32(&out, v);
        return *this;
    }
    Bytes& vec(float x, float y, float z) { return f32(x).f32(y).f32(z); }
    Bytes& str(const std::string& text) {
        i32(static_cast<int32_t>(text.size()));
        if (!text.empty()) out.write(text.c_str(), static_cast<std::streamsize>(text.size() + 1));
        return *this;
    }
    Bytes& raw(const std::string& bytes) {
        out << bytes;
        return *this;
    }
    std::string bytes() const { return out.str(); }
};

// What every object record begins with.
struct Head {
    int kind = RECORD_NULL;
    int flags = 1;
    int material = -1;
    int lightmap = -1;
    uint32_t depth = 1;
    std::string name;
    std::string script;
    std::string slots[3];  // target names; target kind 3
    float pos[3] = {0, 0, 0};
    float rot[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    uint32_t count = 0;
};

// A head of that kind, name and depth, every other field as it starts.
inline Head head(int kind, const std::string& name, uint32_t depth = 1) {
    Head h;
    h.kind = kind;
    h.name = name;
    h.depth = depth;
    return h;
}

// One vertex record of the version.
inline std::string vertex(int version, float x, float y, float z, float u, float v, uint32_t key = 0) {
    Bytes b;
    b.vec(x, y, z).vec(0, 0, 1).vec(0, 0, 0).vec(0, 0, 0).f32(u).f32(v).i32(0);
    if (version == 2) b.u32(key);
    return b.bytes();
}

// An object record: the head, the kind's body, and in version 2 the
// channels and envelopes (records given whole, with their counts), with the
// base pose of meshes and nulls.
inline std::string object(int version, const Head& h, const std::string& body = "", uint32_t channels = 0,
                          const std::string& channelRecords = "", uint32_t envelopes = 0,
                          const std::string& envelopeRecords = "") {
    Bytes b;
    b.u8(h.kind).i32(h.flags).i32(h.material).i32(h.lightmap);
    if (version == 2) b.u32(h.depth);
    b.str(h.name).str(h.script);
    if (version == 2)
        for (const std::string& slot : h.slots) b.str(slot).i32(RECORD_NULL);
    b.vec(h.pos[0], h.pos[1], h.pos[2]).vec(h.rot[0], h.rot[1], h.rot[2]).vec(h.scale[0], h.scale[1], h.scale[2]);
    b.u32(h.count).raw(body);
    if (version != 2) return b.bytes();
    b.u32(channels).raw(channelRecords).u32(envelopes);
    if (recordHasBaseTransform(h.kind)) b.i32(0).vec(0, 0, 0).vec(0, 0, 0).vec(1, 1, 1);
    return b.raw(envelopeRecords).bytes();
}

// A texture or lightmap record that refers to an image file.
inline std::string imageFile(const std::string& absolute, const std::string& relative, uint32_t flags = 0) {
    return Bytes().u8(1).u32(flags).str(absolute).str(relative).bytes();
}

// A texture or lightmap record with its pixels, every byte the given value.
inline std::string storedImage(int width, int height, int bytesPerPixel, int value = 7) {
    Bytes b;
    b.u8(0).i32(width).i32(height).u16(bytesPerPixel);
    b.raw(std::string(static_cast<size_t>(width) * height * bytesPerPixel, static_cast<char>(value)));
    return b.bytes();
}

// A material record: name, shader and slots; white, reflecting as much as
// given (every channel), layers untouched.
inline std::string material(const std::string& name, const std::vector<int>& slots, uint32_t shader = 0,
                            float reflectivity = 0) {
    Bytes b;
    b.str(name).u32(shader);
    for (int colour = 0; colour < 4; ++colour) {
        const float value = colour < 3 ? 1 : reflectivity;  // diffuse, specular, ambient; then reflectivity
        b.raw(std::string(16, '\0')).f32(value).f32(value).f32(value).f32(value);
    }
    for (int layer = 0; layer < 7; ++layer) b.f32(0).f32(0).f32(1).f32(1);
    b.f32(50);
    for (int s = 0; s < 10; ++s) b.i32(s < static_cast<int>(slots.size()) ? slots[s] : -1);
    return b.bytes();
}

// A whole file: records in the order textures, materials, lightmaps, objects.
struct File {
    int version;
    std::vector<std::string> sections[SECTION_COUNT];

    explicit File(int version = 2) : version(version) {}

    File& texture(const std::string& record) { return add(SECTION_TEXTURES, record); }
    File& materialRecord(const std::string& record) { return add(SECTION_MATERIALS, record); }
    File& lightmap(const std::string& record) { return add(SECTION_LIGHTMAPS, record); }
    File& objectRecord(const std::string& record) { return add(SECTION_OBJECTS, record); }
    File& add(int section, const std::string& record) {
        sections[section].push_back(record);
        return *this;
    }

    std::string bytes() const {
        return assembleLevelFile(sections, version == 2 ? levelFileMagic : levelFileMagicVersion1);
    }
};

}  // namespace leveltest
