/*
 * Pins down String and the stringFunctions helpers by exact results, many at edge cases. The
 * record tests build bytes by hand and hold write and read to one layout: a four-byte length,
 * lowest byte first, then the text and a zero byte, with nothing after the length when the text is
 * empty. The other tests fix number formats, comparison, cutting, replacing and splitting. String
 * and the helpers differ in places, such as whether toLower changes its input.
 */
#include "HelperLibString.hpp"
#include "Types.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

namespace {

std::string recordBytes(const String& text) {
    std::ostringstream out;
    EXPECT_TRUE(text.write(&out));
    return out.str();
}

// The cast to unsigned lets negative lengths be split by shifts: -1 becomes four 0xff bytes, and
// 300, which is 0x12c, becomes 2c 01 00 00.
std::string lengthField(int32_t n) {
    const uint32_t u = static_cast<uint32_t>(n);
    return std::string{static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                       static_cast<char>((u >> 16) & 0xff), static_cast<char>(u >> 24)};
}

}  // namespace

// filesize counts the whole record: 4 + 3 + 1 = 8 for abc, 4 + 300 + 1 = 305, and 4 for an empty
// text. The expected literals carry an explicit length, as they would otherwise end at their first
// zero byte.
TEST(StringRecord, WritesLengthBytesAndZero) {
    EXPECT_EQ(recordBytes("abc"), std::string("\x03\0\0\0abc\0", 8));
    EXPECT_EQ(recordBytes(""), std::string(4, '\0'));
    EXPECT_EQ(String("abc").filesize(), 8);
    EXPECT_EQ(String().filesize(), 4);
    EXPECT_EQ(String(std::string(300, 'x')).filesize(), 305);
    EXPECT_EQ(recordBytes(std::string(300, 'x')).substr(0, 4), std::string("\x2c\x01\0\0", 4));
}

TEST(StringRecord, RoundTripsSeveralRecords) {
    std::stringstream io;
    // 70000 is 0x11170, so the last length reaches into the third byte of its field.
    const String texts[] = {"level", "", "a b/c", String(std::string(70000, 'q'))};
    for (const String& t : texts) t.write(&io);
    for (const String& t : texts) {
        String back;
        ASSERT_TRUE(back.read(&io));
        EXPECT_EQ(back, t);
    }
    String past;
    EXPECT_FALSE(past.read(&io));
    EXPECT_TRUE(io.fail());
}

TEST(StringRecord, ZeroLengthKeepsOldTextAndAdvancesFour) {
    // A zero length is the whole record: read takes four bytes, succeeds and leaves the old text,
    // so a reused String does not become empty.
    std::istringstream in(lengthField(0) + std::string("\x01\0\0\0z\0", 6));
    String text("kept");
    ASSERT_TRUE(text.read(&in));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(in.tellg(), 4);
    ASSERT_TRUE(text.read(&in));
    EXPECT_EQ(text, "z");
}

TEST(StringRecord, ZeroByteInsideCutsTextButSkipsRecord) {
    // The first record is 4 + 4 + 1 = 9 bytes. Its text ends at the inner zero, but the stream
    // must still move by the stated length, or the second read would start inside the first
    // record.
    std::istringstream in(lengthField(4) + std::string("ab\0d\0", 5) + lengthField(1) + std::string("z\0", 2));
    String first, second;
    ASSERT_TRUE(first.read(&in));
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(in.tellg(), 9);
    ASSERT_TRUE(second.read(&in));
    EXPECT_EQ(second, "z");
}

TEST(StringRecord, MissingTerminatorEndsAfterLength) {
    // The byte in the terminator's place is c, and read accepts it. Some byte has to be there,
    // though: a length of 3 followed by only abc fails in the next test.
    std::istringstream in(lengthField(2) + "abc");
    String text;
    ASSERT_TRUE(text.read(&in));
    EXPECT_EQ(text, "ab");
}

