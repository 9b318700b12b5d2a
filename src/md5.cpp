/*
 * Computes MD5 digests incrementally. Input of any length is cut into 64-byte blocks, each folded
 * into the four state words by transform, while a shorter remainder waits in the buffer for the
 * next update. finalize pads the message through that same update path and writes the state out as
 * the digest, which the raw and hex getters then copy into new arrays. The order is init, any
 * number of updates, finalize, then the getters; a call out of order prints a message to stderr
 * instead of throwing.
 */
#include "md5.hpp"

#include <cstring>
#include <iostream>

#include "LittleEndian.hpp"

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value; the steps
// below use 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Writes the low byte first whatever the host's byte order, so 0x67452301 becomes 01 23 45 67.
inline void store32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void misuse(const char* message) {
    std::cerr << message << std::endl;  // endl flushes
}

// The shared end of the message both getters print when called before finalize.
const char notFinalized[] = "finalized the digest!";

}  // namespace

MD5::MD5() { init(); }

MD5::MD5(const unsigned char* input, unsigned int length) {
    init();
    update(input, length);
    finalize();
}

// A null file is skipped by update, so the result is then the digest of empty input.
MD5::MD5(FILE* file) {
    init();
    update(file);
    finalize();
}

MD5::MD5(std::istream&) {
    init();
    finalize();
}

MD5::MD5(std::ifstream&) {
    init();
    finalize();
}

// Sets the start values RFC 1321 prescribes and clears the finalized flag, so a used object can
// digest a new message after another call.
void MD5::init() {
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
    byteCount = 0;
    std::memset(buffer, 0, sizeof buffer);
    std::memset(digest, 0, sizeof digest);
    finalized = false;
}

void MD5::update(const unsigned char* input, unsigned int length) {
    if (finalized) {
        misuse("MD5::update:  Can't update a finalized digest!");
        return;
    }
    // Returning here keeps a null pointer with zero length away from memcpy.
    if (length == 0) return;
    // Taken before byteCount grows: the count modulo 64 is also how many bytes wait in the buffer.
    // With 60 waiting and 100 arriving, 4 complete the buffered block, 64 are transformed directly
    // and 32 are kept, matching 160 % 64.
    unsigned int used = unsigned(byteCount % 64);
    byteCount += length;
    unsigned int i = 0;
    if (used != 0) {
        unsigned int fill = 64 - used;
        // Still short of a full block: the bytes are only appended, and no transform runs.
        if (length < fill) {
            std::memcpy(buffer + used, input, length);
            return;
        }
        std::memcpy(buffer + used, input, fill);
        transform(buffer);
        i = fill;
    }
    // Whole blocks straight from the input, without copying.
    for (; i + 64 <= length; i += 64) transform(input + i);
    // The remainder is under 64 bytes and goes to the start of the buffer, whose earlier content
    // has been consumed by now.
    std::memcpy(buffer, input + i, length - i);
}

void MD5::update(FILE* file) {
    if (!file) return;
    if (finalized) {
        misuse("MD5::update:  Can't update a finalized digest!");
    } else {
        unsigned char piece[1024];
        size_t got;
        while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) update(piece, unsigned(got));
    }
    // The file is closed even when the digest was already finalized and nothing was read; only a
    // null pointer leaves early.
    std::fclose(file);
}

void MD5::update(std::istream&) {}

void MD5::update(std::ifstream&) {}

void MD5::finalize() {
    if (finalized) {
        misuse("MD5::finalize:  Already finalized this digest!");
        return;
    }
    // Padding: one 1 bit, zeros up to 56 bytes modulo 64, then the bit length.
    unsigned char tail[72] = {0x80};
    // Captured before the padding goes through update, which would otherwise count the padding as
    // message bytes.
    uint64_t bits = byteCount * 8;
    unsigned int used = unsigned(byteCount % 64);
    // At least one byte is always added, for the 1 bit. With 3 bytes waiting 53 are added,
    // reaching 56; with 60 waiting 60 are added, reaching 120, which is 56 in the next block. The
    // most is 64, when exactly 56 wait.
    unsigned int padLength = used < 56 ? 56 - used : 120 - used;
    unsigned char length[8];
    store32(length, uint32_t(bits));
    store32(length + 4, uint32_t(bits >> 32));
    update(tail, padLength);
    // These 8 bytes complete the block begun by the padding, so update transforms it and the state
    // is final before it is stored.
    update(length, 8);
    for (int i = 0; i < 4; ++i) store32(digest + 4 * i, state[i]);
    // Nothing of the message stays behind in the object.
    std::memset(buffer, 0, sizeof buffer);
    // Set only now, because update refuses input once the flag is up and the padding above needs
    // it.
    finalized = true;
}

unsigned char* MD5::raw_digest() const {
    unsigned char* out = new unsigned char[16];
    if (!finalized) {
        std::cerr << "MD5::raw_digest:  Can't get digest if you haven't " << notFinalized << std::endl;
        // The caller gets a buffer to delete[] in this case too, filled with zeros rather than a
        // null pointer.
        std::memset(out, 0, 16);
        return out;
    }
    std::memcpy(out, digest, 16);
    return out;
}

char* MD5::hex_digest() const {
    char* out = new char[33];
    if (!finalized) {
        std::cerr << "MD5::hex_digest:  Can't get digest if you haven't " << notFinalized << std::endl;
        out[0] = '\0';
        return out;
    }
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0xd4 gives "d4".
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 15];
    }
    out[32] = '\0';
    return out;
}

// Prints nothing to the stream for a digest not yet finalized, as hex_digest then returns an empty
// string.
std::ostream& operator<<(std::ostream& out, MD5 md5) {
    char* hex = md5.hex_digest();
    out << hex;
    delete[] hex;
    return out;
}

// The four rounds of RFC 1321, section 3.4.
#define MD5_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define MD5_G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two full statements, so uses need no semicolon but cannot serve as the single body of
// an if or loop.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
    a += f(b, c, d) + (x) + uint32_t(ac); \
    a = rotl(a, s) + b;

// Reads exactly 64 bytes. The state is worked on in copies and the results are added to the old
// values at the end, which chains each block to those before it.
void MD5::transform(const unsigned char* block) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = uint32At(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // The register names shift by one place per step, so four steps update a, d, c and b once
    // each; the order matters, as each step uses the previous result.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478)
    MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756)
    MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070db)
    MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceee)
    MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0faf)
    MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62a)
    MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613)
    MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501)
    MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8)
    MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7af)
    MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1)
    MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7be)
    MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122)
    MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193)
    MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438e)
    MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821)

    MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562)
    MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340)
    MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51)
    MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aa)
    MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105d)
    MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453)
    MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681)
    MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8)
    MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6)
    MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6)
    MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87)
    MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14ed)
    MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905)
    MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8)
    MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9)
    MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8a)

    MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942)
    MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681)
    MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122)
    MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380c)
    MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44)
    MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9)
    MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60)
    MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70)
    MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6)
    MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fa)
    MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085)
    MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05)
    MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039)
    MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5)
    MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8)
    MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665)

    MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244)
    MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97)
    MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7)
    MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039)
    MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3)
    MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92)
    MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47d)
    MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1)
    MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4f)
    MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0)
    MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314)
    MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1)
    MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82)
    MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235)
    MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bb)
    MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391)

    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
