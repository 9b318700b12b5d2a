#pragma once

// The font table and the engine's 2D text: every loaded bitmap font by index,
// font 0 the developer font, further fonts appended and never removed (so an
// index stays valid for the life of the program), names for the fonts that Lua
// loaded, and drawing and measuring by index. Text is drawn in window pixels:
// origin at the window's top-left corner, y upward, so visible points have y
// from minus the window height to 0; it takes the current GL colour.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "TextFont.hpp"
#include "Types.hpp"
#include "os.h"

class LuaType;

class Text {
public:
    Path defaultFontPath{"developer.kxf"};  // found by init
    LuaType* fontTable = nullptr;           // the Lua table font
    int luaDefaultFont = 0;                 // chosen by text.defaultFont
    SafeArray<Font> fonts;
    Map<String, int> fontNames;  // the names Lua gave; font 0's is not entered

    Text() = default;
    // Releases every font's lists and atlas.
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // Looks for the developer font ("Error: developer.kxf not found!" and the
    // places looked in, through the operating-system layer, when it is
    // nowhere), appends font 0 and
    // builds it; false, with "default font load error" in the text log, when
    // the build fails.
    bool init();
    // The Lua tables font and text; always true.
    static bool scriptInit();

    // Appends a font built from that file; it has no name and no Lua table.
    // Returns its index.
    int addFont(Path file);
    // font[name] for the font at index: leading and spacing, and size for a
    // font that is not a bitmap font, bound to the font's members.
    void uploadFont(int index);
    int getLuaDefaultFont() const { return luaDefaultFont; }
    // The font's line distance as a whole number; -1 means font 0. Outside
    // the table: the console lines of getSize (with an empty text) and 0.
    int leading(int index);

    // Nothing is drawn for an index outside the table; the text ends at its
    // first zero byte.
    void draw2d(int index, float x, float y, String text);
    void draw2d(float x, float y, String text);  // font 0
    // Draws with the font's rescale set to rescale for this one draw.
    void draw2dRescale(int index, float x, float y, float z, String text, FloatVector2d rescale);

    // An index outside the table writes three console lines and gives (0, 0),
    // in all three.
    FloatVector2d getSize(int index, String text);
    FloatVector2d getDisplacement(int index, String text);
    FloatVector2d getSizeSmart(int index, String text);

    // The font at index, or null outside the table.
    Font* font(int index);
    int fontCount() const { return static_cast<int>(fonts.size()); }

private:
    // The font at index; null after the console lines of a missing font.
    Font* measured(int index, const String& text);
};

// The font table.
extern Text text;

// A text as drawing passes it on: up to its first zero byte.
String drawnText(const String& s);
