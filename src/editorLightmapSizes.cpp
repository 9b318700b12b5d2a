#include "editorLightmapSizes.hpp"

#include <fstream>

#include "LittleEndian.hpp"
#include "editor.hpp"
#include "level.hpp"
#include "replaceFile.hpp"

namespace {

// The smallest entry: an empty name's length field, the width and the height.
const std::streamoff smallestEntry = 12;

std::streamoff bytesLeft(std::istream& in) {
    const std::streamoff here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(here);
    return here < 0 || end < here ? 0 : end - here;
}

// A name record whose length fits in what is left of the file; the stream
// stands before the record again when it is refused.
bool readName(std::istream& in, String& name) {
    const std::streamoff start = in.tellg();
    int32_t length = 0;
    if (!readInt32(&in, length)) return false;
    // The text and its zero byte must be there, besides the width and height.
    if (length < 0 || (length > 0 && static_cast<std::streamoff>(length) + 1 + 8 > bytesLeft(in))) return false;
    in.seekg(start);
    return name.read(&in);
}

}  // namespace

void writeLightmapSizes(std::ostream& out, const Map<String, IntVector2d>& sizes) {
    out.write("KXD1", 4);
    writeUint32(&out, static_cast<uint32_t>(sizes.size()));
    for (const auto& entry : sizes) {
        entry.first.write(&out);
        writeInt32(&out, entry.second.x);
        writeInt32(&out, entry.second.y);
    }
}

bool readLightmapSizes(std::istream& in, Map<String, IntVector2d>& sizes) {
    char magic[4];
    uint32_t count = 0;
    if (!in.read(magic, 4) || !readUint32(&in, count)) return false;
    const bool wholeCount = count <= static_cast<uint64_t>(bytesLeft(in) / smallestEntry);
    const uint64_t entries = wholeCount ? count : static_cast<uint64_t>(bytesLeft(in) / smallestEntry);
    for (uint64_t i = 0; i < entries; ++i) {
        String name;
        int32_t width = 0, height = 0;
        if (!readName(in, name) || !readInt32(&in, width) || !readInt32(&in, height)) return false;
        sizes[name] = IntVector2d{width, height};
    }
    return wholeCount;
}

String lightmapSizesFileName() {
    const String stem = level ? level->path.getRelativeStem() : String();
    return stem + "_lightmapsizes.dat";
}

void Editor::saveLightmapSizes() {
    // Nothing is reported: a file that cannot be written leaves the old one.
    replaceFile(lightmapSizesFileName(), [](std::ostream& out) {
        writeLightmapSizes(out, lmSizes);
        return true;
    });
}

void Editor::loadLightmapSizes() {
    if (lmSizesLoaded) return;
    std::ifstream in(lightmapSizesFileName().c_str(), std::ios::binary);
    // A missing file is tried again on the next call.
    if (!in) return;
    readLightmapSizes(in, lmSizes);
    lmSizesLoaded = true;
}
