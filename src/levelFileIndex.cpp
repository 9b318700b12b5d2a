#include "levelFileIndex.hpp"

#include <istream>

#include "LittleEndian.hpp"

namespace {

// Reads fields from the stream while they lie inside the file; after the
// first one that does not, every further read fails too.
class FieldReader {
public:
    FieldReader(std::istream* in, uint64_t fileBytes) : in(in), fileBytes(fileBytes) {}

    bool ok() const { return good; }
    uint64_t position() { return good ? static_cast<uint64_t>(in->tellg()) : 0; }

    bool seek(uint64_t offset) {
        in->clear();
        good = offset <= fileBytes && static_cast<bool>(in->seekg(static_cast<std::streamoff>(offset)));
        return good;
    }
    // Steps over n bytes without reading them.
    bool skip(uint64_t n) {
        if (!good) return false;
        const uint64_t at = position();
        if (n > fileBytes - at) return good = false;
        return seek(at + n);
    }
    uint8_t u8() {
        char c = 0;
        if (good && !in->get(c)) good = false;
        return static_cast<uint8_t>(c);
    }
    uint16_t u16() {
        uint16_t n = 0;
        if (good && !readUint16(in, n)) good = false;
        return n;
    }
    uint32_t u32() {
        uint32_t n = 0;
        if (good && !readUint32(in, n)) good = false;
        return n;
    }
    int32_t i32() {
        int32_t n = 0;
        if (good && !readInt32(in, n)) good = false;
        return n;
    }
    String string() {
        String text;
        if (good && !text.read(in)) good = false;
        return text;
    }

private:
    std::istream* in;
    uint64_t fileBytes;
    bool good = true;
};

constexpr uint64_t transformBytes = 36;

void walkTextureImage(FieldReader& file, LevelFileRecord& record) {
    record.kind = file.u8() ? 1 : 0;
    record.kindName = record.kind ? "image file" : "stored pixels";
    if (record.kind == 1) {
        const uint32_t flags = file.u32();
        record.name = file.string();
        const String relative = file.string();
        record.detail = "flags " + String(flags) + ", relative \"" + relative + "\"";
        return;
    }
    const int32_t width = file.i32();
    const int32_t height = file.i32();
    const uint16_t bytesPerPixel = file.u16();
    record.detail = String(width) + "x" + String(height) + "x" + String(bytesPerPixel);
    if (!file.ok()) return;
    if (width < 0 || height < 0) {
        file.skip(UINT64_MAX);  // no picture of negative size: the record cannot be whole
        return;
    }
    file.skip(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * bytesPerPixel);
}

void walkMaterial(FieldReader& file, LevelFileRecord& record) {
    record.kindName = "material";
    record.name = file.string();
    const uint32_t shader = file.u32();
    file.skip(4 * 32 + 7 * 16 + 4);  // colours, layer transforms, shininess
    String slots;
    for (int i = 0; i < 10; ++i) slots += (i ? " " : "") + String(file.i32());
    record.detail = "shader " + String(shader) + ", slots " + slots;
}

void walkChannels(FieldReader& file) {
    const uint32_t channels = file.u32();
    for (uint32_t i = 0; i < channels && file.ok(); ++i) {
        const uint32_t keys = file.u32();
        const int32_t interpolation = file.i32();
        file.skip(12);  // fps, start and end frame
        file.string();
        file.string();
        file.skip(static_cast<uint64_t>(keys) * (interpolation == 2 ? 24 : 8));
    }
}

void walkEnvelopes(FieldReader& file, int kind) {
    const uint32_t envelopes = file.u32();
    if (recordHasBaseTransform(kind)) file.skip(4 + transformBytes);
    for (uint32_t i = 0; i < envelopes && file.ok(); ++i) {
        file.string();
        file.skip(4);
        file.skip(static_cast<uint64_t>(file.u32()) * 8);
    }
}

void walkObject(FieldReader& file, LevelFileRecord& record, int version) {
    record.kind = file.u8();
    record.kindName = "kind " + String(record.kind) + " " + recordKindName(record.kind);
    const int32_t flags = file.i32();
    const int32_t material = file.i32();
    const int32_t lightmap = file.i32();
    const uint32_t depth = version == 2 ? file.u32() : 0;
    record.name = file.string();
    file.string();  // script name
    if (version == 2)
        for (int slot = 0; slot < 3; ++slot) {
            file.string();
            file.skip(4);
        }
    file.skip(transformBytes);
    const uint32_t count = file.u32();
    const uint64_t vertexBytes = version == 2 ? vertexRecordBytes : vertexRecordBytesVersion1;
    switch (record.kind) {
        case RECORD_MESH:
            file.skip(count * vertexBytes);
            break;
        case RECORD_POINT_LIGHT:
        case RECORD_SPOT_LIGHT:
            file.skip(vertexBytes);
            break;
        case RECORD_IK_ROOT:
            file.skip(4 + transformBytes);
            for (uint32_t i = 0; i < count && file.ok(); ++i) file.string();
            break;
        case RECORD_IK_JOINT:
            file.skip(4 + transformBytes + 4);
            file.string();
            file.skip(12);
            break;
        case RECORD_IK_EFFECTOR:
            file.string();
            break;
        case RECORD_CURVE:
            file.skip(8 + static_cast<uint64_t>(count) * 12);
            break;
        default:  // null, camera, obsolete and unknown kinds have no body
            break;
    }
    if (version == 2) {
        walkChannels(file);
        walkEnvelopes(file, record.kind);
    }
    record.detail = "flags " + String(flags) + ", material " + String(material) + ", lightmap " + String(lightmap) +
                    (version == 2 ? ", depth " + String(depth) : String()) + ", count " + String(count);
}

}  // namespace

