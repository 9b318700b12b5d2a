#pragma once

// A look at a level file without loading it: the header, the four offset
// tables, and for every record its kind, name and the bytes its fields take,
// found by walking the fields the way the loader reads them. The file is
// outside input: a count or offset never leads to reading past its end, and
// nothing is allocated by a stored count.

#include <cstdint>
#include <iosfwd>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "levelFile.hpp"

struct LevelFileRecord {
    uint32_t offset = 0;    // the table's entry
    uint64_t length = 0;    // bytes from the offset to the end of the last field read
    bool complete = false;  // every field of the record lies inside the file
    // Objects: the kind byte. Textures and lightmaps: 1 for an image file,
    // 0 for stored pixels. Materials: -1.
    int kind = -1;
    // "kind 0 mesh", "image file", "stored pixels" or "material".
    String kindName;
    // Objects and materials: the name. Image files: the absolute path.
    String name;
    // What else the record says, as text: sizes, paths, depth, counts.
    String detail;
};

struct LevelFileIndex {
    uint64_t fileBytes = 0;
    char magic[levelFileMagicBytes] = {0, 0, 0, 0};
    int version = 0;  // 1 or 2; 0 when the file is not a level file
    bool headerRead = false;
    int sectionsRead = 0;  // sections whose tables were read, in file order
    uint32_t counts[SECTION_COUNT] = {0, 0, 0, 0};
    uint32_t offsets[SECTION_COUNT] = {0, 0, 0, 0};
    Array<LevelFileRecord> records[SECTION_COUNT];
    // Why the walk stopped early; empty when every table and record was read.
    String error;
};

// Reads the header, the tables and every record the tables list. A header
// cut short, an unknown magic or a table that runs past the end of the file
// stops the walk with an error; the records read until then stay listed.
// A record cut short is listed with complete false.
LevelFileIndex readLevelFileIndex(std::istream* in);

// "mesh", "point light", ... for an object record's kind byte; "unknown" past 9.
const char* recordKindName(int kind);
// "textures", "materials", "lightmaps", "objects".
const char* levelFileSectionName(int section);
