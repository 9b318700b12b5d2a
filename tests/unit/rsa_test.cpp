/*
 * Checks modular powers of large numbers, the padding of signature blocks, the reading of key
 * files and the signing of compiled scripts. Numbers are 64-byte arrays with the highest byte
 * first. The arithmetic and padding tests work in memory, while those on the fixture write a
 * random key and a script to a temporary folder, sign, and read the file back. Expected signatures
 * are rebuilt here with the same pow_mod that is under test, so only the PowMod tests can show an
 * error in it. The loaded key lives in globals, which the fixture clears around each test.
 */
#include "rsa.hpp"

#include <gtest/gtest.h>

#include "md5.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Puts the lowest byte last and leaves the 56 leading bytes zero: 1000 is 0x3E8, so b[62] is 3 and
// b[63] is 0xE8.
Bytes number(uint64_t value) {
    Bytes b(64, 0);
    for (int i = 0; i < 8; ++i) b[size_t(63 - i)] = uint8_t(value >> (8 * i));
    return b;
}

// pow_mod allocates its result with new[] and leaves it to the caller, so it is copied and
// released here.
Bytes powMod(const Bytes& base, const Bytes& exponent, const Bytes& modulus) {
    unsigned char* out = nullptr;
    EXPECT_EQ(pow_mod(&out, base.data(), exponent.data(), modulus.data(), 64), 64);
    Bytes result(out, out + 64);
    delete[] out;
    return result;
}

Bytes randomBytes(std::mt19937& random, size_t size) {
    Bytes b(size);
    for (auto& byte : b) byte = uint8_t(random());
    return b;
}

// A throwaway key made for the test: a random odd 512-bit modulus and exponent.
struct TestKey {
    // The modulus is not built from known primes, so there is no matching public exponent to undo
    // a signature with. The tests compare signatures with their own calculation instead.
    Bytes modulus, exponent;
    explicit TestKey(std::mt19937& random) : modulus(randomBytes(random, 64)), exponent(randomBytes(random, 64)) {
        // With the top bit set the modulus exceeds any padded block, since those begin with a zero
        // byte.
        modulus[0] |= 0x80;
        modulus[63] |= 1;
    }
    // Writes the modulus line, then the exponent line. Each byte is two digits and a separator,
    // also after the last one, so a line has 64 * 3 = 192 characters before its newline.
    std::string text(char separator) const {
        std::string t;
        for (const Bytes* line : {&modulus, &exponent}) {
            for (unsigned char byte : *line) t += dechex(byte) + separator;
            t += '\n';
        }
        return t;
    }
};

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-rsa-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own writable
        // buffer.
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// The default mode suits key files, which readkey refuses when group or others may read them. The
// unnamed stream closes at the end of its statement, so the contents are written before the mode
// changes, and a file can end up read-only.
void writeFile(const std::string& path, const std::string& contents, mode_t mode = 0600) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    chmod(path.c_str(), mode);
}

Bytes readFile(const std::string& path) {
    // A file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string compiledScript(size_t payload, std::mt19937& random) {
    // The header is 4 + 256 = 260 bytes. The zeros need the counted constructor, since a literal
    // would end at the first one.
    std::string s = "KXS1" + std::string(256, '\0');
    for (size_t i = 0; i < payload; ++i) s += char(random());
    return s;
}

// The signature the kit must write for a payload: the type-1 block around its hex digest, raised to d mod n.
Bytes expectedSignature(const Bytes& file, const TestKey& key) {
    // At most 102400 bytes after the header count: a file of 300 bytes gives 40 and one of 200260
    // gives 102400. The size test comes first because the subtraction would wrap for a file
    // shorter than the header.
    size_t length = file.size() > 260 ? std::min<size_t>(file.size() - 260, 102400) : 0;
    MD5 md5(file.data() + 260, unsigned(length));
    // hex_digest hands over an array made with new[], hence the array form of the pointer.
    std::unique_ptr<char[]> hex(md5.hex_digest());
    // The 64 bytes are 0, 1, then 29 bytes of 0xFF, a zero at index 31 and the 32 hex digits.
    Bytes block(64, 0xFF);
    block[0] = 0;
    block[1] = 1;
    block[31] = 0;
    std::memcpy(block.data() + 32, hex.get(), 32);
    return powMod(block, key.exponent, key.modulus);
}