// Lengths from a damaged file: nothing is read or allocated beyond what the
// stream holds, the text stays, the stream fails.
TEST(StringRecord, BadLengthsFailTheStream) {
    const std::string cases[] = {
        lengthField(-1) + "abcdef",                 // negative
        lengthField(INT_MIN) + "abcdef",            // most negative
        lengthField(INT_MAX) + "abcdef",            // would need 2 GiB
        lengthField(10) + std::string("abc\0", 4),  // runs past the end
        lengthField(3) + "abc",                     // terminator missing at the end
        std::string("\x05\0", 2),                   // length field cut short
        std::string(),                              // nothing at all
    };
    for (const std::string& bytes : cases) {
        std::istringstream in(bytes);
        String text("old");
        EXPECT_FALSE(text.read(&in)) << bytes.size();
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(text, "old");
    }
}

TEST(StringNumbers, DefaultStreamFormat) {
    // The stream default is six significant digits, with an exponent once that is below -4 or at
    // least 6: 0.0001 stays plain, 0.00001 and 2500000 do not.
    EXPECT_EQ(String(2500000.0f), "2.5e+06");
    EXPECT_EQ(String(0.00001f), "1e-05");
    EXPECT_EQ(String(0.0001), "0.0001");
    EXPECT_EQ(String(0.5f), "0.5");
    EXPECT_EQ(String(2.0), "2");
    EXPECT_EQ(String(-12), "-12");
    EXPECT_EQ(String(7u), "7");
    EXPECT_EQ(String(size_t(42)), "42");
    String s("x");
    s = 15;
    EXPECT_EQ(s, "15");
    EXPECT_EQ(String("n") + 3 + "/" + 1.5f + String("!") + 'c', "n3/1.5!c");
    EXPECT_EQ(String("big") + 1500000.0, "big1.5e+06");
}

TEST(StringCompare, ByteOrderAndEquality) {
    EXPECT_TRUE(String("B") < String("a"));
    EXPECT_TRUE(String("ab") < String("abc"));
    EXPECT_TRUE(String("z") < String("\xe9"));  // bytes compare unsigned
    EXPECT_FALSE(String("abc") < String("abc"));
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_TRUE(std::string("abc") == String("abc"));
    EXPECT_TRUE(String("abc") != String("abd"));
    EXPECT_TRUE(std::string("ab") != String("abc"));
    EXPECT_EQ(String(static_cast<const char*>(nullptr)), "");
    std::ostringstream out;
    out << String("shown");
    EXPECT_EQ(out.str(), "shown");
}

TEST(StringMembers, SubstrAndSubstrIndex) {
    const String s("abcdef");
    // The second argument of substrIndex is an end index, not included, so 1 to 3 gives two
    // characters. An end before the start gives the rest of the text.
    EXPECT_EQ(s.substrIndex(2, 1), "cdef");
    EXPECT_EQ(s.substrIndex(1, 3), "bc");
    EXPECT_EQ(s.substr(1, -1), "bcdef");
    EXPECT_EQ(s.substr(6, 2), "");
    EXPECT_EQ(s.substr(4, 10), "ef");
    // std::string::substr would throw for a start beyond the end; this one gives an empty text.
    EXPECT_EQ(s.substr(9, 1), "");
}

// One plain pass over a////b would leave a//b, so a match formed by this shrinking replacement
// must be replaced too. With a growing one it must stay: in baa, ba becomes aabb, and the new ba
// made with the last a is kept, giving aabba.
TEST(StringMembers, Replace) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"a/b/c", "/", "\\", "a\\b\\c"},
        {"a\\b", "\\", "/", "a/b"},
        {"abc", "/", "\\", "abc"},
        {"a////b", "//", "/", "a/b"},  // a slash pair formed by a replacement goes too
        {"x;drop;y", "drop;", "", "x;y"},
        {"aaa", "a", "aa", "aaaaaa"},  // the replacement holds the searched text: ends
        {"abab", "ab", "xabx", "xabxxabx"},
        {"baa", "ba", "aabb", "aabba"},  // would grow for ever if restarted from the start
        {"abc", "", "x", "abc"},         // empty search text changes nothing
    };
    for (const Case& c : cases) {
        String s(c.text);
        s.replace(c.from, c.to);
        EXPECT_EQ(s, c.expected) << c.text << " " << c.from << " -> " << c.to;
    }
}

