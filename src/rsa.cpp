/*
 * Signs script files with a key read from disk, and holds the RSA arithmetic and PKCS #1 framing
 * this needs. A signing run goes from readkey, which fills the file_ buffers, through MD5 and
 * add_PKCS1_padding to pow_mod, and the result goes into the file's signature slot. The key
 * buffers and keyread are shared without a lock, so runs must not overlap; each run wipes them
 * when it ends.
 */
#include "rsa.hpp"

#include <fcntl.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <random>
#include <vector>

#include "kxs.hpp"
#include "md5.hpp"

unsigned char file_public_modulus[64];
unsigned char file_private_exponent[64];
unsigned char release_modulus[64];
unsigned char user_public_modulus[64];
bool keyread = false;

namespace {

const unsigned int keyLength = 64;
// Two lines of 64 bytes, three characters a byte; the separator after the last may be absent.
const size_t keyLineMinimum = 3 * keyLength - 1;

void wipe(void* data, size_t size) {
    // explicit_bzero is not optimised away, as a memset on memory about to be released may be.
    if (data && size) explicit_bzero(data, size);
}

// Only digits and lower-case a to f have a value; any other character counts as 0 and is not
// reported.
int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Reads at most rsaKeyFileLimit bytes of a key file that only its owner can read.
std::string readKeyFileText(const char* path, std::vector<unsigned char>& text) {
    // O_NONBLOCK keeps the open from hanging on a named pipe; the S_ISREG test on the open
    // descriptor then turns away everything but a regular file.
    int fd = path ? open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1;
    if (fd < 0) return "key.kxk not found";
    struct stat st;
    std::string error;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "key.kxk not found";
    } else if (st.st_mode & (S_IRGRP | S_IROTH)) {
        error = "key.kxk is readable by group or others";
    } else {
        text.resize(rsaKeyFileLimit);
        size_t got = 0;
        while (got < text.size()) {
            ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = "key.kxk cannot be read";
                break;
            }
            if (n == 0) break;
            got += size_t(n);
        }
        // Shrinking keeps the buffer, so all of it can be wiped later.
        text.resize(got);
    }
    close(fd);
    return error;
}

void wipeText(std::vector<unsigned char>& text) { wipe(text.data(), text.capacity()); }

// Nonzero padding bytes from the kernel's generator.
void randomNonzero(unsigned char* out, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        unsigned char byte = 0;
        ssize_t n = getrandom(&byte, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) {
            std::random_device device;
            byte = static_cast<unsigned char>(device());
        }
        // Zero is dropped because the first zero byte marks the end of the padding.
        if (byte != 0) out[filled++] = byte;
    }
}

// Wipes the key when a signing run ends, whichever way it ends.
struct KeyUse {
    ~KeyUse() { rsa_forget_key(); }
};

}  // namespace

bool rsa_parse_key(const unsigned char* text, size_t size, unsigned char modulus[64], unsigned char exponent[64]) {
    if (!text) return false;
    const unsigned char* end = text + size;
    const unsigned char* line1 = text;
    const unsigned char* end1 = static_cast<const unsigned char*>(std::memchr(line1, '\n', size));
    if (!end1) return false;  // a single line holds no exponent
    const unsigned char* line2 = end1 + 1;
    const unsigned char* end2 = static_cast<const unsigned char*>(std::memchr(line2, '\n', size_t(end - line2)));
    if (!end2) end2 = end;
    // 191 characters suffice: the last byte's digits stand at offsets 189 and 190. Longer lines
    // pass and their tail is ignored. Checking both lines before the loop is what leaves the
    // outputs untouched on failure.
    if (size_t(end1 - line1) < keyLineMinimum || size_t(end2 - line2) < keyLineMinimum) return false;
    for (unsigned int i = 0; i < keyLength; ++i) {
        modulus[i] = static_cast<unsigned char>(hexDigit(line1[3 * i]) << 4 | hexDigit(line1[3 * i + 1]));
        exponent[i] = static_cast<unsigned char>(hexDigit(line2[3 * i]) << 4 | hexDigit(line2[3 * i + 1]));
    }
    return true;
}

