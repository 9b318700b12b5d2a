#pragma once

// What the editor's unit tests need of the engine: a font in the font table,
// since text panels take no text while the table is empty (the engine loads
// the developer font before the editor starts).

#include <string>

#include "Text.hpp"
#include "font_fixtures.hpp"
#include "script_test_support.hpp"

inline void editorTestFont() {
    if (text.fontCount() > 0) return;
    const std::string file = scripttest::resources() + "editor_test_font.kxf";
    scripttest::writeFile(file, kxffile::encode(fontfixture::font(64, 128)));
    Path path;
    path.setAbsolute(file);
    text.addFont(path);
}
