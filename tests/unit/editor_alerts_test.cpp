// The editor's message feed, confirmation box and file-open list, stepped by
// hand (Editor::drawAlerts once per frame). What they look like on a window,
// and clicks through the overlay's picking, are tested in tests/gl.

#include "EditorAlerts.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editor_test_support.hpp"
#include "mouseMac.hpp"
#include "os_test_support.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

class EditorAlerts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        editorTestFont();
        editor.initAlerts();
    }
    void SetUp() override {
        saved = conf;
        conf = &settings;
        settings.currentWidth = 800;
        settings.currentHeight = 600;
        savedTime = engineTime.timeScale;
        editorFeed.messages.clear();
        editorFeed.types.clear();
        mouse.lUp = false;
    }
    void TearDown() override {
        conf = saved;
        engineTime.timeScale = savedTime;
        mouse.lUp = false;
        cancelCallback();
        openCancelCallback();
    }

    Conf settings;
    Conf* saved = nullptr;
    float savedTime = 1;
};

// The feed's shown lines after a frame, from the bottom up: text, red or
// white, and the overlay y. Lines faded to nothing count as not shown.
struct Line {
    std::string text;
    bool red;
    float y;
    bool operator==(const Line& o) const { return text == o.text && red == o.red && y == o.y; }
};

void PrintTo(const Line& line, std::ostream* out) {
    *out << line.text << (line.red ? " red" : " white") << " at " << line.y;
}

std::vector<Line> feedLines() {
    std::vector<Line> lines;
    for (size_t i = 0;; ++i) {
        const TextPanel* t = nullptr;
        for (TextPanel* candidate : editorTextpanels)
            if (candidate->name == (i == 0 ? String("editorErrorT") : String("editorErrorT") + static_cast<int>(i)))
                t = candidate;
        if (t == nullptr) break;
        if (!t->visible || !(t->color.a > 0)) continue;
        EXPECT_EQ(t->pos.x, 740.0f) << t->caption;
        lines.push_back({t->caption, t->color.g == 0 && t->color.b == 0 && t->color.r == 1, t->pos.y});
    }
    return lines;
}

// A message shows from the next frame, whatever else is shown: each on its
// own line, the newest lowest (just above the bottom bar), for 100 frames at
// 60 fps (50 at 30), in red for an error and white for a warning.
TEST_F(EditorAlerts, FeedShowsEveryMessageAtOnceForOneHundredFramesAtSixty) {
    const float step = static_cast<float>(text.leading(0));
    for (const float time : {1.0f, 2.0f}) {
        engineTime.timeScale = time;
        const int frames = static_cast<int>(100 / time);
        const size_t lines = console()->messages.size();
        editor.editorError("first");
        editor.editorError("second");
        editor.editorWarning("careful");
        ASSERT_EQ(console()->messages.size(), lines + 3);
        EXPECT_EQ(console()->messages[lines].text, "Editor Error: first");
        EXPECT_EQ(console()->messages[lines + 2].text, "Editor Warning: careful");

        const std::vector<Line> three = {
            {"careful", false, -520}, {"second", true, -520 + step}, {"first", true, -520 + 2 * step}};
        for (int frame = 0; frame < frames / 2; ++frame) {
            editor.drawAlerts();
            ASSERT_EQ(feedLines(), three) << "frame " << frame << " at time " << time;
        }
        // Halfway through, a refusal comes: it shows at once, below the others.
        editor.editorError("refused");
        std::vector<Line> four = {{"refused", true, -520}};
        for (const Line& above : three) four.push_back({above.text, above.red, above.y + step});
        for (int frame = frames / 2; frame < frames; ++frame) {
            editor.drawAlerts();
            ASSERT_EQ(feedLines(), four) << "frame " << frame << " at time " << time;
        }
        // The first three go together; the refusal stays its own 100 frames.
        for (int frame = 0; frame < frames / 2; ++frame) {
            editor.drawAlerts();
            ASSERT_EQ(feedLines(), std::vector<Line>({{"refused", true, -520}})) << frame << " at time " << time;
        }
        editor.drawAlerts();
        EXPECT_TRUE(feedLines().empty());
        EXPECT_TRUE(editorFeed.messages.empty());
        editor.drawAlerts();
        EXPECT_FALSE(textAt(editorFeed.lowest)->visible);
    }
}