// A key already in place wins, whatever path says. Parsing goes into local arrays, so the shared
// buffers change only on success; the wipes run on failure too.
std::string readkey(const char* path) {
    if (keyread) return "";
    std::vector<unsigned char> text;
    std::string error = readKeyFileText(path, text);
    unsigned char modulus[keyLength], exponent[keyLength];
    if (error.empty() && !rsa_parse_key(text.data(), text.size(), modulus, exponent)) error = "key.kxk is malformed";
    if (error.empty()) {
        std::memcpy(file_public_modulus, modulus, keyLength);
        std::memcpy(file_private_exponent, exponent, keyLength);
        keyread = true;
    }
    wipeText(text);
    wipe(modulus, sizeof modulus);
    wipe(exponent, sizeof exponent);
    return error;
}

void rsa_forget_key() {
    wipe(file_public_modulus, sizeof file_public_modulus);
    wipe(file_private_exponent, sizeof file_private_exponent);
    keyread = false;
}

// A payload beyond kxsSignedPayloadLimit is cut, so the bytes after it do not affect the
// signature. What gets signed is the digest as 32 characters of hex text, not its 16 raw bytes.
std::string rsa_sign_payload(const unsigned char* payload, size_t length, const char* keyfile,
                             unsigned char signature[64]) {
    std::string error = readkey(keyfile);
    // Its destructor runs on every return below, also when readkey failed, and also wipes a key
    // that an earlier readkey call had left in place.
    KeyUse keyUse;
    if (!error.empty()) return error;
    if (length > size_t(kxsSignedPayloadLimit)) length = size_t(kxsSignedPayloadLimit);

    MD5 md5(payload, unsigned(length));
    char* digest = md5.hex_digest();
    unsigned char block[keyLength];
    add_PKCS1_padding(block, reinterpret_cast<unsigned char*>(digest), 32, false, keyLength);
    delete[] digest;

    unsigned char* result = nullptr;
    int resultLength = pow_mod(&result, block, file_private_exponent, file_public_modulus, keyLength);
    if (resultLength == int(keyLength)) std::memcpy(signature, result, keyLength);
    delete[] result;
    return resultLength == int(keyLength) ? "" : "Sig Length Error";
}

std::string rsa_sign_file(const char* script, const char* keyfile) {
    std::string error = readkey(keyfile);
    KeyUse keyUse;
    if (!error.empty()) return error;

    FILE* file = script ? std::fopen(script, "rb") : nullptr;
    if (!file) return "script file cannot be opened";
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    long payloadLength = length > kxsHeaderSize ? length - kxsHeaderSize : 0;
    if (payloadLength > kxsSignedPayloadLimit) payloadLength = kxsSignedPayloadLimit;
    std::vector<unsigned char> payload(size_t(payloadLength) + 1);
    bool readAll = length >= 0 && std::fseek(file, kxsHeaderSize, SEEK_SET) == 0 &&
                   std::fread(payload.data(), 1, size_t(payloadLength), file) == size_t(payloadLength);
    if (length >= 0 && payloadLength == 0) readAll = true;
    std::fclose(file);
    if (!readAll) return "script file cannot be read";

    unsigned char signature[keyLength];
    // readkey inside this call finds the key in place and does not read the file again; the call
    // wipes the key on return, so nothing after it may use the key.
    error = rsa_sign_payload(payload.data(), size_t(payloadLength), keyfile, signature);
    if (!error.empty()) return error;
    // Mode r+b opens for update without emptying the file, so only the slot's bytes change.
    file = std::fopen(script, "r+b");
    if (!file) {
        error = "script file cannot be opened for update";
    } else {
        bool written = std::fseek(file, kxsSignatureOffset, SEEK_SET) == 0 &&
                       std::fwrite(signature, 1, keyLength, file) == keyLength;
        // fclose stands first so that it runs even after a failed write; buffered bytes may reach
        // the file only now, so its result counts.
        if (std::fclose(file) != 0 || !written) error = "script file cannot be written";
    }
    return error;
}

std::string rsa_sign_file(const char* script) { return rsa_sign_file(script, "key.kxk"); }

