/*
 * Checks FastStream on small temporary files: reading, seeking, ends, missing files and rereading.
 * TempFile puts known bytes on disk, a stream is opened on its path, and readText turns each read
 * into a string whose length shows how much was copied.
 */
#include "faststream.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Owns a file on disk for its scope. The process id and the counter make the name differ between
// test processes and between files of one test. The destructor removes the file, so a copy would
// remove it twice.
struct TempFile {
    std::string path;
    explicit TempFile(const std::string& contents) {
        path = (std::filesystem::temp_directory_path() /
                ("orrery-faststream-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                   .string();
        write(contents);
    }
    void write(const std::string& contents) const {
        // The temporary ofstream closes at the end of the statement, so the bytes are written out
        // before a stream reads them.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    }
    ~TempFile() { std::remove(path.c_str()); }
    static int counter;
};
int TempFile::counter = 0;

std::string readText(FastStream& stream, int count) {
    std::string out(size_t(count), '\0');
    // Cut to the count returned, so a short read gives a shorter string instead of trailing zeros.
    out.resize(size_t(stream.read(out.data(), count)));
    return out;
}

}  // namespace

TEST(FastStream, ReadsSeeksAndTells) {
    TempFile file("abcdef");
    FastStream stream(file.path.c_str(), 0);
    EXPECT_TRUE(stream.isCached());
    EXPECT_EQ(stream.getSize(), 6);
    EXPECT_EQ(stream.tellg(), std::streampos(0));
    EXPECT_EQ(readText(stream, 4), "abcd");
    EXPECT_EQ(stream.tellg(), std::streampos(4));
    stream.seekg(1, std::ios::end);  // every offset counts from the start
    EXPECT_EQ(readText(stream, 2), "bc");
    // From position 3 back by 3, to the start.
    stream.seekg(stream.tellg() - std::streamoff(3));
    EXPECT_EQ(readText(stream, 1), "a");
}

TEST(FastStream, ReadPastTheEndCopiesWhatRemains) {
    TempFile file("abcdef");
    FastStream stream(file.path.c_str(), 0);
    stream.seekg(4, std::ios::beg);
    char buffer[10];
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(stream.read(buffer, 10), 2);
    EXPECT_EQ(std::string(buffer, 10), "efxxxxxxxx");
    EXPECT_EQ(stream.tellg(), std::streampos(6));
    EXPECT_EQ(stream.read(buffer, 1), 0);
    // Before the start, exactly at the end, past it, and 0xFFFFFFFF, which would turn into -1 if
    // cut to a signed 32-bit int.
    for (long long outside : {-1LL, 6LL, 100LL, 0x100000000LL - 1}) {
        stream.seekg(outside, std::ios::beg);
        EXPECT_EQ(stream.read(buffer, 3), 0) << outside;
    }
    stream.seekg(0, std::ios::beg);
    // A negative count copies nothing and must not move the position back.
    EXPECT_EQ(stream.read(buffer, -5), 0);
    EXPECT_EQ(stream.tellg(), std::streampos(0));
}

TEST(FastStream, EmptyAndMissingFiles) {
    TempFile empty("");
    FastStream fromEmpty(empty.path.c_str(), 0);
    FastStream fromMissing("/nonexistent/orrery/file", 0);
    for (FastStream* stream : {&fromEmpty, &fromMissing}) {
        EXPECT_EQ(stream->getSize(), 0);
        EXPECT_EQ(stream->tellg(), std::streampos(0));
        EXPECT_TRUE(stream->isCached());
        char c = 'x';
        EXPECT_EQ(stream->read(&c, 1), 0);
        EXPECT_EQ(c, 'x');
    }
}

TEST(FastStream, NeverEqualsAText) {
    TempFile file("abc");
    FastStream stream(file.path.c_str(), 0);
    // Not even the path the stream was opened with compares equal.
    EXPECT_FALSE(stream == file.path.c_str());
    EXPECT_FALSE(stream == "");
}

TEST(FastStream, CacheRereadsAndKeepsThePosition) {
    TempFile file("abcdef");
    FastStream stream(file.path.c_str(), 0);
    EXPECT_EQ(readText(stream, 6), "abcdef");
    file.write("0123456789");
    stream.cache();
    EXPECT_EQ(stream.getSize(), 10);
    // The position stays at 6, the end of the old contents, so the next read begins at the new
    // byte '6' and gets 4 of the 10 bytes asked for.
    EXPECT_EQ(stream.tellg(), std::streampos(6));
    EXPECT_EQ(readText(stream, 10), "6789");
}
