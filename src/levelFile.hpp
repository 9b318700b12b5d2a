#pragma once

// The level file (".kxl"), little-endian throughout: a 292-byte header (magic,
// 256 reserved bytes, four counts, four section offsets), then the texture,
// material, lightmap and object sections. Each section is an offset table of
// one u32 file position per record, followed by its records back to back.
// The writer and the reader share these numbers.

#include <cstdint>

constexpr int levelFileMagicBytes = 4;
constexpr char levelFileMagic[] = "KXL2";          // what the writer writes
constexpr char levelFileMagicVersion1[] = "KXL1";  // read only
constexpr uint32_t levelFileReservedBytes = 256;
constexpr uint32_t levelFileCountsAt = levelFileMagicBytes + levelFileReservedBytes;  // 260
constexpr uint32_t levelFileOffsetsAt = levelFileCountsAt + 4 * 4;                    // 276
constexpr uint32_t levelFileHeaderBytes = levelFileOffsetsAt + 4 * 4;                 // 292
constexpr uint32_t levelFileTableEntryBytes = 4;
constexpr char levelFileExtension[] = "kxl";

// A picture stored with its pixels: the reader takes sides up to this many
// pixels, at 3 or 4 bytes a pixel.
constexpr unsigned int levelFileLargestStoredSide = 2048;
inline bool levelFileStoredSizeAllowed(int width, int height, int bytesPerPixel) {
    return static_cast<unsigned int>(width) <= levelFileLargestStoredSide &&
           static_cast<unsigned int>(height) <= levelFileLargestStoredSide &&
           (bytesPerPixel == 3 || bytesPerPixel == 4);
}

// The sections in file order; the counts and offsets of the header follow it.
enum LevelFileSection : int {
    SECTION_TEXTURES = 0,
    SECTION_MATERIALS = 1,
    SECTION_LIGHTMAPS = 2,
    SECTION_OBJECTS = 3,
    SECTION_COUNT = 4,
};

// The kind byte that begins every object record. The writer writes every
// kind the reader makes an element of; the obsolete kind only older tools wrote.
enum RecordKind : unsigned char {
    RECORD_MESH = 0,
    RECORD_POINT_LIGHT = 1,
    RECORD_SPOT_LIGHT = 2,
    RECORD_NULL = 3,
    RECORD_CAMERA = 4,
    RECORD_IK_ROOT = 5,
    RECORD_OBSOLETE = 6,  // 40 bytes of transform and count, dropped
    RECORD_IK_JOINT = 7,
    RECORD_IK_EFFECTOR = 8,
    RECORD_CURVE = 9,
};

// A vertex inside a mesh or light record; version 1 lacks the vertex key.
constexpr int vertexRecordBytes = 64;
constexpr int vertexRecordBytesVersion1 = 60;

// Meshes and nulls carry the skin flag and the base transform before their
// envelopes (also when they have none); every other kind goes without.
inline bool recordHasBaseTransform(int kind) { return kind == RECORD_MESH || kind == RECORD_NULL; }

// 2 for "KXL2", 1 for "KXL1", 0 for anything else.
inline int levelFileVersion(const char* magic) {
    if (magic[0] != 'K' || magic[1] != 'X' || magic[2] != 'L') return 0;
    return magic[3] == '2' ? 2 : magic[3] == '1' ? 1 : 0;
}