// Hashes the same span as rsa_sign_file. The slot is read just to require that the file reaches
// that far; its bytes are not compared with anything. Without a payload the result is the digest
// of empty input.
std::string rsa_verify_file(const char* script) {
    FILE* file = script ? std::fopen(script, "rb") : nullptr;
    if (!file) return "";
    unsigned char slot[kxsSignatureSize];
    long length = -1;
    bool ok = std::fseek(file, kxsSignatureOffset, SEEK_SET) == 0 &&
              std::fread(slot, 1, sizeof slot, file) == sizeof slot && std::fseek(file, 0, SEEK_END) == 0 &&
              (length = std::ftell(file)) >= 0;
    long payloadLength = length > kxsHeaderSize ? length - kxsHeaderSize : 0;
    if (payloadLength > kxsSignedPayloadLimit) payloadLength = kxsSignedPayloadLimit;
    std::vector<unsigned char> payload(size_t(payloadLength) + 1);
    if (ok && payloadLength > 0)
        ok = std::fseek(file, kxsHeaderSize, SEEK_SET) == 0 &&
             std::fread(payload.data(), 1, size_t(payloadLength), file) == size_t(payloadLength);
    std::fclose(file);
    if (!ok) return "";
    MD5 md5(payload.data(), unsigned(payloadLength));
    char* digest = md5.hex_digest();
    std::string hex(digest);
    delete[] digest;
    return hex;
}

int rsa_sign(unsigned char** out, const unsigned char* message, unsigned int length, const unsigned char* exponent,
             const unsigned char* modulus, unsigned int k) {
    // Leaves at least 8 padding bytes: with k = 64 the longest message is 53 bytes. A refusal
    // returns 0 and leaves *out unset.
    if (length > k || k - length < 11) return 0;  // written so that nothing can wrap
    std::vector<unsigned char> block(k);
    add_PKCS1_padding(block.data(), message, length, false, k);
    int result = pow_mod(out, block.data(), exponent, modulus, k);
    wipe(block.data(), block.size());
    return result;
}

// Builds 00, type, padding, 00, message, exactly k bytes. With k = 64 and a 32-byte message the
// padding is 64 - 32 - 3 = 29 bytes and the message fills bytes 32 to 63. A lack of room is not
// reported, so the caller has to check the length beforehand.
void add_PKCS1_padding(unsigned char* block, const unsigned char* message, unsigned int length, bool random,
                       unsigned int k) {
    if (length > k || k - length < 3) return;  // no room for the framing: write nothing
    unsigned int padding = k - length - 3;
    block[0] = 0x00;
    block[1] = random ? 0x02 : 0x01;
    if (random)
        randomNonzero(block + 2, padding);
    else
        std::memset(block + 2, 0xFF, padding);
    block[2 + padding] = 0x00;
    if (length) std::memcpy(block + 3 + padding, message, length);
}

// The message begins after the first zero from byte 2 on: 00 01 FF FF 00 41 42 yields the 2 bytes
// 41 42. Without such a zero, everything after byte 0 is returned. The framing bytes are not
// examined here; openPkcs1Block does that first.
int remove_PKCS1_padding(unsigned char** out, const unsigned char* block, unsigned int length) {
    unsigned int start = length ? 1 : 0;
    for (unsigned int i = 2; i < length; ++i) {
        if (block[i] == 0) {
            start = i + 1;
            break;
        }
    }
    unsigned int count = length - start;
    *out = new unsigned char[count ? count : 1];
    if (count) std::memcpy(*out, block + start, count);
    return int(count);
}

// Computes base^exponent mod modulus by repeated squaring and returns k. Each 1 bit of the
// exponent contributes one stored power, and the powers are then multiplied together: 13 is binary
// 1101, so positions 0, 2 and 3 give base^1 * base^4 * base^8. Reducing after every multiplication
// keeps the numbers from growing.
int pow_mod(unsigned char** out, const unsigned char* base, const unsigned char* exponent, const unsigned char* modulus,
            unsigned int k) {
    std::set_new_handler(newh);

    // Positions of the exponent's 1 bits, lowest first.
    integer e = hex_to_integer(exponent, k, 0);
    std::vector<int> positions;
    for (int w = 0; w < e.count; ++w)
        for (int bit = 0; bit < 16; ++bit)
            if ((e.words[w] >> bit) & 1) positions.push_back(16 * w + bit);
    free_integer(e);

    integer b = hex_to_integer(base, k, 2);
    integer m = hex_to_integer(modulus, k, 1);
    integer product = create_integer(b.count * 2);
    std::vector<integer> powers;
    int squarings = 0;
    for (int p : positions) {
        // b holds base^(2^squarings) mod m; for position 0 the base itself.
        for (; squarings < p; ++squarings) {
            multiply_integer(b, b, product);
            mod_integer(product, m, b);
        }
        integer power = create_integer(b.count);
        copy_integer(b, power);
        powers.push_back(power);
    }

    integer acc = create_integer(m.count + 1);
    // Starting from 1 makes an exponent of 0 give 1.
    set_zero_integer(acc);
    if (acc.count > 0) acc.words[0] = 1;
    integer wide = create_integer(acc.count + b.count);
    for (integer q : powers) {
        multiply_integer(acc, q, wide);
        mod_integer(wide, m, acc);
        free_integer(q);
    }
    int result = integer_to_binary(out, acc, int(k));

    // The positions spell out the exponent, which may be the private one.
    wipe(positions.data(), positions.capacity() * sizeof(int));
    free_integer(wide);
    free_integer(acc);
    free_integer(product);
    free_integer(b);
    free_integer(m);
    return result;
}

