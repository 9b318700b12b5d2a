#pragma once

// Stand-ins for the text services that the engine shell and the script
// console call, with their final names and the least behaviour: font 0 is
// GLUT's 8 x 13 bitmap font, drawn in overlay coordinates and measured by its
// fixed cell. The text component replaces this file pair.

#include "HelperLibString.hpp"
#include "Types.hpp"

class Text {
public:
    // Adds font 0, the developer font; false (text log "default font load
    // error") when it cannot be drawn, that is before GLUT is initialised.
    bool init();
    // Registers the Lua tables text and font; always true.
    static bool scriptInit();

    // Draws with font 0 at (x, y) in overlay coordinates: x from 0 at the left
    // edge to the window width, y from 0 at the top down to minus the height.
    // The text's top is at y; a line feed starts a new line further down. The
    // colour is the current OpenGL colour. Nothing happens without a font.
    void draw2d(float x, float y, String s);
    // The size of the text in that font (x width, y height). An index outside
    // the table writes three console lines and gives (0, 0).
    FloatVector2d getSize(int font, String s);

    int fontCount() const { return fonts; }

private:
    int fonts = 0;
    bool drawable = false;
};

// The font table.
extern Text text;

// The four screen-space element kinds of a level, as far as the level makes,
// names, lists and destroys them; their state, drawing and methods come with
// the panel components.
class Panel {
public:
    String name;
};

class TextPanel {
public:
    String name;
};

class Thumbnails {
public:
    String name;
};

class VideoPanel {
public:
    String name;
};
