#pragma once

// The reader's side of the level file, shared by the loader and the file
// index: the header's numbers, the offset tables, and the records, each read
// at the reader's position into the engine's own types, field by field as
// the writers wrote it. Every count is tested against the bytes the
// file still holds before anything is sized by it; a record that runs past
// the end fails the reader (LevelFileReader::ok) and leaves what was read.

#include <cstdint>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "levelFile.hpp"
#include "levelFileReader.hpp"
#include "objects.hpp"

class Material;
class TextureImage;

// Smallest records, for testing a section's count against the file.
constexpr uint64_t textureImageRecordMinBytes = 11;  // a stored picture without pixels
constexpr uint64_t materialRecordMinBytes = 4 + 288;
// Kind, flags, material, lightmap, name, script name, transform and count;
// version 2 adds the depth, the three constraint slots and the channel and
// envelope counts.
constexpr uint64_t objectRecordMinBytesVersion1 = 1 + 12 + 4 + 4 + 36 + 4;
constexpr uint64_t objectRecordMinBytesVersion2 = objectRecordMinBytesVersion1 + 4 + 3 * 8 + 8;

// The header's four counts and four section offsets, read from their place
// after the magic and the reserved bytes.
void readSectionHeader(LevelFileReader& file, uint32_t (&counts)[SECTION_COUNT], uint32_t (&offsets)[SECTION_COUNT]);
// Whether a section's offset table, count entries from offset, lies inside
// a file of fileBytes.
bool sectionTableFits(uint64_t fileBytes, uint32_t offset, uint32_t count);
// The section's offset table, one record position an entry.
Array<uint32_t> readSectionTable(LevelFileReader& file, uint32_t offset, uint32_t count);

// A texture or lightmap record up to its pixels: the external flag, then an
// image file's flags and two paths, or a stored picture's width, height and
// bytes per pixel. The reader stands at the stored pixels afterwards.
void readTextureImageHead(LevelFileReader& file, TextureImage& image);

// A material record: name, shader, the four colours, the seven layer
// transforms, shininess and the ten slots, all as stored.
void readMaterial(LevelFileReader& file, Material& material);

// What an object record holds beyond the fields of the mesh it is read into.
struct ObjectRecordExtras {
    uint32_t depth = 0;  // version 2 only
    uint32_t count = 0;  // the count field as stored
    Vertex lightVertex;  // lights: colour, intensity, umbra, shadow, spread
    // Inverse-kinematics roots and joints keep their base pose in the mesh's
    // useBase and base transform, as meshes and nulls do.
    Array<String> jointNames;  // root
    float length = 0;          // joint
    String rootName;           // joint, effector
    FloatVector3d tail;        // joint
    int32_t drawn = 0;         // curve
    bool closed = false;       // curve
    Array<FloatVector3d> points;
};

// One object record of the file's version: the common beginning, the kind's
// body and, in version 2, the channels and envelopes. Meshes get their
// vertices (vertexCount set, layer coordinates from uv); every kind's name,
// script name, constraint slots, transform, channels, envelopes and base
// pose land in the mesh's fields of those names.
void readObjectRecord(LevelFileReader& file, int version, Object& record, ObjectRecordExtras& extras);
