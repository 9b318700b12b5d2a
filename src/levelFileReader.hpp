#pragma once

// The fields of a level file, read from a stream only while they lie inside
// the file. The file is outside input: after the first field that does not
// fit (or a failed read), the reader stays failed and every further field
// reads as zero or empty. Counts taken from the file are tested with fits()
// before anything is sized by them.

#include <cstdint>
#include <iosfwd>

#include "HelperLibString.hpp"
#include "Types.hpp"

class LevelFileReader {
public:
    // Measures the stream and stands at its start.
    explicit LevelFileReader(std::istream* in);

    uint64_t fileBytes() const { return size; }
    bool ok() const { return good; }
    // The byte position of the next field (0 once failed).
    uint64_t position() const { return good ? at : 0; }
    // Bytes from the position to the end of the file.
    uint64_t remaining() const { return good ? size - at : 0; }

    // An offset past the end of the file fails the reader.
    bool seek(uint64_t offset);
    // Steps over n bytes without reading them.
    bool skip(uint64_t n);
    // True when count items of at least bytesEach bytes can follow the
    // position; otherwise the reader fails.
    bool fits(uint64_t count, uint64_t bytesEach);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32();
    float f32();
    FloatVector3d vector3();  // x, y, z
    // A string record as a new text.
    String string();
    // A string record read into text; a zero length keeps what text held.
    bool string(String& text);
    // n raw bytes into the caller's buffer.
    bool bytes(void* into, uint64_t n);

    // Fails the reader from outside: a value read was impossible.
    void fail() { good = false; }

private:
    std::istream* in;
    uint64_t size = 0;
    uint64_t at = 0;
    bool good = true;
};
