// The font table: where the developer font is looked for, the reports of a
// missing font, and the Lua tables font and text. No window: the fonts' GL
// calls reach no context, while their files are read and measured as usual.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Text.hpp"
#include "font_fixtures.hpp"
#include "script_test_support.hpp"

using namespace scripttest;

namespace {

// The resource folder as another one for the scope.
class ResourceFolderAs {
public:
    // The order matters: kept takes the old folder first, then resources() runs, and the new
    // folder is set last so that it holds for the scope.
    explicit ResourceFolderAs(const std::string& folder) : kept(os()->resourceBase) {
        resources();
        os()->resourceBase = folder;
    }
    // Runs on an early return from a failed ASSERT too, so later tests find the folder they
    // expect.
    ~ResourceFolderAs() { os()->resourceBase = kept; }

private:
    String kept;
};

// Creates the parent folders first, since the tools folders of a fresh scratch tree do not exist
// yet.
void writeFont(const std::string& path, const kxffile::Font& font) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFile(path, kxffile::encode(font));
}

// The console lines in order, oldest first, so that a whole report can be compared at once.
std::vector<std::string> consoleTexts() {
    std::vector<std::string> texts;
    for (const ConsoleMessage& m : console()->messages) texts.push_back(m.text);
    return texts;
}

// Each round builds a fresh tree with the font in some of three places and checks which one init()
// picks. Taking one place away per case proves the order: near tools folder, far tools folder,
// resource folder.
TEST(FontTable, DeveloperFontLookupOrder) {
    const kxffile::Font font = fontfixture::font(64, 128);
    struct Case {
        bool nearTools, farTools, resource;
        const char* found;  // null: none
    };
    const Case cases[] = {
        {true, true, true, "../tools/developer.kxf"},
        {false, true, true, "../../tools/developer.kxf"},
        {false, false, true, "developer.kxf"},
        {false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const std::string root = scratchFolder("orrery-font-lookup");
        // With the game in root/base/game/, "../tools" is root/base/tools and "../../tools" is
        // root/tools.
        const std::string game = root + "/base/game/";
        // Needed even when no font goes into it: a path through game/../ resolves only if game
        // exists.
        std::filesystem::create_directories(game);
        if (c.nearTools) writeFont(root + "/base/tools/developer.kxf", font);
        if (c.farTools) writeFont(root + "/tools/developer.kxf", font);
        if (c.resource) writeFont(game + "developer.kxf", font);
        ResourceFolderAs folder(game);
        // The channel logs keep growing over the rounds, so only what follows these lengths
        // belongs to this one.
        const size_t mainBefore = channelLog("main").size();
        const size_t textBefore = channelLog("text").size();

        Text table;
        EXPECT_EQ(table.init(), c.found != nullptr);
        const std::string mainLines = channelLog("main").substr(mainBefore);
        const std::string textLines = channelLog("text").substr(textBefore);
        if (c.found) {
            EXPECT_EQ(table.defaultFontPath.getRelative(), c.found);
            // A 64 x 128 atlas has cells 8 pixels high, and the glyph heights are 1 + c % 7, so
            // the tallest is 7. This shows the file was really read, not just found.
            EXPECT_EQ(table.fonts[0]->tallestGlyph, fontfixture::tallest(font));
            EXPECT_EQ(mainLines.find("not found"), std::string::npos);
        } else {
            // The report lists the places in the order they are tried, each with the resource
            // folder in front.
            EXPECT_NE(mainLines.find("ERROR:Error: developer.kxf not found! Looked for in " + game +
                                     "../tools/developer.kxf, " + game + "../../tools/developer.kxf, " + game +
                                     "developer.kxf"),
                      std::string::npos)
                << mainLines;
            EXPECT_NE(textLines.find("doesn't exist"), std::string::npos);
            EXPECT_NE(textLines.find("default font load error"), std::string::npos);
        }
        // A failed lookup still leaves one font named developer at index 0; its fontType of 0
        // instead of 1 tells it from a loaded bitmap font.
        ASSERT_EQ(table.fontCount(), 1);
        EXPECT_EQ(table.fonts[0]->name, "developer");
        EXPECT_EQ(table.fonts[0]->fontType, c.found ? 1 : 0);
    }
}

TEST(FontTable, MissingFontIndexReports) {
    // init() is not called, so the table has no fonts and index 0 is as much out of range as -1.
    Text table;
    clearConsole();
    for (int index : {0, -1}) {
        // The three measurers share one signature and must give the same three-line report and a
        // zero size.
        for (auto measure : {&Text::getSize, &Text::getDisplacement, &Text::getSizeSmart}) {
            clearConsole();
            const FloatVector2d size = (table.*measure)(index, "hello");
            EXPECT_EQ(size.x, 0);
            EXPECT_EQ(size.y, 0);
            const std::vector<std::string> expected = {"ERROR: trying to get size of a font that doesn't exist",
                                                       "FontID: " + std::to_string(index), "Text: hello"};
            EXPECT_EQ(consoleTexts(), expected);
        }
    }
    clearConsole();
    // Asking for the leading reports three lines as well and falls back to 0.
    EXPECT_EQ(table.leading(-1), 0);
    EXPECT_EQ(consoleTexts().size(), 3u);
    // Drawing with no font does nothing at all.
    clearConsole();
    table.draw2d(0, 0, "x");
    table.draw2dRescale(3, 0, 0, 0, "x", FloatVector2d(2, 2));
    EXPECT_TRUE(console()->messages.empty());
}

// Works on the global text table, which keeps its fonts from test to test. The tests therefore
// count from the number of fonts they find, or look an index up by name, instead of assuming fixed
// indices.
class FontScript : public ::testing::Test {
protected:
    void SetUp() override {
        host();
        // The script tables have to be there before a test calls text.loadFont.
        ASSERT_TRUE(Text::scriptInit());
        std::filesystem::create_directories(resources() + "fonts");
        writeFile(resources() + "fonts/small.kxf", kxffile::encode(fontfixture::font(64, 128)));
        writeFile(resources() + "fonts/wide.kxf", kxffile::encode(fontfixture::font(128, 128)));
        clearConsole();
    }
};

TEST_F(FontScript, LoadFontPublishesAndNamesTheLatest) {
    const int before = text.fontCount();
    ASSERT_TRUE(host()->run("text.loadFont('ui', 'fonts/small.kxf')"));
    ASSERT_TRUE(host()->run("text.loadFont('ui', 'fonts/wide.kxf')"));
    // Loading a second font under the same name adds to the list instead of replacing: the first
    // stays at index before, and the name moves on to before + 1.
    ASSERT_EQ(text.fontCount(), before + 2);
    EXPECT_EQ(text.fontNames["ui"], before + 1);
    EXPECT_EQ(text.fonts[static_cast<size_t>(before)]->name, "ui");
    // A bitmap font publishes leading and spacing, bound to the font.
    EXPECT_EQ(eval("font.ui.size"), "nil");
    // The script's font.ui also belongs to the newer font, so the values arrive at index before +
    // 1.
    ASSERT_TRUE(host()->run("font.ui.leading = 1.5; font.ui.spacing = 2"));
    EXPECT_EQ(text.fonts[static_cast<size_t>(before + 1)]->leading, 1.5f);
    EXPECT_EQ(text.fonts[static_cast<size_t>(before + 1)]->spacing, 2.0f);
    // A font whose file is missing is no bitmap font: it also publishes size.
    ASSERT_TRUE(host()->run("text.loadFont('gone', 'fonts/gone.kxf')"));
    // The entry is published although the file is missing, and measuring with it gives 0 rather
    // than an error.
    EXPECT_EQ(eval("font.gone.size"), "10");
    EXPECT_EQ(eval("text.getSize('gone', 'abc').x"), "0");
}

TEST_F(FontScript, MeasurersByName) {
    ASSERT_TRUE(host()->run("text.loadFont('measured', 'fonts/small.kxf')"));
    const int index = text.fontNames["measured"];
    const FloatVector2d size = text.getSize(index, "AB\nC");
    const FloatVector2d smart = text.getSizeSmart(index, "AB\nC");
    const FloatVector2d displacement = text.getDisplacement(index, "AB\nC");
    EXPECT_GT(size.x, 0);
    // The expected number goes through Lua as well: to_string gives text like 7.000000, and eval
    // brings both sides to the same number format. The doubled backslash leaves the line break for
    // Lua to make.
    EXPECT_EQ(eval("text.getSize('measured', 'AB\\nC').x"), eval(std::to_string(size.x)));
    EXPECT_EQ(eval("text.getSize('measured', 'AB\\nC').y"), eval(std::to_string(size.y)));
    EXPECT_EQ(eval("text.getSizeSmart('measured', 'AB\\nC').y"), eval(std::to_string(smart.y)));
    EXPECT_EQ(eval("text.getDisplacement('measured', 'AB\\nC').x"), eval(std::to_string(displacement.x)));
    // A number is taken in its string form.
    EXPECT_EQ(eval("text.getSize('measured', 12).x"), eval(std::to_string(text.getSize(index, "12").x)));

    for (const char* call : {"getSize", "getDisplacement", "getSizeSmart"}) {
        clearConsole();
        // select('#', ...) counts the results, so "0" means nothing at all is returned, which is
        // different from a nil. The message says getSize whichever of the three was called.
        EXPECT_EQ(eval(std::string("select('#', text.") + call + "('nope', 'x'))"), "0") << call;
        EXPECT_EQ(consoleTexts(), std::vector<std::string>{"getSize error: font 'nope' not found."}) << call;
    }
    // Asking for an unknown name must not add it to the map, or the next call would find it.
    EXPECT_EQ(text.fontNames.count("nope"), 0u);

    // A missing or non-string argument is Lua's own argument error.
    clearConsole();
    EXPECT_FALSE(host()->run("text.getSize('measured')"));
    EXPECT_NE(lastMessage().find("bad argument #2 to 'getSize'"), std::string::npos) << lastMessage();
    EXPECT_FALSE(host()->run("text.loadFont({}, 'fonts/small.kxf')"));
    EXPECT_NE(lastMessage().find("bad argument #1 to 'loadFont'"), std::string::npos) << lastMessage();
}

// Unlike the measurers, defaultFont enters a name it does not know, with index 0.
TEST_F(FontScript, DefaultFontOfAnUnknownNameIsFontZero) {
    ASSERT_TRUE(host()->run("text.loadFont('chosen', 'fonts/small.kxf')"));
    ASSERT_TRUE(host()->run("text.defaultFont('chosen')"));
    EXPECT_EQ(text.getLuaDefaultFont(), text.fontNames["chosen"]);
    ASSERT_TRUE(host()->run("text.defaultFont('never loaded')"));
    EXPECT_EQ(text.getLuaDefaultFont(), 0);
    // The name now stands for font 0: measuring by it reports nothing missing.
    clearConsole();
    // A table comes back, where an unknown name would have given no result and a console line.
    EXPECT_EQ(eval("type(text.getSize('never loaded', 'x'))"), "table");
    EXPECT_TRUE(console()->messages.empty());
    EXPECT_EQ(text.fontNames["never loaded"], 0);
}

}  // namespace
