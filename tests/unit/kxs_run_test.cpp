// The script host runs what the .kxs compiler writes, signed or not: the signature slot is
// never read when loading.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <random>

#include "kxs.hpp"
#include "rsa.hpp"
#include "script_test_support.hpp"

using namespace scripttest;

TEST(KxsRun, HostRunsCompiledAndSignedScripts) {
    std::string base = resources();
    writeFile(base + "kxs_run_source.lua", "kxsRunAnswer = 'ran ' .. (6 * 7)\n");

    ASSERT_EQ(kxsCompile((base + "kxs_run_source.lua").c_str(), (base + "kxs_run_plain.kxs").c_str()), "");
    EXPECT_TRUE(host()->runFile(Path("kxs_run_plain.kxs")));
    EXPECT_EQ(eval("kxsRunAnswer"), "ran 42");

    // A throwaway key the test makes: an odd 512-bit modulus and a random exponent.
    std::mt19937 random{std::random_device{}()};
    std::string key;
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < 64; ++i)
            key += dechex(uint8_t(random() | (i == 0 || (line == 0 && i == 63) ? 0x81 : 0))) + ":";
        key += "\n";
    }
    std::string keyFile = base + "kxs_run_key.kxk";
    writeFile(keyFile, key);
    chmod(keyFile.c_str(), 0600);

    host()->run("kxsRunAnswer = nil");
    ASSERT_EQ(kxsCompile((base + "kxs_run_source.lua").c_str(), (base + "kxs_run_signed.kxs").c_str(), keyFile.c_str()),
              "");
    std::string signedFile = readFile(base + "kxs_run_signed.kxs");
    EXPECT_NE(signedFile.substr(4, 64), std::string(64, '\0'));
    EXPECT_TRUE(host()->runFile(Path("kxs_run_signed.kxs")));
    EXPECT_EQ(eval("kxsRunAnswer"), "ran 42");
}