const char* recordKindName(int kind) {
    static const char* const names[] = {"mesh",    "point light", "spot light", "null",        "camera",
                                        "ik root", "obsolete",    "ik joint",   "ik effector", "curve"};
    return kind >= 0 && kind <= RECORD_CURVE ? names[kind] : "unknown";
}

const char* levelFileSectionName(int section) {
    static const char* const names[] = {"textures", "materials", "lightmaps", "objects"};
    return section >= 0 && section < SECTION_COUNT ? names[section] : "unknown";
}

LevelFileIndex readLevelFileIndex(std::istream* in) {
    LevelFileIndex index;
    in->clear();
    in->seekg(0, std::ios::end);
    const std::streamoff end = in->tellg();
    index.fileBytes = end > 0 ? static_cast<uint64_t>(end) : 0;
    FieldReader file(in, index.fileBytes);
    file.seek(0);

    for (char& c : index.magic) c = static_cast<char>(file.u8());
    if (!file.ok()) {
        index.error = "the file is shorter than the magic";
        return index;
    }
    index.version = levelFileVersion(index.magic);
    if (!index.version) {
        index.error = "not a level file: unknown magic";
        return index;
    }
    file.seek(levelFileCountsAt);
    for (uint32_t& count : index.counts) count = file.u32();
    for (uint32_t& offset : index.offsets) offset = file.u32();
    if (!file.ok()) {
        index.error = "the header is cut short";
        return index;
    }
    index.headerRead = true;

    for (int section = 0; section < SECTION_COUNT; ++section) {
        const uint32_t count = index.counts[section];
        const uint64_t at = index.offsets[section];
        if (at > index.fileBytes || count > (index.fileBytes - at) / levelFileTableEntryBytes) {
            index.error = String("the ") + levelFileSectionName(section) + " table runs past the end of the file";
            return index;
        }
        Array<uint32_t> table(count);
        file.seek(at);
        for (uint32_t& entry : table) entry = file.u32();
        for (uint32_t entry : table) {
            LevelFileRecord record;
            record.offset = entry;
            file.seek(entry);
            if (section == SECTION_MATERIALS)
                walkMaterial(file, record);
            else if (section == SECTION_OBJECTS)
                walkObject(file, record, index.version);
            else
                walkTextureImage(file, record);
            record.complete = file.ok();
            record.length = record.complete ? file.position() - entry : 0;
            index.records[section].push_back(record);
        }
        index.sectionsRead = section + 1;
    }
    return index;
}
