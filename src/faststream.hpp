// Loads a whole file into memory once, then serves reads, seeks and position
// queries from that copy.
#pragma once

#include <fstream>
#include <ios>
#include <memory>

class FastStream {
public:
    FastStream(char const* path, unsigned int mode);  // the mode is unused: always raw bytes
    ~FastStream();
    FastStream(const FastStream&) = delete;
    FastStream& operator=(const FastStream&) = delete;

    // Reads the whole file again; the position stays.
    void cache();
    // Copies up to count bytes from the position and advances past them; near
    // the end only what remains. Returns the number of bytes copied.
    int read(char* destination, int count);
    // Every offset counts from the start, whatever the direction.
    void seekg(long long offset, std::ios_base::seekdir direction);
    void seekg(std::streampos position);
    std::streampos tellg() const;
    bool operator==(char const*) const { return false; }

    int getSize() const { return size; }
    bool isCached() const { return cached; }

private:
    std::unique_ptr<std::ifstream> file;
    int size = 0;
    std::unique_ptr<char[]> data;
    bool cached = false;
    int position = 0;
};
