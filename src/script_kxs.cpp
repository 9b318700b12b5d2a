/*
 * Checks a script file's header and gathers the bytes after it into chunk, which is left empty on
 * any result but compiled.
 */
#include "script_kxs.hpp"

#include <cstring>

#include "kxs.hpp"

KxsRead readCompiledScript(FILE* file, std::string& chunk) {
    chunk.clear();
    char header[kxsHeaderSize];
    const size_t magicSize = 4;
    if (std::fread(header, 1, magicSize, file) != magicSize || std::memcmp(header, kxsMagic, magicSize) != 0)
        return KxsRead::notCompiled;

    // The signature slot and the reserved bytes are skipped unread, but must be there.
    const size_t rest = kxsHeaderSize - magicSize;
    // A file of exactly 260 bytes passes here and ends as compiled with an empty chunk.
    if (std::fread(header + magicSize, 1, rest, file) != rest) return KxsRead::truncated;

    char block[16384];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) chunk.append(block, got);
    // fread returns 0 at the end and on an error alike, so a partly read chunk is told apart here.
    if (std::ferror(file)) {
        chunk.clear();
        return KxsRead::truncated;
    }
    return KxsRead::compiled;
}
