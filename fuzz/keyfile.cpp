// Key files are outside input: the reader must reject anything short or odd
// without reading past the text and without leaving a partial key in place.
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rsa.hpp"

namespace {

bool allZero(const unsigned char* bytes) {
    for (int i = 0; i < 64; ++i)
        if (bytes[i]) return false;
    return true;
}

std::string scratchKeyFile() {
    char pattern[] = "/tmp/orrery-fuzz-keyfile-XXXXXX";
    int fd = mkstemp(pattern);  // made 0600, as a key file must be
    if (fd >= 0) close(fd);
    static std::string path = pattern;
    std::atexit([] { std::remove(path.c_str()); });
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser, on a buffer of exactly what the reader would take in.
    std::vector<unsigned char> text(data, data + std::min(size, rsaKeyFileLimit));
    unsigned char modulus[64], exponent[64];
    std::memset(modulus, 0, sizeof modulus);
    std::memset(exponent, 0, sizeof exponent);
    bool parsed = rsa_parse_key(text.data(), text.size(), modulus, exponent);
    if (!parsed && !(allZero(modulus) && allZero(exponent))) std::abort();

    // The whole reader, through a file.
    static const std::string path = scratchKeyFile();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    rsa_forget_key();
    std::string error = readkey(path.c_str());
    if (error.empty() != parsed || keyread != parsed) std::abort();
    if (!parsed && !(allZero(file_public_modulus) && allZero(file_private_exponent))) std::abort();
    if (parsed && (std::memcmp(file_public_modulus, modulus, 64) || std::memcmp(file_private_exponent, exponent, 64)))
        std::abort();
    rsa_forget_key();
    return 0;
}