namespace {

// The message of a PKCS#1 block of that type (2 encrypted, 1 signed), after the
// exponentiation; -1, with a one-byte *out, when the result is no such block.
int openPkcs1Block(unsigned char** out, const unsigned char* input, const unsigned char* exponent,
                   const unsigned char* modulus, unsigned int k, unsigned char blockType) {
    unsigned char* block = nullptr;
    // The tests run in this order so that block is read only after pow_mod has filled it; with k =
    // 0 it stays null, which delete[] accepts.
    if (k == 0 || pow_mod(&block, input, exponent, modulus, k) != int(k) || block[0] != 0 || block[1] != blockType) {
        delete[] block;
        *out = new unsigned char[1];
        return -1;
    }
    int count = remove_PKCS1_padding(out, block, k);
    wipe(block, k);
    delete[] block;
    return count;
}

}  // namespace

int rsa_decrypt(unsigned char** out, const unsigned char* cipher, const unsigned char* exponent,
                const unsigned char* modulus, unsigned int k) {
    return openPkcs1Block(out, cipher, exponent, modulus, k, 2);
}

// Only recovers the signed message. A count of 0 or more means the framing fits; the caller still
// has to compare the message with the one expected.
int rsa_verify(unsigned char** out, const unsigned char* signature, const unsigned char* exponent,
               const unsigned char* modulus, unsigned int k) {
    return openPkcs1Block(out, signature, exponent, modulus, k, 1);
}

// The input is raw bytes, not hex text: 12 34 56 becomes the words 0x3456, 0x0012, and the
// remaining words stay 0. The caller releases the result with free_integer.
integer hex_to_integer(const unsigned char* bytes, unsigned int k, unsigned int extra) {
    integer x = create_integer(int(2 * k + extra));
    set_zero_integer(x);
    // Byte k - 1 is the least significant; two bytes make a word.
    for (unsigned int j = 0; j < k && x.words; ++j) {
        unsigned char byte = bytes[k - 1 - j];
        x.words[j / 2] = static_cast<unsigned short>(x.words[j / 2] | byte << (8 * (j % 2)));
    }
    return x;
}

// Writes exactly k bytes, with zeros in front of a short value and the high bytes of a too long
// one dropped: 0x0102 with k = 4 gives 00 00 01 02.
int integer_to_binary(unsigned char** out, integer value, int k) {
    if (k < 0) k = 0;
    *out = new unsigned char[k ? k : 1];
    int words = value.words && value.count > 0 ? value.count : 0;
    for (int j = 0; j < k; ++j) {
        int w = j / 2;
        (*out)[k - 1 - j] = w < words ? static_cast<unsigned char>(value.words[w] >> (8 * (j % 2))) : 0;
    }
    return k;
}

std::string dechex(unsigned char byte) {
    static const char hex[] = "0123456789abcdef";
    return std::string{hex[byte >> 4], hex[byte & 15]};
}

unsigned char hexdec(const std::string& text) {
    int high = text.size() > 0 ? hexDigit(static_cast<unsigned char>(text[0])) : 0;
    int low = text.size() > 1 ? hexDigit(static_cast<unsigned char>(text[1])) : 0;
    return static_cast<unsigned char>(high << 4 | low);
}

void newh() {
    std::cout << "OUT OF RAM" << std::endl;
    std::exit(1);
}

void rsaerror(char*) {}