// True only when the flag is down and both buffers are zero throughout; a lowered flag alone would
// leave key bytes in memory.
bool keyCleared() {
    return !keyread && std::all_of(std::begin(file_public_modulus), std::end(file_public_modulus), [](int b) {
        return b == 0;
    }) && std::all_of(std::begin(file_private_exponent), std::end(file_private_exponent), [](int b) { return b == 0; });
}

class Rsa : public testing::Test {
protected:
    // Clears on entry as well, because readkey keeps a key that is already loaded and would ignore
    // this test's file.
    void SetUp() override { rsa_forget_key(); }
    void TearDown() override { rsa_forget_key(); }
    TempDir dir;
    // Seeded differently on each run, so the expectations have to hold for whatever key comes out.
    std::mt19937 random{std::random_device{}()};
};

}  // namespace

TEST(PowMod, SmallValues) {
    // 2^10 is 1024, which leaves 24.
    EXPECT_EQ(powMod(number(2), number(10), number(1000)), number(24));
    EXPECT_EQ(powMod(number(2), number(0), number(1000)), number(1));
    EXPECT_EQ(powMod(number(3), number(1), number(1000)), number(3));
    EXPECT_EQ(powMod(number(1234567), number(65537), number(1000000007)), number(602653912));
}

TEST(PowMod, FermatHoldsForLargePrimes) {
    // 2^127 - 1 and 2^512 - 569 are prime: a^(p-1) mod p is 1 and a^p mod p is a.
    Bytes m127(64, 0), p512(64, 0xFF);
    // Bytes 48 to 63 hold 128 bits; 0x7F clears the topmost, which leaves 127 ones.
    m127[48] = 0x7F;
    std::fill(m127.begin() + 49, m127.end(), 0xFF);
    p512[62] = 0xFD;  // 2^512 - 569 ends in ...fdc7
    p512[63] = 0xC7;
    std::mt19937 random(7);
    for (const Bytes& p : {m127, p512}) {
        Bytes pMinus1 = p;
        pMinus1[63] -= 1;  // both end in an odd byte
        for (int round = 0; round < 3; ++round) {
            // Setting bit 1 keeps a at 2 or more, since 0 would fail the first check and 1 would
            // pass trivially. The generator gives 32 bits, so a is below both primes and a^p mod p
            // is a itself.
            Bytes a = number(random() | 2);
            EXPECT_EQ(powMod(a, pMinus1, p), number(1));
            EXPECT_EQ(powMod(a, p, p), a);
        }
    }
}

TEST(PowMod, BytesAndIntegersRoundTrip) {
    std::mt19937 random(3);
    Bytes value = randomBytes(random, 64);
    integer x = hex_to_integer(value.data(), 64, 2);
    EXPECT_EQ(x.count, 130);
    unsigned char* out = nullptr;
    EXPECT_EQ(integer_to_binary(&out, x, 64), 64);
    EXPECT_EQ(Bytes(out, out + 64), value);
    delete[] out;
    // The integer has storage of its own, released apart from the byte array that
    // integer_to_binary allocated.
    free_integer(x);
}

