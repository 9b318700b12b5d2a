#pragma once

// What the editor's unit tests need of the engine: a font in the font table,
// since text panels take no text while the table is empty (the engine loads
// the developer font before the editor starts), and a level to edit.

#include <filesystem>
#include <string>

#include "Text.hpp"
#include "editor.hpp"
#include "font_fixtures.hpp"
#include "level_test_support.hpp"
#include "os_test_support.hpp"
#include "script_test_support.hpp"

inline void editorTestFont() {
    if (text.fontCount() > 0) return;
    const std::string file = scripttest::resources() + "editor_test_font.kxf";
    scripttest::writeFile(file, kxffile::encode(fontfixture::font(64, 128)));
    Path path;
    path.setAbsolute(file);
    text.addFont(path);
}

// For the scope: the working folder a scratch one (the editor writes the
// lightmap-size file there) and an empty lightmap-size table not yet read;
// the table, what was read into it and the folder come back afterwards.
class ScratchLightmapSizes {
public:
    ScratchLightmapSizes() : savedWorking(std::filesystem::current_path()), savedSizes(lmSizes) {
        savedLoaded = lmSizesLoaded;
        savedFile = lmSizesFile;
        std::filesystem::current_path(folder.path);
        lmSizes.clear();
        lmSizesLoaded = false;
        lmSizesFile = String();
    }
    ~ScratchLightmapSizes() {
        lmSizes = savedSizes;
        lmSizesLoaded = savedLoaded;
        lmSizesFile = savedFile;
        std::filesystem::current_path(savedWorking);
    }
    ScratchLightmapSizes(const ScratchLightmapSizes&) = delete;
    ScratchLightmapSizes& operator=(const ScratchLightmapSizes&) = delete;

    TempFolder folder;

private:
    std::filesystem::path savedWorking;
    Map<String, IntVector2d> savedSizes;
    bool savedLoaded = false;
    String savedFile;
};

// A fresh level, current while a test edits it with the editor: the Lua
// tables level and editor exist (registered once for the process), and the
// selection, the undo history and the console start empty and are emptied
// again afterwards.
struct EditedLevel : leveltest::CurrentLevel {
    EditedLevel() {
        static const bool registered = [] {
            // Its tables live as long as the process, so the level stays.
            static Level* tables = new Level;
            tables->scriptInit(false);
            return editor.scriptInit();
        }();
        (void)registered;
        level = &scene;  // the registration's level is not the one edited
        reset();
    }
    ~EditedLevel() { reset(); }
    static void reset() {
        editor.clearSelection();
        editor.undoHistory = EditorUndo();
        scripttest::clearConsole();
    }
};
