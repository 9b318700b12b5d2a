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

// The tool's exit status; shellSetup runs first in the same shell, and
// errors gets what the tool wrote to standard error.
int runKxfmake(const std::string& shellSetup, const std::string& font, const std::string& out,
               const std::string& errors) {
    const std::string command = "sh -c \"" + shellSetup + " exec '" + std::string(ORRERY_KXFMAKE) + "' '" + font +
                                "' 24 '" + out + "'\" 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A bitmap font of one glyph, as BDF writes it.
const char* const bitmapFont =
    "STARTFONT 2.1\nFONT -misc-tiny-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
    "FONTBOUNDINGBOX 8 8 0 0\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\n"
    "BITMAP\n18\n24\n42\n42\n7E\n42\n42\n00\nENDCHAR\nENDFONT\n";

}  // namespace

TEST(Kxfmake, AFailedRunKeepsTheFontItWasToReplace) {
    TempFolder folder;
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(font));
    const std::string out = folder / "my font.kxf", errors = folder / "errors.txt";
    ASSERT_EQ(runKxfmake("", font, out, errors), 0);
    const std::string made = readAll(out);
    ASSERT_GT(made.size(), 4096u);
    writeFile(folder / "notes.txt", "no font\n");
    writeFile(folder / "tiny.bdf", bitmapFont);

    const struct {
        const char* what;
        std::string setup, font, error;
    } cases[] = {
        {"no font", "", folder / "notes.txt", "kxfmake: cannot read the font " + folder / "notes.txt"},
        {"missing font", "", folder / "missing.ttf", "kxfmake: cannot read the font " + folder / "missing.ttf"},
        {"bitmap font", "", folder / "tiny.bdf",
         "kxfmake: " + folder / "tiny.bdf" +
             " is a bitmap font; an outline font (TrueType, OpenType, Type 1) is needed"},
        // A file may grow to 4 KB only, as on a full disk (the write then fails instead of the signal ending it).
        {"full disk", "trap '' XFSZ; ulimit -f 8;", font, "kxfmake: could not write " + out},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runKxfmake(c.setup, c.font, out, errors), 1) << c.what;
        EXPECT_EQ(readAll(out), made) << c.what;
        EXPECT_EQ(readAll(errors), c.error + "\n") << c.what;  // and nothing more, as a leak report
    }
}