TEST(Pkcs1, Padding) {
    const unsigned char message[] = {'h', 0, 'i'};
    unsigned char block[16];
    // Two leading bytes, the closing zero and 3 message bytes leave 16 - 6 = 10 for the filler.
    add_PKCS1_padding(block, message, 3, false, 16);
    EXPECT_EQ(Bytes(block, block + 16),
              (Bytes{0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 'h', 0, 'i'}));

    add_PKCS1_padding(block, message, 3, true, 16);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 2);
    // The filler must not contain a zero, because the first zero after it marks where the message
    // begins.
    for (int i = 2; i < 12; ++i) EXPECT_NE(block[i], 0);
    unsigned char* out = nullptr;
    ASSERT_EQ(remove_PKCS1_padding(&out, block, 16), 3);  // the zero inside the message stays
    EXPECT_EQ(Bytes(out, out + 3), Bytes(message, message + 3));
    delete[] out;

    const unsigned char noZero[] = {0, 1, 5, 6};
    // With no zero after the type byte, all but the first byte comes back, the type byte included.
    ASSERT_EQ(remove_PKCS1_padding(&out, noZero, 4), 3);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{1, 5, 6}));
    delete[] out;

    unsigned char untouched[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    add_PKCS1_padding(untouched, message, 3, false, 5);  // no room: nothing written
    EXPECT_EQ(untouched[0], 7);
    // Adding the 3 bytes of framing to this length wraps to 1 in 32 bits, which would seem to fit
    // into 8.
    add_PKCS1_padding(untouched, message, 0xFFFFFFFEu, false, 8);  // nor when the length wraps
    EXPECT_EQ(Bytes(untouched, untouched + 8), Bytes(8, 7));
}

