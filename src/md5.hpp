// MD5 message digests (RFC 1321) of buffers and files, as 16 raw bytes or
// 32 lower-case hexadecimal characters.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>

class MD5 {
public:
    MD5();
    // These constructors digest their input and finalise at once.
    MD5(const unsigned char* input, unsigned int length);
    explicit MD5(FILE* file);            // reads to the end, then closes the file
    explicit MD5(std::istream& stream);  // the stream is not read: digest of empty input
    explicit MD5(std::ifstream& stream);

    void init();
    void update(const unsigned char* input, unsigned int length);
    void update(FILE* file);  // reads to the end, then closes the file; does not finalise
    void update(std::istream& stream);
    void update(std::ifstream& stream);
    void finalize();

    // Both return new[] buffers the caller owns: 16 bytes, or 32 hex characters and a NUL.
    unsigned char* raw_digest() const;
    char* hex_digest() const;

    friend std::ostream& operator<<(std::ostream& out, MD5 md5);

private:
    void transform(const unsigned char* block);

    uint32_t state[4];
    uint64_t byteCount;        // message length so far, in bytes
    unsigned char buffer[64];  // the partial block not yet transformed
    unsigned char digest[16];
    bool finalized;
};
