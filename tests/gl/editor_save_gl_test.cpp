// Saving the edited level with ctrl-s in the real frame: the level goes to its
// own file (relative to the working folder) and the feed says how it went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorAlerts.hpp"
#include "editor_harness.hpp"

namespace {

namespace fs = std::filesystem;

TEST(EditorSaveGl, CtrlSSavesTheLevelAndSaysSo) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    TempFolder folder;
    const fs::path working = fs::current_path();
    fs::current_path(folder.path);
    editor.activeGui = "main";
    struct Case {
        const char* path;
        const char* feed;
    };
    const Case cases[] = {{"saved.kxl", "Level saved successfully!"}, {"missing/saved.kxl", "Level save error"}};
    for (const Case& c : cases) {
        editorFeed.messages.clear();
        editorFeed.types.clear();
        level->path = Path(c.path);
        h.ctrlKey('s');
        EXPECT_EQ(std::vector<std::string>(editorFeed.messages.begin(), editorFeed.messages.end()),
                  std::vector<std::string>{c.feed})
            << c.path;
    }
    EXPECT_TRUE(fs::exists(folder / "saved.kxl"));
    fs::current_path(working);
    level->path = Path();
    editorFeed.messages.clear();
    editorFeed.types.clear();
}

}  // namespace