TEST(Pkcs1, SignRefusesLongMessages) {
    Bytes key = number(1000);
    unsigned char* out = nullptr;
    unsigned char message[54] = {};
    // Padding takes at least 11 bytes, so 64 hold a message of 53 at most: 54 is refused here and
    // 53 is accepted below.
    EXPECT_EQ(rsa_sign(&out, message, 54, key.data(), key.data(), 64), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(rsa_sign(&out, message, 3, key.data(), key.data(), 8), 0);  // k < 11
    // A length near the top of unsigned int must not wrap past the check.
    for (unsigned int huge : {0xFFFFFFFFu, 0xFFFFFFF6u, 0xFFFFFFFDu})
        EXPECT_EQ(rsa_sign(&out, message, huge, key.data(), key.data(), 64), 0) << huge;
    // Adding 11 to the three lengths above wraps to 10, 1 and 8, each of which would pass a
    // comparison with 64. Refused calls must also leave out untouched.
    EXPECT_EQ(out, nullptr);
    // The temporary numbers live until the end of the full statement, so their data pointers stay
    // valid during the call.
    EXPECT_EQ(rsa_sign(&out, message, 53, number(1).data(), number(1000).data(), 64), 64);
    delete[] out;
}

TEST(Pkcs1, SpareKeyBuffersStartEmpty) {
    EXPECT_EQ(Bytes(release_modulus, release_modulus + 64), Bytes(64, 0));
    EXPECT_EQ(Bytes(user_public_modulus, user_public_modulus + 64), Bytes(64, 0));
}

TEST(Pkcs1, DecryptAndVerifyOfNothing) {
    unsigned char* out = nullptr;
    // With a length of 0 the null pointers must not be read; the result is -1 rather than an empty
    // message.
    EXPECT_EQ(rsa_decrypt(&out, nullptr, nullptr, nullptr, 0), -1);
    delete[] out;
    EXPECT_EQ(rsa_verify(&out, nullptr, nullptr, nullptr, 0), -1);
    delete[] out;
}

TEST(HexDigits, Table) {
    // The high digit comes first. A character that is not a lower-case hex digit counts as 0, so
    // "9z" is 0x90 and "FF" is 0; so does a missing one, which makes "7" 0x70.
    const struct {
        const char* text;
        unsigned char value;
    } cases[] = {{"00", 0}, {"ff", 255}, {"a5", 0xa5}, {"9z", 0x90}, {"FF", 0}, {"7", 0x70}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(hexdec(c.text), c.value) << c.text;
    EXPECT_EQ(dechex(0x0a), "0a");
    EXPECT_EQ(dechex(0xff), "ff");
}

TEST_F(Rsa, KeyFileSeparatorsDoNotMatter) {
    TestKey key(random);
    for (char separator : {':', ' ', '-'}) {
        std::string path = dir.file("key.kxk");
        writeFile(path, key.text(separator));
        EXPECT_EQ(readkey(path.c_str()), "");
        EXPECT_TRUE(keyread);
        EXPECT_EQ(Bytes(file_public_modulus, file_public_modulus + 64), key.modulus);
        EXPECT_EQ(Bytes(file_private_exponent, file_private_exponent + 64), key.exponent);
        // Without this the next round would find a key in place and pass without reading its file.
        rsa_forget_key();
        EXPECT_TRUE(keyCleared());
    }
}

TEST_F(Rsa, KeyIsReadOnceUntilForgotten) {
    TestKey key(random);
    std::string path = dir.file("key.kxk");
    writeFile(path, key.text(':'));
    EXPECT_EQ(readkey(path.c_str()), "");
    // With the file gone, the second call can only succeed from the key in memory.
    std::remove(path.c_str());
    EXPECT_EQ(readkey(path.c_str()), "");  // already in place
    rsa_forget_key();
    // The message carries the bare file name, not the path that was passed.
    EXPECT_EQ(readkey(path.c_str()), "key.kxk not found");
    writeFile(path, key.text(':'));
    EXPECT_EQ(readkey(path.c_str()), "");  // a key file made after a failure is read
}

TEST_F(Rsa, KeyFileReadableByOthersIsRefused) {
    TestKey key(random);
    std::string path = dir.file("key.kxk");
    // Both group and others, group alone, and others alone.
    for (mode_t mode : {0644, 0640, 0604}) {
        writeFile(path, key.text(':'), mode);
        EXPECT_EQ(readkey(path.c_str()), "key.kxk is readable by group or others") << std::oct << mode;
        EXPECT_TRUE(keyCleared());
    }
    // The owner's write permission is not required.
    writeFile(path, key.text(':'), 0400);
    EXPECT_EQ(readkey(path.c_str()), "");
}

TEST_F(Rsa, MalformedKeyFilesLeaveNoKey) {
    TestKey key(random);
    std::string good = key.text(':');
    // The first line keeps its final separator (192 characters, newline at index 192). The second
    // starts at 193 and is cut to 191, without the separator. 191 is the shortest complete line,
    // so the 190 used below is one too few.
    std::string line1 = good.substr(0, 192), line2 = good.substr(193, 191);
    const std::string cases[] = {
        "",
        line1,                                // one line
        line1 + "\n",                         // empty second line
        line1 + "\n" + line2.substr(0, 190),  // second line one character short
        line1.substr(0, 190) + "\n" + line2,  // first line one character short
        "\n\n\n",
    };
    for (const std::string& text : cases) {
        std::string path = dir.file("key.kxk");
        writeFile(path, text);
        EXPECT_EQ(readkey(path.c_str()), "key.kxk is malformed") << text.size();
        EXPECT_TRUE(keyCleared());
        // The parser reads nothing past the text and writes nothing when it fails.
        Bytes exact(text.begin(), text.end());
        unsigned char m[64], e[64];
        // A filler pattern, so that a write by the failing parser shows.
        std::memset(m, 0xAA, 64);
        std::memset(e, 0xAA, 64);
        // The vector has no terminating zero, so the parser has to go by the size it is given.
        EXPECT_FALSE(rsa_parse_key(exact.data(), exact.size(), m, e));
        EXPECT_EQ(m[0], 0xAA);
        EXPECT_EQ(e[63], 0xAA);
    }
    // The shortest complete form: no separator after the last byte, no final newline.
    std::string path = dir.file("key.kxk");
    writeFile(path, line1.substr(0, 191) + "\n" + line2);
    EXPECT_EQ(readkey(path.c_str()), "");
    EXPECT_EQ(Bytes(file_private_exponent, file_private_exponent + 64), key.exponent);
}

TEST_F(Rsa, SigningWritesOnlyTheSignatureSlot) {
    TestKey key(random);
    std::string keyPath = dir.file("key.kxk"), script = dir.file("a.kxs");
    writeFile(keyPath, key.text(':'));
    // The mode restriction applies to the key file only; a script may be readable by all.
    writeFile(script, compiledScript(40, random), 0644);
    Bytes before = readFile(script);
    ASSERT_EQ(before.size(), 300u);

    EXPECT_EQ(rsa_sign_file(script.c_str(), keyPath.c_str()), "");
    Bytes after = readFile(script);
    ASSERT_EQ(after.size(), 300u);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 4, before.begin()));
    // The signature takes bytes 4 to 67. The rest of the header up to 260 and the payload after it
    // must stay as they were.
    EXPECT_TRUE(std::equal(after.begin() + 68, after.end(), before.begin() + 68));
    Bytes slot(after.begin() + 4, after.begin() + 68);
    EXPECT_NE(slot, Bytes(64, 0));
    // The digest covers the payload only, so it comes out the same from the file as it was before
    // signing.
    EXPECT_EQ(slot, expectedSignature(before, key));
    EXPECT_TRUE(keyCleared());  // the key does not outlive the signing
}

