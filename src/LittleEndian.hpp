#pragma once

// Little-endian fields of the engine's file records, written byte by byte
// whatever the machine's order.

#include <cstdint>
#include <cstring>
#include <ostream>

inline void writeU32(std::ostream* out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out->write(bytes, 4);
}

inline void writeI32(std::ostream* out, int32_t v) { writeU32(out, static_cast<uint32_t>(v)); }

inline void writeF32(std::ostream* out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    writeU32(out, bits);
}
