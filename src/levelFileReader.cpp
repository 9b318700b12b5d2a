/*
 * Reads little-endian fields from a stream while keeping its own position and size. The number,
 * vector and string readers all go through bytes(), which checks the range and moves the position.
 * A failure makes later reads give zero or empty until a seek to a valid offset makes the reader
 * usable again.
 */
#include "levelFileReader.hpp"

#include <istream>

#include "LittleEndian.hpp"
#include "streamBytes.hpp"

// The stream is borrowed and must outlive the reader. If its length cannot be told, the size
// becomes 0 and the first field read fails.
LevelFileReader::LevelFileReader(std::istream* in) : in(in) {
    in->clear();
    in->seekg(0);
    const uint64_t bytes = streamBytesLeft(*in);
    size = bytes == UINT64_MAX ? 0 : bytes;
    seek(0);
}

bool LevelFileReader::seek(uint64_t offset) {
    in->clear();
    good = offset <= size && static_cast<bool>(in->seekg(static_cast<std::streamoff>(offset)));
    at = good ? offset : 0;
    return good;
}

bool LevelFileReader::skip(uint64_t n) {
    if (!good) return false;
    // Since at never exceeds size, the subtraction cannot wrap, while at + n could for a huge n.
    if (n > size - at) return good = false;
    return seek(at + n);
}

bool LevelFileReader::fits(uint64_t count, uint64_t bytesEach) {
    if (!good) return false;
    // Dividing avoids an overflowing product: with 60 bytes left and 8 bytes each, 7 items fit and
    // 8 fail the reader.
    if (bytesEach > 0 && count > (size - at) / bytesEach) good = false;
    return good;
}

bool LevelFileReader::bytes(void* into, uint64_t n) {
    if (!good) return false;
    if (n > size - at || !in->read(static_cast<char*>(into), static_cast<std::streamsize>(n))) return good = false;
    at += n;
    return true;
}

uint8_t LevelFileReader::u8() {
    unsigned char b = 0;
    bytes(&b, 1);
    return b;
}

uint16_t LevelFileReader::u16() {
    unsigned char b[2] = {0, 0};
    return bytes(b, 2) ? uint16At(b) : 0;
}

uint32_t LevelFileReader::u32() {
    unsigned char b[4] = {0, 0, 0, 0};
    return bytes(b, 4) ? uint32At(b) : 0;
}

int32_t LevelFileReader::i32() { return static_cast<int32_t>(u32()); }

float LevelFileReader::f32() { return floatFromBits(u32()); }

FloatVector3d LevelFileReader::vector3() {
    FloatVector3d v;
    v.x = f32();
    v.y = f32();
    v.z = f32();
    return v;
}

String LevelFileReader::string() {
    String text;
    string(text);
    return text;
}

bool LevelFileReader::string(String& text) {
    const uint32_t length = u32();
    if (!good) return false;
    if (length == 0) return true;
    // The record's characters and its zero byte; a negative length cannot fit.
    const uint64_t recordBytes = static_cast<uint64_t>(length) + 1;
    if (length > INT32_MAX || recordBytes > size - at) return good = false;
    // Made only after the length was tested against the bytes left. A length of 5 takes 10 bytes
    // in the file: 4 for the length, 5 characters and the zero.
    std::string characters(static_cast<size_t>(recordBytes), '\0');
    if (!bytes(&characters[0], recordBytes)) return false;
    // The text ends at the first zero byte.
    text.assign(characters.c_str());
    return true;
}