TEST_F(Rsa, OnlyTheFirst102400PayloadBytesCount) {
    TestKey key(random);
    std::string keyPath = dir.file("key.kxk"), script = dir.file("big.kxs");
    writeFile(keyPath, key.text(' '));
    std::string contents = compiledScript(200000, random);
    writeFile(script, contents);
    // Changes one more byte, rewrites the file with an empty signature slot, signs it and returns
    // the slot. The changes add up from call to call, and an exclusive or with a nonzero value
    // always alters the byte.
    auto signatureAfter = [&](size_t changedAt) {
        contents[changedAt] = char(contents[changedAt] ^ 0x5A);
        writeFile(script, contents);
        EXPECT_EQ(rsa_sign_file(script.c_str(), keyPath.c_str()), "");
        Bytes file = readFile(script);
        return Bytes(file.begin() + 4, file.begin() + 68);
    };
    Bytes first = signatureAfter(260 + 150000);
    EXPECT_EQ(first, expectedSignature(readFile(script), key));
    // Payload offsets count from 0, so 102399 is the last one signed and 102400 the first one left
    // out.
    EXPECT_EQ(signatureAfter(260 + 102400), first);  // just past the signed part
    EXPECT_NE(signatureAfter(260 + 102399), first);  // the last signed byte
}

TEST_F(Rsa, HeaderOnlyScriptSignsTheEmptyPayload) {
    TestKey key(random);
    std::string keyPath = dir.file("key.kxk"), script = dir.file("empty.kxs");
    writeFile(keyPath, key.text(':'));
    writeFile(script, compiledScript(0, random));
    EXPECT_EQ(rsa_sign_file(script.c_str(), keyPath.c_str()), "");
    Bytes file = readFile(script);
    ASSERT_EQ(file.size(), 260u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 68), expectedSignature(file, key));
    // This is the well-known MD5 of no bytes, returned here as hex text.
    EXPECT_EQ(rsa_verify_file(script.c_str()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Rsa, FailuresWriteNothing) {
    TestKey key(random);
    std::string keyPath = dir.file("key.kxk"), script = dir.file("a.kxs");
    writeFile(script, compiledScript(10, random));
    Bytes before = readFile(script);
    EXPECT_EQ(rsa_sign_file(script.c_str(), keyPath.c_str()), "key.kxk not found");
    writeFile(keyPath, key.text(':'));
    EXPECT_EQ(rsa_sign_file(dir.file("missing.kxs").c_str(), keyPath.c_str()), "script file cannot be opened");
    // The key had been read by the time the script failed to open, and it is dropped on this path
    // too.
    EXPECT_TRUE(keyCleared());
    chmod(script.c_str(), 0444);
    if (access(script.c_str(), W_OK) != 0) {  // root may write anyway
        // The script can be read but not written, which has a message of its own.
        EXPECT_EQ(rsa_sign_file(script.c_str(), keyPath.c_str()), "script file cannot be opened for update");
        EXPECT_TRUE(keyCleared());
    }
    // One comparison at the end covers the failed attempts on this script together.
    EXPECT_EQ(readFile(script), before);
}
