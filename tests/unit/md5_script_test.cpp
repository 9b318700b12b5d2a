// The Lua functions md5 and md5File.
#include <gtest/gtest.h>

#include "md5_script.hpp"
#include "md5_test_vectors.hpp"
#include "script_test_support.hpp"

using namespace scripttest;

namespace {

void registerMd5() {
    // The static local runs the registration once per process, at the first test that needs it;
    // later calls see the stored result.
    static bool done = md5ScriptInit();
    EXPECT_TRUE(done);
}

}  // namespace

TEST(Md5Script, Rfc1321SuiteThroughLua) {
    registerMd5();
    for (const Md5Vector& c : rfc1321Suite) EXPECT_EQ(eval("md5('" + std::string(c.text) + "')"), c.digest) << c.text;
    // Arguments arrive up to their first zero byte.
    EXPECT_EQ(eval("md5('a\\0b')"), "0cc175b9c0f1b6a831c399e269772661");
}

TEST(Md5Script, FileDigestMatchesTextDigest) {
    registerMd5();
    const std::string text = "some file contents\nwith two lines\n";
    writeFile(resources() + "md5_script_test.txt", text);
    writeFile(resources() + "md5_script_empty.txt", "");
    // The text holds line breaks, which a plain quoted Lua string cannot contain, hence luaQuote.
    // The file is named relative to resources().
    EXPECT_EQ(eval("md5File('md5_script_test.txt')"), eval("md5(" + luaQuote(text) + ")"));
    EXPECT_EQ(eval("md5File('md5_script_empty.txt')"), "d41d8cd98f00b204e9800998ecf8427e");

    // Larger than one read, to cover the piecewise digest.
    std::string big;
    for (int i = 0; i < 50000; ++i) big += static_cast<char>('a' + i % 26);
    writeFile(resources() + "md5_script_big.txt", big);
    EXPECT_EQ(eval("md5File('md5_script_big.txt')"), eval("md5(" + luaQuote(big) + ")"));

    for (const char* name : {"md5_script_test.txt", "md5_script_empty.txt", "md5_script_big.txt"})
        std::remove((resources() + name).c_str());
}

TEST(Md5Script, MissingFilesAndFoldersAreNotFound) {
    registerMd5();
    // Clearing first keeps a message from an earlier call from satisfying the check.
    clearConsole();
    EXPECT_EQ(eval("md5File('nope')"), "nil");
    EXPECT_EQ(lastMessage(), "Error, file 'nope' not found");

    // The name exists this time but is a folder, and must give the same result as a missing file.
    std::filesystem::create_directory(resources() + "md5_script_folder");
    clearConsole();
    EXPECT_EQ(eval("md5File('md5_script_folder')"), "nil");
    EXPECT_EQ(lastMessage(), "Error, file 'md5_script_folder' not found");
    std::filesystem::remove(resources() + "md5_script_folder");
}

TEST(Md5Script, MisuseMessages) {
    registerMd5();
    struct Case {
        const char* call;
        const char* message;
    };
    // A wrong number of arguments and a wrong type have different messages. Numbers are refused
    // too, although Lua often converts them to strings by itself.
    const Case cases[] = {
        {"md5()", "Error, incorrect arguments"},
        {"md5('a', 'b')", "Error, incorrect arguments"},
        {"md5(5)", "Error, incorrect arguments, bad type"},
        {"md5({})", "Error, incorrect arguments, bad type"},
        {"md5(true)", "Error, incorrect arguments, bad type"},
        {"md5File()", "Error, incorrect arguments"},
        {"md5File(1)", "Error, incorrect arguments, bad type"},
    };
    for (const Case& c : cases) {
        clearConsole();
        EXPECT_EQ(eval(c.call), "nil") << c.call;
        EXPECT_EQ(lastMessage(), c.message) << c.call;
    }
}
