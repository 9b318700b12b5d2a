/*
 * Checks the MD5 class against known digests and against itself. Input goes in through a
 * constructor or through update calls closed by finalize, and the result comes out as hex text or
 * 16 raw bytes. The tests vary how the input is cut up and where it comes from, and then cover
 * calls made in the wrong order, which print to stderr and leave the digest as it was.
 */
#include "md5.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "md5_test_vectors.hpp"

namespace {

std::string hexOf(const MD5& md5) {
    // hex_digest hands over an array that the caller must free with delete[]; the text is copied
    // into the returned string before that happens.
    std::unique_ptr<char[]> hex(md5.hex_digest());
    return hex.get();
}

std::string digestOf(const std::string& text) {
    return hexOf(MD5(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size())));
}

struct TempFile {
    std::string path;
    explicit TempFile(const std::string& contents) {
        // The process id keeps parallel test runs apart and the counter keeps files within one run
        // apart.
        path = (std::filesystem::temp_directory_path() /
                ("orrery-md5-" + std::to_string(getpid()) + "-" + std::to_string(counter++)))
                   .string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the file.
        std::ofstream(path, std::ios::binary) << contents;
    }
    ~TempFile() { std::remove(path.c_str()); }
    static int counter;
};
int TempFile::counter = 0;

const char emptyDigest[] = "d41d8cd98f00b204e9800998ecf8427e";

}  // namespace

TEST(MD5, RfcTestSuite) {
    for (const Md5Vector& c : rfc1321Suite) EXPECT_EQ(digestOf(c.text), c.digest) << '"' << c.text << '"';
}

TEST(MD5, MillionLetters) { EXPECT_EQ(digestOf(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21"); }

TEST(MD5, PiecesGiveTheDigestOfTheWhole) {
    std::string text;
    // The step of 7 runs through all 256 byte values, zero included, so the input cannot be
    // treated as a C string.
    for (int i = 0; i < 1000; ++i) text += char(i * 7 + 3);
    std::string whole = digestOf(text);
    // Piece sizes around the 64-byte block and the 56-byte padding boundary.
    for (unsigned piece : {1u, 3u, 55u, 56u, 57u, 63u, 64u, 65u, 127u, 999u}) {
        MD5 md5;
        for (size_t at = 0; at < text.size(); at += piece) {
            // The last piece may be shorter: pieces of 999 give 999 and then 1.
            unsigned length = unsigned(std::min<size_t>(piece, text.size() - at));
            md5.update(reinterpret_cast<const unsigned char*>(text.data() + at), length);
            md5.update(nullptr, 0);
        }
        md5.finalize();
        EXPECT_EQ(hexOf(md5), whole) << "pieces of " << piece;
    }
}

TEST(MD5, RawDigestMatchesHex) {
    MD5 md5(reinterpret_cast<const unsigned char*>("abc"), 3);
    std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
    char hex[33];
    // Each call writes two digits and a terminator that the next call overwrites; the last one
    // fills hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", raw[i]);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, FileDigests) {
    std::string big;
    // A period of 251 does not line up with 1024, so a repeated or swapped read would change the
    // digest.
    for (int i = 0; i < 5000; ++i) big += char(i % 251);  // spans several 1024-byte reads
    for (const std::string& contents : {std::string(), std::string("abc"), big}) {
        TempFile file(contents);
        EXPECT_EQ(hexOf(MD5(std::fopen(file.path.c_str(), "rb"))), digestOf(contents));
    }
}

TEST(MD5, FileIsReadFromItsCurrentPosition) {
    TempFile file("xxabc");
    FILE* f = std::fopen(file.path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Skips "xx", so "abc" is read from the file and the later "d" makes "abcd".
    std::fseek(f, 2, SEEK_SET);
    MD5 md5;
    md5.update(f);  // closes the file and leaves the digest open
    md5.update(reinterpret_cast<const unsigned char*>("d"), 1);
    md5.finalize();
    EXPECT_EQ(hexOf(md5), digestOf("abcd"));
}

TEST(MD5, MissingFileIsEmptyInput) { EXPECT_EQ(hexOf(MD5(static_cast<FILE*>(nullptr))), emptyDigest); }

TEST(MD5, StreamsAreNotRead) {
    std::istringstream text("abc");
    EXPECT_EQ(hexOf(MD5(text)), emptyDigest);
    TempFile file("abc");
    std::ifstream in(file.path);
    EXPECT_EQ(hexOf(MD5(in)), emptyDigest);
}

TEST(MD5, MisuseLeavesTheObjectAlone) {
    MD5 open;
    testing::internal::CaptureStderr();
    // Even when refused, the call returns an array to free, here holding an empty string.
    std::unique_ptr<char[]> early(open.hex_digest());
    std::unique_ptr<unsigned char[]> earlyRaw(open.raw_digest());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
              "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n");
    EXPECT_STREQ(early.get(), "");

    // This constructor already finalizes, so both calls below come too late and the digest stays
    // that of "abc".
    MD5 done(reinterpret_cast<const unsigned char*>("abc"), 3);
    testing::internal::CaptureStderr();
    done.update(reinterpret_cast<const unsigned char*>("more"), 4);
    done.finalize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::update:  Can't update a finalized digest!\n"
              "MD5::finalize:  Already finalized this digest!\n");
    EXPECT_EQ(hexOf(done), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5, StreamOutputIsTheHexDigest) {
    std::ostringstream out;
    out << MD5(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(out.str(), "900150983cd24fb0d6963f7d28e17f72");
}
