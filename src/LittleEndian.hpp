#pragma once

// Numbers of the engine's record files, written low byte first whatever the
// host's own order. The writers do not check the stream; the caller does.

#include <cstdint>
#include <cstring>
#include <ostream>

inline void writeUint32(std::ostream* out, uint32_t n) {
    const char bytes[4] = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff),
                           static_cast<char>((n >> 16) & 0xff), static_cast<char>((n >> 24) & 0xff)};
    out->write(bytes, 4);
}

inline void writeInt32(std::ostream* out, int32_t n) { writeUint32(out, static_cast<uint32_t>(n)); }

inline void writeFloat32(std::ostream* out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    writeUint32(out, bits);
}
