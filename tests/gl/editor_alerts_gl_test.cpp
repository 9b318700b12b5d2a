// What the editor's feed, confirmation box and file-open list look like in the
// real frame, and clicks on them through the overlay's picking.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorAlerts.hpp"
#include "MacOs.hpp"
#include "editor_harness.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

namespace {

using overlaygl::Rgb;

bool reddish(Rgb p) { return p.r > 150 && p.g < 90 && p.b < 90; }
bool whitish(Rgb p) { return p.r > 180 && p.g > 180 && p.b > 180; }
bool near(Rgb p, Rgb q) { return std::abs(p.r - q.r) <= 6 && std::abs(p.g - q.g) <= 6 && std::abs(p.b - q.b) <= 6; }

// Closes what the tests open and empties the feed.
void closeAll() {
    cancelCallback();
    openCancelCallback();
    editorFeed.messages.clear();
    editorFeed.types.clear();
}

TEST(EditorAlertsGl, TheFeedShowsItsRedLineInTheBottomRightCornerAfterAResize) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    closeAll();
    editor.editorError("something went wrong");
    for (const auto& size : {std::pair<int, int>{800, 600}, {640, 400}}) {
        h.resize(size.first, size.second);
        const EditorHarness::Shot shot = h.shot();
        const int right = size.first - 60, top = 80 - size.second;
        // The right-aligned line ends at x = W - 60, its top 30 pixels above the bottom bar; the
        // view's right half holds nothing else red (the bars' icons have some).
        EXPECT_GT(shot.count(right - 250, top, right + 1, top - 20, reddish), 30) << size.first;
        EXPECT_EQ(shot.count(right + 4, top, size.first - 51, top - 20, reddish), 0) << size.first;
        EXPECT_EQ(shot.count(size.first / 2, -51, size.first - 51, top + 4, reddish), 0) << size.first;
    }
    closeAll();
}

TEST(EditorAlertsGl, TheConfirmationBoxDarkensTheWindowAndShowsItsButtons) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    closeAll();
    h.scene.fog.color = FloatVector3d(1, 1, 1);  // a white background shows the darkening
    const Rgb before = h.shot().at(700, -500);
    ASSERT_TRUE(whitish(before));

    editor.yesnocancel("Save level?", nullptr, nullptr);
    EditorHarness::Shot shot = h.shot();
    EXPECT_TRUE(near(shot.at(700, -500), Rgb{128, 128, 128})) << shot.at(700, -500).r;
    EXPECT_TRUE(near(shot.at(390, -190), Rgb{64, 64, 128})) << "the blue box";
    // The question and the three words, white on the box.
    EXPECT_GT(shot.count(120, -120, 390, -140, whitish), 10) << "question";
    EXPECT_GT(shot.count(300, -150, 340, -168, whitish), 5) << "Yes";
    EXPECT_GT(shot.count(350, -150, 390, -168, whitish), 5) << "No";
    EXPECT_GT(shot.count(110, -150, 170, -168, whitish), 5) << "Cancel";

    // Yes and Cancel only, then all three again.
    editor.yescancel("Really build?", nullptr);
    shot = h.shot();
    EXPECT_EQ(shot.count(350, -150, 390, -168, whitish), 0) << "No while hidden";
    editor.yesnocancel("Save level?", nullptr, nullptr);
    shot = h.shot();
    EXPECT_GT(shot.count(350, -150, 390, -168, whitish), 5) << "No again";
    closeAll();
}

std::vector<std::string> opened;
void recordOpened(String path) { opened.push_back(path); }

TEST(EditorAlertsGl, FileOpenListLinesAreClickedThroughThePicking) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    closeAll();
    TempFolder root;
    std::filesystem::create_directories(root / "pictures");
    for (const char* name : {"a.bmp", "b.txt", "c.tga", "d.jpg"}) writeFile(root / "pictures/" + name, "x");
    MacSystem* system = os();
    const String savedBase = system->resourceBase;
    system->resourceBase = root / "";
    opened.clear();

    editor.openfile("pictures/", "textures", recordOpened);
    h.frame();  // the lines are drawn once, so the picking knows their boxes
    // Line k lies at y = -150 - leading x (the entry's index): a.bmp 0, c.tga 2, d.jpg 3.
    const float leading = static_cast<float>(text.leading(0));
    const auto lineY = [&](int entry) { return -150 - leading * entry - leading / 2; };
    h.click(305, lineY(2));
    EXPECT_EQ(selectedFile, "pictures/c.tga");
    h.click(305, lineY(3));
    EXPECT_EQ(selectedFile, "pictures/d.jpg");
    auto* second = static_cast<TextPanel*>(openFiles[1].pointer);
    auto* third = static_cast<TextPanel*>(openFiles[2].pointer);
    EXPECT_EQ(second->color, Color(1, 1, 1, 1));
    EXPECT_EQ(third->color, Color(1, 0, 0, 1));
    // Open: the blue button under its word.
    const auto* button = static_cast<Panel*>(openOKB.pointer);
    h.click(button->pos.x + 5, button->pos.y - 5);
    EXPECT_EQ(opened, (std::vector<std::string>{"pictures/d.jpg"}));
    EXPECT_FALSE(third->visible);

    system->resourceBase = savedBase;
    closeAll();
}

}  // namespace
