#pragma once

// A whole level file put together from its records, for the tools and tests
// that write level files of their own: the header with its counts and
// offsets, then each section's offset table and its records back to back.

#include <sstream>
#include <string>
#include <vector>

#include "LittleEndian.hpp"
#include "levelFile.hpp"

// sections[s] holds the records of section s in order; magic is
// levelFileMagic or levelFileMagicVersion1.
inline std::string assembleLevelFile(const std::vector<std::string> (&sections)[SECTION_COUNT],
                                     const char* magic = levelFileMagic) {
    std::ostringstream out;
    out.write(magic, levelFileMagicBytes);
    out << std::string(levelFileReservedBytes, '\0');
    uint32_t offsets[SECTION_COUNT];
    uint32_t at = levelFileHeaderBytes;
    for (int s = 0; s < SECTION_COUNT; ++s) {
        offsets[s] = at;
        at += levelFileTableEntryBytes * static_cast<uint32_t>(sections[s].size());
        for (const std::string& record : sections[s]) at += static_cast<uint32_t>(record.size());
    }
    for (const auto& section : sections) writeUint32(&out, static_cast<uint32_t>(section.size()));
    for (uint32_t offset : offsets) writeUint32(&out, offset);
    for (int s = 0; s < SECTION_COUNT; ++s) {
        uint32_t record = offsets[s] + levelFileTableEntryBytes * static_cast<uint32_t>(sections[s].size());
        for (const std::string& r : sections[s]) {
            writeUint32(&out, record);
            record += static_cast<uint32_t>(r.size());
        }
        for (const std::string& r : sections[s]) out << r;
    }
    return out.str();
}
