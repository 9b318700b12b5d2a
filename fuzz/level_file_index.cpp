// Feeds arbitrary bytes to the level file walk that kxldump prints: every
// record it calls whole must lie inside the input, and no section lists more
// records than its header count.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "levelFileIndex.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const LevelFileIndex index = readLevelFileIndex(&in);
    if (index.fileBytes != size) std::abort();
    for (int section = 0; section < SECTION_COUNT; ++section) {
        if (index.records[section].size() > index.counts[section]) std::abort();
        for (const LevelFileRecord& record : index.records[section])
            if (record.complete && (record.offset > size || record.length > size - record.offset)) std::abort();
    }
    return 0;
}
