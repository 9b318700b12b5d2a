#pragma once

// One bitmap font: 128 glyphs (character codes 0 to 127), an alpha atlas that
// holds their images in a grid of 8 columns by 16 rows, and 128 display lists,
// one per code, each drawing its glyph as a textured quad and moving the pen
// on. Fonts are built from ".kxf" files (see readFontFile) and rebuilt lazily
// when their requested file, size or spacing changes. Measuring replays the
// lists' geometry on a pen without drawing. Codes 128 to 255 have no glyph:
// drawing and measuring skip them.

#include <string>
#include <vector>

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"

const int fontGlyphCount = 128;

struct FontGlyph {
    float advance = 0;  // pen advance in atlas pixels before the font's spacing
    float offsetX = 0;  // the image's top-left corner from the pen, y upward
    float offsetY = 0;
    int width = 0;  // image size in atlas pixels
    int height = 0;
    // The image's rectangle in the atlas: sLeft, tTop, sRight, tBottom.
    float texCoords[4] = {0, 0, 0, 0};
};

// The measurer's scratch record in place of the matrix stack and the
// rasteriser: the extent found so far and the pen with its saved positions.
// Being one global record, measuring does not nest.
class FakeRasterize {
public:
    float maxX = 0, maxY = 0, minX = 0, minY = 0;
    bool maxXSet = false, maxYSet = false, minXSet = false, minYSet = false;
    Array<float> stackX, stackY;
    float penX = 0, penY = 0;

    void clearExtent();
    void push();
    void pop();
    // The point (x, y) from the pen joins the extent.
    void addPoint(float x, float y);
};
extern FakeRasterize fr;

// The contents of a ".kxf" file, read and checked: the atlas size, the glyph
// table with offsetY as stored, and the alpha plane (top row first).
struct FontFile {
    int width = 0;
    int height = 0;
    FontGlyph glyphs[fontGlyphCount];
    std::vector<unsigned char> plane;
};

// The largest atlas side a font file may claim.
const int fontAtlasLimit = 8192;

enum class FontFileRead { ok, cannotOpen, incomplete };

// Reads the file at that absolute path. magic gets the first four bytes (fewer
// when the file is shorter); they are not judged here. incomplete: the sides
// are not within 1 to fontAtlasLimit, the file ends before its plane does, or
// a glyph's image does not fit its cell; nothing of the file is then used.
FontFileRead readFontFile(const String& absolutePath, FontFile& file, std::string& magic);

class Font {
public:
    FontGlyph glyphs[fontGlyphCount];
    unsigned int atlasTexture = 0;
    bool hasAtlasTexture = false;
    float tallestGlyph = 0;     // the largest glyph height; times leading, the line height
    unsigned int listBase = 0;  // list listBase + c draws code c
    unsigned int builtSize = 10;
    Path builtFile;
    float builtSpacing = 1.0f;
    int fontType = 0;             // 1 once the bitmap reader has opened a file
    FloatVector2d rescale{1, 1};  // set by the font table for one draw only
    unsigned int size = 10;       // requested; a change forces a full build
    float leading = 1.0f;
    float spacing = 1.0f;
    float listSpacing = 1.0f;    // the spacing the lists' pen advance was made with
    unsigned long revision = 0;  // counts the changes of the glyphs or of the lists' pen advance
    Path file{"fonts/arial.ttf"};
    String name;

    // Reserves the 128 lists and builds the font; the result of make().
    bool init();
    // Brings the built state up to date: a full build when the size or file
    // changed, else the lists alone when the spacing did. False only when a
    // needed full build failed, which leaves the last good build in place.
    bool make();
    bool remakeFont();
    bool remakeFontBitmap();
    bool remakeSpacing();
    // Releases the lists and the atlas.
    void clean();

    // Draws text with its top-left at (x, y, z) in window pixels: origin at the
    // window's top-left corner, y upward. Each line draws its glyphs as their
    // lists would (laid out by a TextLayout), lines tallestGlyph x leading x
    // rescale.y apart.
    void print(float x, float y, float z, String text);
    // The drawing state of print set, and put back; between them a TextLayout
    // of this font draws its lines (startPrinting gives the window's size).
    FloatVector2d startPrinting();
    void endPrinting();
    // The ink's size, blank lines at both ends trimmed.
    FloatVector2d getSize(String text);
    // How far the ink reaches right of and below the drawing point.
    FloatVector2d getDisplacement(String text);
    // Lines times the line height by the widest line: stable for layout.
    FloatVector2d getSizeSmart(String text);
    FloatVector2d getSizeBase(String text, bool displacement);

    // One line's distance to the next, unscaled.
    float lineHeight() const { return tallestGlyph * leading; }

private:
    void compileLists();
};

// The lines of a text as drawing and measuring see them: cut at newlines, the
// bytes that have no glyph dropped, each tab widened to the next multiple of
// four columns.
std::vector<std::string> fontTextLines(const String& text);