// No line goes over the top bar: the messages that do not fit wait for a
// line, and then show their whole time.
TEST_F(EditorAlerts, FeedWaitsForRoomBetweenTheBars) {
    engineTime.timeScale = 1;
    const int step = text.leading(0);
    settings.currentHeight = static_cast<int>(2 * barDepth) + 30 + 2 * step;  // room for two lines
    for (const char* message : {"one", "two", "three"}) editor.editorError(message);
    const float bottom = barDepth + 30 - static_cast<float>(settings.currentHeight);
    for (int frame = 0; frame < 100; ++frame) {
        editor.drawAlerts();
        ASSERT_EQ(feedLines(), std::vector<Line>({{"two", true, bottom}, {"one", true, bottom + step}})) << frame;
    }
    editor.drawAlerts();  // the frame the two go in
    EXPECT_TRUE(feedLines().empty());
    for (int frame = 0; frame < 100; ++frame) {
        editor.drawAlerts();
        ASSERT_EQ(feedLines(), std::vector<Line>({{"three", true, bottom}})) << frame;
    }
    editor.drawAlerts();
    EXPECT_TRUE(editorFeed.messages.empty());
}

TEST_F(EditorAlerts, FeedFollowsTheWindowsBottomRightCorner) {
    editor.editorWarning("moving");
    editor.drawAlerts();
    settings.currentWidth = 1024;
    settings.currentHeight = 768;
    editor.drawAlerts();
    EXPECT_EQ(textAt(editorFeed.lowest)->pos.x, 964.0f);
    EXPECT_EQ(textAt(editorFeed.lowest)->pos.y, -688.0f);  // 30 pixels above the bottom bar
}

int yesRuns = 0;
int noRuns = 0;
void countYes() { ++yesRuns; }
void countNo() { ++noRuns; }
void askAgain() { editor.yescancel("Again?", countYes); }

std::vector<bool> confirmationShown() {
    std::vector<bool> shown;
    for (const ObjectAddress* e : {&alertsFade, &alertBkg}) shown.push_back(panelAt(*e)->visible);
    for (const ObjectAddress* e : {&alertText, &alertYes, &alertNo, &alertCancel}) shown.push_back(textAt(*e)->visible);
    return shown;
}

TEST_F(EditorAlerts, ConfirmationShowsItsButtonsAndRunsTheChosenAction) {
    const std::vector<bool> all(6, true), none(6, false), withoutNo = {true, true, true, true, false, true};
    yesRuns = noRuns = 0;

    editor.yescancel("Really build?", countYes);
    EXPECT_EQ(confirmationShown(), withoutNo);
    EXPECT_EQ(textAt(alertText)->caption, "Really build?");
    editor.yesnocancel("Save level?", countYes, countNo);
    EXPECT_EQ(confirmationShown(), all);

    noCallback();
    EXPECT_EQ(confirmationShown(), none);
    EXPECT_EQ(noRuns, 1);
    EXPECT_EQ(yesRuns, 0);

    // Yes and Cancel only: No keeps the earlier action.
    editor.yescancel("Quit?", countYes);
    yesCallback();
    EXPECT_EQ(yesRuns, 1);
    EXPECT_EQ(nocallback, &countNo);
    EXPECT_EQ(confirmationShown(), none);

    editor.yesnocancel("Cancel me", countYes, countNo);
    cancelCallback();
    EXPECT_EQ(confirmationShown(), none);
    EXPECT_EQ(yesRuns + noRuns, 2);

    // An answer that asks again leaves the new question shown.
    editor.yesnocancel("First?", askAgain, countNo);
    yesCallback();
    EXPECT_EQ(confirmationShown(), withoutNo);
    EXPECT_EQ(textAt(alertText)->caption, "Again?");
    yesCallback();
    EXPECT_EQ(yesRuns, 2);
}

