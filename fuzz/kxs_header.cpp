// Compiled-script header handling: the "KXS1" magic, files that end inside the 260-byte
// header, and the chunk taken from offset 260 on. Lua's own loader is not exercised.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script_kxs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen needs a buffer it can own for the stream's life; an empty input reads as /dev/null.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    FILE* file = size ? fmemopen(&bytes[0], size, "rb") : std::fopen("/dev/null", "rb");
    if (!file) return 0;
    std::string chunk = "stale";
    KxsRead kind = readCompiledScript(file, chunk);
    std::fclose(file);

    bool magic = size >= 4 && std::memcmp(data, "KXS1", 4) == 0;
    switch (kind) {
        case KxsRead::notCompiled:
            if (magic) std::abort();
            break;
        case KxsRead::truncated:
            if (!magic || size >= 260 || !chunk.empty()) std::abort();
            break;
        case KxsRead::compiled:
            if (!magic || size < 260 || chunk.size() != size - 260 ||
                std::memcmp(chunk.data(), data + 260, chunk.size()) != 0)
                std::abort();
            break;
    }
    return 0;
}