TEST(StringMembers, ContainsAndToLower) {
    EXPECT_TRUE(String("abc").contains("bc"));
    EXPECT_TRUE(String("abc").contains(""));
    EXPECT_TRUE(String("").contains(""));
    EXPECT_FALSE(String("abc").contains("cb"));
    EXPECT_TRUE(String("abc").contains(String("ab")));
    String mixed("AbZ-\xc4");
    // toLower changes mixed itself and also returns the result. The byte 0xc4 is outside ASCII and
    // stays as it is.
    String copy = mixed.toLower();
    EXPECT_EQ(mixed, "abz-\xc4");
    EXPECT_EQ(copy, mixed);
}

// Empty pieces are kept, so n delimiters give n + 1 pieces: /a/ holds two and gives three.
TEST(StringMembers, Explode) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a/b/c", "/", {"a", "b", "c"}}, {"a//b", "/", {"a", "", "b"}},
        {"/a/", "/", {"", "a", ""}},     {"", "/", {""}},
        {"abc", "/", {"abc"}},           {"one two", " ", {"one", "two"}},
        {"x::y", "::", {"x", "y"}},      {"a/b", "", {"a/b"}},  // empty delimiter: the whole text
    };
    for (const Case& c : cases) {
        Array<String> pieces = String(c.text).explode(c.delimiter);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.text;
        for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(pieces[i], c.pieces[i]) << c.text;
    }
}

TEST(StringFunctionsTest, Conversions) {
    EXPECT_EQ(stringFunctions.toString(0.5f), "0.500000");
    EXPECT_EQ(stringFunctions.toString(-2.0f), "-2.000000");
    // Fixed notation spells the number out: 39 digits, the point and six decimals make 46
    // characters.
    EXPECT_EQ(stringFunctions.toString(3.0e38f).size(), 46u);
    EXPECT_EQ(stringFunctions.toString(7u), "(uint)7");
    EXPECT_EQ(stringFunctions.toString(-7), "-7");
    EXPECT_EQ(stringFunctions.toString(-7L), "-7");
    EXPECT_EQ(stringFunctions.toString(7UL), "7");
    EXPECT_EQ(stringFunctions.toString(true), "true");
    EXPECT_EQ(stringFunctions.toStringBool(false), "false");
    EXPECT_EQ(stringFunctions.toString('q'), "q");
    EXPECT_EQ(stringFunctions.toString('\0'), "");
    EXPECT_TRUE(stringFunctions.contains("abc", ""));
    EXPECT_FALSE(stringFunctions.contains("abc", "d"));
    EXPECT_EQ(stringFunctions.pixelSize("abc"), 27);
    const std::string original("MiXed");
    EXPECT_EQ(stringFunctions.toLower(original), "mixed");
    EXPECT_EQ(original, "MiXed");
}

TEST(StringFunctionsTest, ToIntLikeAtoi) {
    EXPECT_EQ(stringFunctions.toInt("12abc"), 12);
    EXPECT_EQ(stringFunctions.toInt("abc"), 0);
    EXPECT_EQ(stringFunctions.toInt(" -7"), -7);
    // atoi has no defined result for a number this large; toInt must stop at INT_MAX.
    EXPECT_EQ(stringFunctions.toInt("99999999999"), INT_MAX);
}

TEST(StringFunctionsTest, ToFixedCharArrayWritesOneByte) {
    char out[3] = {'x', 'y', 'z'};
    EXPECT_TRUE(stringFunctions.toFixedCharArray(out, "abc"));
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 'y');
    // An empty text stores its terminating zero in the first byte, and the y after it shows that
    // the second is not written.
    EXPECT_TRUE(stringFunctions.toFixedCharArray(out, ""));
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'y');
}

TEST(StringVector, ConcatenationAndToString) {
    const FloatVector3d v(1.0f, 2.5f, -3.0f);
    // Adding a vector to a String uses the short stream format, while toString gives six fixed
    // decimals and a type prefix.
    EXPECT_EQ(String("p") + v, "p[x]1[y]2.5[z]-3");
    EXPECT_EQ(String() + FloatVector3d(2500000.0f, 0.00001f, 0.0f), "[x]2.5e+06[y]1e-05[z]0");
    EXPECT_EQ(stringFunctions.toString(v), "(FloatVector3d)[x]1.000000[y]2.500000[z]-3.000000");
}
