#pragma once

// Numbers of the engine's record files, written low byte first whatever the
// host's own order. The writers do not check the stream; the caller does. The
// readers answer false, leaving the number as it was, when the stream ends
// first.

#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>

inline void writeUint16(std::ostream* out, uint16_t n) {
    const char bytes[2] = {static_cast<char>(n & 0xff), static_cast<char>((n >> 8) & 0xff)};
    out->write(bytes, 2);
}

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

// Numbers decoded from bytes already in memory, low byte first.
inline uint16_t uint16At(const unsigned char* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

inline uint32_t uint32At(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline float float32At(const unsigned char* bytes) { return floatFromBits(uint32At(bytes)); }

inline bool readUint32(std::istream* in, uint32_t& n) {
    unsigned char bytes[4];
    if (!in->read(reinterpret_cast<char*>(bytes), 4)) return false;
    n = uint32At(bytes);
    return true;
}

inline bool readInt32(std::istream* in, int32_t& n) {
    uint32_t bits;
    if (!readUint32(in, bits)) return false;
    n = static_cast<int32_t>(bits);
    return true;
}
