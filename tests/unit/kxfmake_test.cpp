// The font tool as a user runs it: a file that is no font, or a disk too full
// for the new font, ends it with status 1 and leaves the font it was to
// replace as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "os_test_support.hpp"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The tool's exit status; shellSetup runs first in the same shell.
int runKxfmake(const std::string& shellSetup, const std::string& font, const std::string& out) {
    const std::string command = "sh -c \"" + shellSetup + " exec '" + std::string(ORRERY_KXFMAKE) + "' '" + font +
                                "' 24 '" + out + "'\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Kxfmake, AFailedRunKeepsTheFontItWasToReplace) {
    TempFolder folder;
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(font));
    const std::string out = folder / "my font.kxf";
    ASSERT_EQ(runKxfmake("", font, out), 0);
    const std::string made = readAll(out);
    ASSERT_GT(made.size(), 4096u);
    writeFile(folder / "notes.txt", "no font\n");

    const struct {
        const char* what;
        std::string setup, font;
    } cases[] = {
        {"no font", "", folder / "notes.txt"},
        {"missing font", "", folder / "missing.ttf"},
        // A file may grow to 4 KB only, as on a full disk (the write then fails instead of the signal ending it).
        {"full disk", "trap '' XFSZ; ulimit -f 8;", font},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runKxfmake(c.setup, c.font, out), 1) << c.what;
        EXPECT_EQ(readAll(out), made) << c.what;
    }
}
