/*
 * Finds the remaining length by seeking to the end and back.
 */
#include "streamBytes.hpp"

#include <sys/types.h>

uint64_t streamBytesLeft(std::FILE* file) {
    const off_t here = ftello(file);
    if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return UINT64_MAX;
    const off_t end = ftello(file);
    if (fseeko(file, here, SEEK_SET) != 0 || end < here) return UINT64_MAX;
    return static_cast<uint64_t>(end - here);
}

uint64_t streamBytesLeft(std::istream& in) {
    // While the fail bit is set tellg returns -1, which would read as unknown length, so the flags
    // are cleared first.
    in.clear();
    const std::streamoff here = in.tellg();
    if (here < 0 || !in.seekg(0, std::ios::end)) return UINT64_MAX;
    const std::streamoff end = in.tellg();
    if (!in.seekg(here) || end < here) return UINT64_MAX;
    return static_cast<uint64_t>(end - here);
}
