// Prints what a level file (".kxl") holds: the header, the four offset tables
// and every record's kind, name and byte span, with a note wherever a record
// does not follow the one before it directly. Reads the file the way the
// engine's loader walks it and changes nothing.
//
//   kxldump level.kxl
//
// Exit status 0 when every table and record lies inside the file, 1 otherwise.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "levelFileIndex.hpp"

namespace {

void printRecords(const LevelFileIndex& index, int section) {
    const char* name = levelFileSectionName(section);
    const Array<LevelFileRecord>& records = index.records[section];
    std::cout << "table " << name << ":";
    for (const LevelFileRecord& record : records) std::cout << " " << record.offset;
    std::cout << "\n";
    for (size_t i = 0; i < records.size(); ++i) {
        const LevelFileRecord& record = records[i];
        std::cout << "record " << name << " " << i << " at " << record.offset << ", ";
        if (record.complete)
            std::cout << record.length << " bytes";
        else
            std::cout << "cut short";
        std::cout << ", " << record.kindName << " \"" << record.name << "\": " << record.detail << "\n";
        if (i + 1 < records.size() && record.complete) {
            const int64_t gap =
                static_cast<int64_t>(records[i + 1].offset) - static_cast<int64_t>(record.offset + record.length);
            if (gap != 0)
                std::cout << "note: " << name << " record " << i + 1 << " does not follow record " << i << " directly ("
                          << gap << " bytes between)\n";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kxldump level.kxl\n");
        return 1;
    }
    // A folder would read as a stream without end, and a named pipe would
    // wait for a writer.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(argv[1], error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::fprintf(stderr, "kxldump: %s is no file\n", argv[1]);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kxldump: cannot open %s\n", argv[1]);
        return 1;
    }
    const LevelFileIndex index = readLevelFileIndex(&in);
    std::cout << "file " << argv[1] << ", " << index.fileBytes << " bytes\n";
    std::cout << "magic ";
    for (char c : index.magic) std::cout << (c >= 32 && c < 127 ? c : '?');
    std::cout << ", version " << index.version << "\n";
    if (index.headerRead)
        for (int section = 0; section < SECTION_COUNT; ++section)
            std::cout << "section " << levelFileSectionName(section) << ": count " << index.counts[section]
                      << ", offset " << index.offsets[section] << "\n";
    for (int section = 0; section < index.sectionsRead; ++section) printRecords(index, section);
    bool whole = index.error.empty();
    for (const auto& records : index.records)
        for (const LevelFileRecord& record : records) whole = whole && record.complete;
    if (!index.error.empty()) std::cout << "error: " << index.error << "\n";
    return whole ? 0 : 1;
}