std::vector<std::string> opened;
void recordOpened(String path) { opened.push_back(path); }

// The file-open list's lines that show, in order.
std::vector<std::string> shownLines() {
    std::vector<std::string> lines;
    for (const ObjectAddress& address : openFiles)
        if (textAt(address)->visible) lines.push_back(textAt(address)->caption);
    return lines;
}

class EditorOpenList : public EditorAlerts {
protected:
    void SetUp() override {
        EditorAlerts::SetUp();
        system = os();
        savedBase = system->resourceBase;
        savedKnown = system->resourceBaseKnown;
        system->resourceBase = std::string(root / "");
        system->resourceBaseKnown = true;
        opened.clear();
    }
    void TearDown() override {
        system->resourceBase = savedBase;
        system->resourceBaseKnown = savedKnown;
        EditorAlerts::TearDown();
    }
    void files(const std::string& folder, std::initializer_list<const char*> names) {
        std::filesystem::create_directories(root / folder);
        for (const char* name : names) writeFile(root / folder + "/" + name, "x");
    }
    // A release of the left button over a line, as the overlay's picking leaves it.
    void clickLine(size_t index) {
        for (const ObjectAddress& address : openFiles) textAt(address)->mouseover = false;
        textAt(openFiles[index])->mouseover = true;
        mouse.lUp = true;
        editor.drawAlerts();
        mouse.lUp = false;
        textAt(openFiles[index])->mouseover = false;
    }

    TempFolder root;
    MacSystem* system = nullptr;
    String savedBase;
    bool savedKnown = false;
};

TEST_F(EditorOpenList, ListsTheImageFilesByTheirExactExtension) {
    files("pictures", {"a.bmp", "b.BMP", "c.txt", "d.tga", "e.jpg", "f.Tga", "g.jpeg", "h.bmp.txt"});
    editor.openfile("pictures/", "textures", recordOpened);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"a.bmp", "d.tga", "e.jpg"}));
    EXPECT_TRUE(textAt(openTitle)->visible);
    EXPECT_TRUE(panelAt(openOKB)->visible);
    EXPECT_EQ(textAt(openDir)->caption, "pictures/");
    openCancelCallback();
    EXPECT_TRUE(shownLines().empty());
    EXPECT_FALSE(textAt(openTitle)->visible);
    EXPECT_FALSE(panelAt(alertsFade)->visible);
    EXPECT_TRUE(opened.empty());

    // Another kind, or a folder that is not there: an empty list.
    editor.openfile("pictures/", "sounds", recordOpened);
    EXPECT_TRUE(shownLines().empty());
    editor.openfile("nowhere/", "textures", recordOpened);
    EXPECT_TRUE(shownLines().empty());
    EXPECT_TRUE(textAt(openTitle)->visible);
}

TEST_F(EditorOpenList, TheClickedLineTurnsRedAndOpenPassesItsPath) {
    files("many", {"1.bmp", "2.bmp", "3.bmp", "4.bmp"});
    files("few", {"x.tga"});
    editor.openfile("many/", "textures", recordOpened);
    ASSERT_EQ(shownLines().size(), 4u);
    clickLine(1);
    clickLine(2);
    EXPECT_EQ(textAt(openFiles[1])->color, Color(1, 1, 1, 1));
    EXPECT_EQ(textAt(openFiles[2])->color, Color(1, 0, 0, 1));
    EXPECT_EQ(selectedFile, "many/3.bmp");
    openOpen();
    EXPECT_EQ(opened, (std::vector<std::string>{"many/3.bmp"}));
    EXPECT_TRUE(shownLines().empty());

    // A shorter listing, after a close or while the longer one is open, shows only its own lines.
    editor.openfile("many/", "textures", recordOpened);
    editor.openfile("few/", "textures", recordOpened);
    EXPECT_EQ(shownLines(), (std::vector<std::string>{"x.tga"}));
    // No click since: Open passes the earlier choice.
    openOpen();
    EXPECT_EQ(opened.back(), "many/3.bmp");
}

}  // namespace
