/*
 * Compiles small Lua scripts with kxsCompile and checks the file it writes: a KXS1 tag, a
 * signature slot, zero fill and a precompiled chunk that still runs. The tests write sources and
 * keys into a temporary directory and read the target back as raw bytes. An empty string from
 * kxsCompile means success, any other text is the error. On failure the target must be neither
 * created nor changed.
 */
#include "kxs.hpp"

#include <gtest/gtest.h>

#include "rsa.hpp"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// Removes the directory and its contents when the test's scope ends, also when a failed ASSERT
// returns early.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "orrery-kxs-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& contents, mode_t mode = 0600) {
    // The temporary stream closes at the end of this statement, so the contents are written before
    // the mode is set. The 0600 default matters for keys: one readable by group or others is
    // refused.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
    chmod(path.c_str(), mode);
}

// Runs the chunk after the header the way the script host does and returns the global "answer".
std::string runCompiled(const std::string& file) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string answer = "load failed";
    // The file must be longer than the header, or the unsigned size would wrap. A load error and a
    // runtime error both leave "load failed" as the answer.
    if (luaL_loadbuffer(L, file.data() + kxsHeaderSize, file.size() - kxsHeaderSize, "test") == 0 &&
        lua_pcall(L, 0, 0, 0) == 0) {
        lua_getglobal(L, "answer");
        // The text belongs to the Lua state, so it is copied before lua_close.
        const char* text = lua_tostring(L, -1);
        answer = text ? text : "nil";
    }
    lua_close(L);
    return answer;
}

std::string randomKeyText() {
    std::mt19937 random{std::random_device{}()};
    std::string text;
    for (int line = 0; line < 2; ++line) {
        // Setting the top bit of each line's first byte keeps both numbers at their full 64 bytes,
        // 512 bits.
        for (int i = 0; i < 64; ++i) text += dechex(uint8_t(random() | (i == 0 ? 0x80 : 0))) + ":";
        text += "\n";
    }
    return text;
}

}  // namespace

TEST(Kxs, CompilesIntoTheHeaderLayout) {
    TempDir dir;
    std::string source = dir.file("a.lua"), target = dir.file("a.kxs");
    writeFile(source, "answer = 'compiled ' .. (6 * 7)\n");
    EXPECT_EQ(kxsCompile(source.c_str(), target.c_str()), "");
    std::string file = readFile(target);
    ASSERT_GT(file.size(), size_t(kxsHeaderSize));
    EXPECT_EQ(file.substr(0, 4), "KXS1");
    EXPECT_EQ(file.substr(4, kxsHeaderSize - 4), std::string(kxsHeaderSize - 4, '\0'));
    EXPECT_EQ(file.substr(kxsHeaderSize, 4), "\x1bLua");  // a precompiled chunk, not source
    EXPECT_EQ(runCompiled(file), "compiled 42");
}

TEST(Kxs, SignsWithAKeyFile) {
    TempDir dir;
    std::string source = dir.file("a.lua"), target = dir.file("a.kxs"), key = dir.file("key.kxk");
    writeFile(source, "answer = 'signed'\n");
    writeFile(key, randomKeyText());
    EXPECT_EQ(kxsCompile(source.c_str(), target.c_str(), key.c_str()), "");
    std::string file = readFile(target);
    EXPECT_EQ(file.substr(0, 4), "KXS1");
    EXPECT_NE(file.substr(4, 64), std::string(64, '\0'));
    // The signature ends at 4 + 64 = 68; signing leaves the rest of the header zero.
    EXPECT_EQ(file.substr(68, kxsHeaderSize - 68), std::string(kxsHeaderSize - 68, '\0'));
    EXPECT_EQ(runCompiled(file), "signed");

    // The signature is the one signing the written file gives.
    std::string blank = file;
    // Zeroing the slot brings back the unsigned bytes; the match below needs signing to give the
    // same result for the same bytes and key.
    blank.replace(4, 64, std::string(64, '\0'));
    writeFile(dir.file("again.kxs"), blank);
    ASSERT_EQ(rsa_sign_file(dir.file("again.kxs").c_str(), key.c_str()), "");
    EXPECT_EQ(readFile(dir.file("again.kxs")), file);
}

TEST(Kxs, FailuresLeaveTheTargetAsItWas) {
    TempDir dir;
    std::string source = dir.file("bad.lua"), target = dir.file("bad.kxs"), good = dir.file("good.lua");
    writeFile(source, "answer = = 1\n");
    std::string error = kxsCompile(source.c_str(), target.c_str());
    EXPECT_NE(error.find("bad.lua"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(target));

    EXPECT_NE(kxsCompile(dir.file("missing.lua").c_str(), target.c_str()), "");
    EXPECT_FALSE(std::filesystem::exists(target));

    writeFile(good, "answer = 1\n");
    // The message says key.kxk whatever the key file is called, here nokey.kxk.
    EXPECT_EQ(kxsCompile(good.c_str(), target.c_str(), dir.file("nokey.kxk").c_str()), "key.kxk not found");
    EXPECT_FALSE(std::filesystem::exists(target));  // no unsigned file where a signed one was asked for

    // A script compiled before stays whole when its next compile cannot be signed.
    ASSERT_EQ(kxsCompile(good.c_str(), target.c_str()), "");
    const std::string earlier = readFile(target);
    // This key has the full length, so its mode alone gets it refused; short.kxk has the right
    // mode but only two bytes.
    writeFile(dir.file("shared.kxk"), randomKeyText(), 0644);
    writeFile(dir.file("short.kxk"), "00:11\n");
    const struct {
        const char* key;
        const char* error;
    } keys[] = {{"nokey.kxk", "key.kxk not found"},
                {"shared.kxk", "key.kxk is readable by group or others"},
                {"short.kxk", "key.kxk is malformed"}};
    for (const auto& k : keys) {
        EXPECT_EQ(kxsCompile(good.c_str(), target.c_str(), dir.file(k.key).c_str()), k.error);
        EXPECT_EQ(readFile(target), earlier) << k.key;
    }
}
