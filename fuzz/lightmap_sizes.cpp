// The lightmap-size file is outside input: whatever its bytes, the reader
// makes no more entries than the file can hold, and the table it read writes
// back to a file that reads into the same table.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "editorLightmapSizes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Map<String, IntVector2d> sizes;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    readLightmapSizes(in, sizes);
    // Every entry takes 12 bytes at least, after the 8 of the header.
    if (size < 8 ? !sizes.empty() : sizes.size() > (size - 8) / 12) std::abort();

    std::ostringstream out;
    writeLightmapSizes(out, sizes);
    Map<String, IntVector2d> again;
    std::istringstream back(out.str());
    if (!readLightmapSizes(back, again) || again.size() != sizes.size()) std::abort();
    for (const auto& entry : sizes) {
        auto found = again.find(entry.first);
        if (found == again.end() || found->second.x != entry.second.x || found->second.y != entry.second.y)
            std::abort();
    }
    return 0;
}
