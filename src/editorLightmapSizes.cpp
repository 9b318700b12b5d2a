#include "editorLightmapSizes.hpp"

#include <algorithm>
#include <fstream>
#include <string>

#include "LittleEndian.hpp"
#include "MacOs.hpp"
#include "editor.hpp"
#include "level.hpp"
#include "replaceFile.hpp"

namespace {

// The smallest entry: an empty name's length field, the width and the height.
const size_t smallestEntry = 12;

// What is left of the stream, read in one go.
std::string restOf(std::istream& in) {
    const std::streamoff here = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(here);
    std::string bytes;
    if (here < 0 || end <= here) return bytes;
    bytes.resize(static_cast<size_t>(end - here));
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Walks the bytes of the file held in memory.
struct Cursor {
    const unsigned char* at;
    size_t left;

    bool int32(int32_t& n) {
        if (left < 4) return false;
        n = static_cast<int32_t>(uint32At(at));
        skip(4);
        return true;
    }
    void skip(size_t bytes) {
        at += bytes;
        left -= bytes;
    }
    // A name record (the length, then the text and its zero byte) whose
    // width and height follow within the bytes left. The text ends at its
    // first zero byte, as a string record read from a stream does.
    bool entry(String& name, int32_t& width, int32_t& height) {
        int32_t length = 0;
        if (!int32(length) || length < 0) return false;
        const size_t text = length > 0 ? static_cast<size_t>(length) + 1 : 0;
        if (text > left || left - text < 8) return false;
        const char* chars = reinterpret_cast<const char*>(at);
        name.assign(chars, std::find(chars, chars + length, '\0'));
        skip(text);
        return int32(width) && int32(height);
    }
};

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
    const std::string bytes = restOf(in);
    Cursor file{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    int32_t count = 0;
    if (file.left < 4) return false;
    file.skip(4);  // the magic
    if (!file.int32(count)) return false;
    const uint64_t claimed = static_cast<uint32_t>(count);
    const uint64_t fitting = file.left / smallestEntry;
    const uint64_t entries = claimed <= fitting ? claimed : fitting;
    for (uint64_t i = 0; i < entries; ++i) {
        String name;
        int32_t width = 0, height = 0;
        if (!file.entry(name, width, height)) return false;
        sizes[name] = IntVector2d{width, height};
    }
    return claimed <= fitting;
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
    // Once per level file: a level opened after another reads its own file too, or its
    // next save would write the table over the sizes stored there.
    const String name = lightmapSizesFileName();
    if (lmSizesLoaded && lmSizesFile == name) return;
    std::ifstream in;
    openToRead(in, name);
    // A missing file is tried again on the next call.
    if (!in) return;
    readLightmapSizes(in, lmSizes);
    lmSizesLoaded = true;
    lmSizesFile = name;
}
