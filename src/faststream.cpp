/*
 * The constructor opens the path and fills the memory copy through cache(); read, seekg and tellg
 * then work on that copy and on position alone. The stream stays open until destruction, which
 * lets cache() load the file again.
 */
#include "faststream.hpp"

#include <climits>
#include <cstdint>
#include <cstring>

FastStream::FastStream(char const* path, unsigned int) {
    file = std::make_unique<std::ifstream>();
    if (path) file->open(path, std::ios::in | std::ios::binary);
    cache();
    position = 0;
}

FastStream::~FastStream() {
    if (file) file->close();
}

void FastStream::cache() {
    cached = false;
    data.reset();
    size = 0;
    if (file->is_open()) {
        // Earlier reads may have left end-of-file set.
        file->clear();
        file->seekg(0, std::ios::beg);
        std::streamoff start = file->tellg();
        file->seekg(0, std::ios::end);
        std::streamoff end = file->tellg();
        file->seekg(0, std::ios::beg);
        // Size and position are 32-bit: a larger file is not loaded.
        if (start >= 0 && end > start && end - start <= INT_MAX) {
            data.reset(new char[size_t(end - start)]);
            file->read(data.get(), end - start);
            size = int(file->gcount());  // a file that shrank meanwhile gives what was there
        }
    }
    // Set even when nothing was loaded, so a missing file shows as size 0 and not as uncached.
    cached = true;
}

int FastStream::read(char* destination, int count) {
    // Also keeps memcpy away from the null data of a file that was not loaded, since size is 0
    // then.
    if (count <= 0 || position < 0 || position >= size) return 0;
    // With size 10 and position 8, a request for 5 bytes copies 2.
    int available = size - position;
    int copied = count < available ? count : available;
    std::memcpy(destination, data.get() + position, size_t(copied));
    position += copied;
    return copied;
}

// Only the low 32 bits are kept: -1 stays -1 and 4294967297 becomes 1. Positions outside the data
// are accepted here and make read return 0.
void FastStream::seekg(long long offset, std::ios_base::seekdir) { position = int(uint32_t(uint64_t(offset))); }

void FastStream::seekg(std::streampos where) { position = int(uint32_t(uint64_t(std::streamoff(where)))); }

std::streampos FastStream::tellg() const { return std::streampos(std::streamoff(position)); }
