/*
 * Loads bitmap fonts from disk, turns their glyphs into OpenGL display lists over one alpha
 * texture, and draws or measures text with them. init comes first and needs a current GL context,
 * because it reserves the list names. Printing and measuring then call make, which rebuilds after
 * a change of size or file and merely recompiles the lists after a change of spacing. Measuring
 * draws nothing: it walks a simulated pen, the shared fr, over the glyph metrics.
 */
#include "TextFont.hpp"

#include "MacOs.hpp"
#include "gl.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "LittleEndian.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "overlayProjection.hpp"
#include "screenLayout.hpp"
#include "textLayout.hpp"

FakeRasterize fr;

namespace {

// The file's layout: magic, a header nobody reads, the atlas sides, 128 glyph
// records of ten 4-byte fields, then the plane.
const std::streamoff sidesAt = 260;
const std::streamoff glyphsAt = 268;
// The plane follows the last glyph record directly: 268 + 128 * 40 = 5388.
const std::streamoff planeAt = 5388;
const int glyphRecordSize = 40;
const int gridColumns = 8;
const int gridRows = 16;

// A bitmap font names its file with this extension.
const char* const bitmapExtension = "kxf";

// A length in pixels truncated toward zero, as the pen and the lines are
// placed at whole pixels.
float whole(float v) { return std::trunc(v); }

void trimEnd(std::vector<std::string>& lines) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

void trimStart(std::vector<std::string>& lines) {
    size_t first = 0;
    while (first < lines.size() && lines[first].empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

int windowWidth() { return conf ? conf->currentWidth : Conf().currentWidth; }
int windowHeight() { return conf ? conf->currentHeight : Conf().currentHeight; }

}  // namespace

// The flags make the first point set the bounds; without them a text whose top lies at -5 would
// report a maxY of 0. Pen and stack are left alone.
void FakeRasterize::clearExtent() {
    maxX = maxY = minX = minY = 0;
    maxXSet = maxYSet = minXSet = minYSet = false;
}

void FakeRasterize::push() {
    stackX.pushBack(penX);
    stackY.pushBack(penY);
}

void FakeRasterize::pop() {
    if (stackX.empty() || stackY.empty()) return;
    penX = stackX.back();
    penY = stackY.back();
    stackX.pop_back();
    stackY.pop_back();
}

// The point is relative to the pen: with the pen at (10, -5), the point (3, -7) counts as (13,
// -12).
void FakeRasterize::addPoint(float x, float y) {
    x += penX;
    y += penY;
    if (!maxXSet || x > maxX) maxX = x, maxXSet = true;
    if (!maxYSet || y > maxY) maxY = y, maxYSet = true;
    if (!minXSet || x < minX) minX = x, minXSet = true;
    if (!minYSet || y < minY) minY = y, minYSet = true;
}

// Fills file only once the whole content has been read and checked, so a failure leaves the
// caller's FontFile as it was. The magic is handed back even for an incomplete file and is judged
// by the caller, not here.
FontFileRead readFontFile(const String& absolutePath, FontFile& file, std::string& magic) {
    if (isPipe(absolutePath)) return FontFileRead::cannotOpen;
    std::ifstream in(absolutePath.c_str(), std::ios::binary);
    if (!in.is_open()) return FontFileRead::cannotOpen;
    char head[4];
    in.read(head, 4);
    magic.assign(head, static_cast<size_t>(in.gcount()));
    // A file of under four bytes sets the stream's fail bits, which would make the seek below fail
    // too.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (!in || length < planeAt) return FontFileRead::incomplete;

    unsigned char table[planeAt];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(table), planeAt)) return FontFileRead::incomplete;
    const int32_t width = static_cast<int32_t>(uint32At(table + sidesAt));
    const int32_t height = static_cast<int32_t>(uint32At(table + sidesAt + 4));
    if (width < 1 || height < 1 || width > fontAtlasLimit || height > fontAtlasLimit) return FontFileRead::incomplete;
    const std::streamoff planeSize = static_cast<std::streamoff>(width) * height;
    if (length - planeAt < planeSize) return FontFileRead::incomplete;

    const int cellWidth = width / gridColumns;
    const int cellHeight = height / gridRows;
    FontGlyph glyphs[fontGlyphCount];
    for (int c = 0; c < fontGlyphCount; ++c) {
        const unsigned char* record = table + glyphsAt + c * glyphRecordSize;
        FontGlyph& glyph = glyphs[c];
        glyph.advance = float32At(record);
        glyph.offsetX = float32At(record + 8);
        glyph.offsetY = float32At(record + 12);
        glyph.width = static_cast<int32_t>(uint32At(record + 16));
        glyph.height = static_cast<int32_t>(uint32At(record + 20));
        // An image larger than its cell would be cut from its neighbours' ink.
        if (glyph.width < 0 || glyph.width > cellWidth || glyph.height < 0 || glyph.height > cellHeight)
            return FontFileRead::incomplete;
    }
    std::vector<unsigned char> plane(static_cast<size_t>(planeSize));
    // The table read ended at planeAt, so the stream already stands at the plane's first byte.
    // Bytes after the plane are ignored.
    if (!in.read(reinterpret_cast<char*>(plane.data()), planeSize)) return FontFileRead::incomplete;

    file.width = width;
    file.height = height;
    std::copy(glyphs, glyphs + fontGlyphCount, file.glyphs);
    file.plane.swap(plane);
    return FontFileRead::ok;
}

// Gives at least one line, and a final newline adds an empty one. Tabs fill up to the next
// multiple of four: 3 spaces after 5 characters, 4 after 4. Bytes from fontGlyphCount up are
// dropped, so every byte that is kept can index the glyph table.
std::vector<std::string> fontTextLines(const String& text) {
    std::vector<std::string> lines(1);
    for (char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        std::string& line = lines.back();
        if (c == '\n')
            lines.emplace_back();
        else if (c == '\t')
            line.append(4 - line.size() % 4, ' ');
        else if (c < fontGlyphCount)
            line += byte;
    }
    return lines;
}

bool Font::init() {
    glListBase(0);
    logs()[logText].write("[Font::Init] init");
    listBase = glGenLists(fontGlyphCount);
    logs()[logText] << "listBase:" << listBase << endLine;
    return make();
}

// Size and file are recorded only on success, so after a failed build the next print or
// measurement tries again.
bool Font::make() {
    if (size != builtSize || file != builtFile) {
        if (!remakeFont()) return false;
        builtSize = size;
        builtFile = file;
    } else if (!(spacing == builtSpacing)) {
        remakeSpacing();
        builtSpacing = spacing;
    }
    return true;
}

bool Font::remakeFont() {
    const String stem = file.getFilenameNoExtension();
    if (stem.empty()) {
        logs()[logText].write("Error, file " + stem);
        return false;
    }
    if (file.getExtension() == bitmapExtension) return remakeFontBitmap();
    console()->write("ERROR, could not make font '" + file.getRelative() +
                     "' because freetype is not included with this build.");
    return false;
}

bool Font::remakeFontBitmap() {
    logs()[logText].write("[Font::remakeFont] remake " + file.getRelative());
    const String path = file.getAbsolute();
    FontFile contents;
    std::string magic;
    // The file is read in full before the atlas, glyphs or lists are touched, so a failed reload
    // keeps the previous ones. A wrong magic is only logged, and the build goes on.
    const FontFileRead read = readFontFile(path, contents, magic);
    if (read == FontFileRead::cannotOpen) {
        logs()[logText].write("[Font::remakeFont] Error, font " + path + " doesn't exist");
        return false;
    }
    fontType = 1;
    // The four bytes as text end at a zero byte, as a C string would.
    if (magic != "KXF1" || file.getExtension() != bitmapExtension)
        logs()[logMain].write("unknown font format :" + std::string(magic.c_str()));
    if (read != FontFileRead::ok) {
        logs()[logText].write("[Font::remakeFont] Error, font " + path + " is incomplete or damaged");
        return false;
    }

    float tallest = 0;
    for (const FontGlyph& glyph : contents.glyphs) tallest = std::max(tallest, static_cast<float>(glyph.height));
    tallestGlyph = tallest;

    if (hasAtlasTexture) glDeleteTextures(1, &atlasTexture);
    glGenTextures(1, &atlasTexture);
    hasAtlasTexture = true;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // Only level 0 is uploaded, so the default minifying filter, which expects mipmaps, would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The plane's rows are packed without gaps, whatever the width.
    GLint alignment = 4;
    // With an alignment of 4, GL would take a 30-byte row to occupy 32 bytes and skew the image.
    // The former value is put back after the upload.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, contents.width, contents.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 contents.plane.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    const int cellWidth = contents.width / gridColumns;
    const int cellHeight = contents.height / gridRows;
    const float atlasWidth = static_cast<float>(contents.width);
    const float atlasHeight = static_cast<float>(contents.height);
    for (int c = 0; c < fontGlyphCount; ++c) {
        FontGlyph glyph = contents.glyphs[c];
        // Makes the offset relative to the top of the line: with a tallest glyph of 20, an offset
        // of 15 becomes -5.
        glyph.offsetY -= tallestGlyph;
        // Cells run row by row. In a 256 by 256 atlas the cells are 32 by 16 and glyph 65 sits in
        // column 1, row 8, so left is 32, top is 128 and the coordinates start at 0.125 and 0.5.
        // The far edges follow the glyph's own size, not the cell's.
        const int left = (c % gridColumns) * cellWidth;
        const int top = (c / gridColumns) * cellHeight;
        glyph.texCoords[0] = static_cast<float>(left) / atlasWidth;
        glyph.texCoords[1] = static_cast<float>(top) / atlasHeight;
        glyph.texCoords[2] = static_cast<float>(left + glyph.width) / atlasWidth;
        glyph.texCoords[3] = static_cast<float>(top + glyph.height) / atlasHeight;
        glyphs[c] = glyph;
    }
    compileLists();
    ++revision;
    return true;
}

bool Font::remakeSpacing() {
    glListBase(0);
    compileLists();
    ++revision;
    return true;
}

// The glyph's offset sits between push and pop, so it shifts only its own quad. The advance comes
// after the pop and stays in the matrix, so lists called in a row form a line. Because spacing is
// baked in here, changing it means compiling again; glNewList replaces a list of the same name.
void Font::compileLists() {
    listSpacing = spacing;
    // Without reserved lists the names from 1 up belong to others.
    if (listBase == 0) return;
    for (int c = 0; c < fontGlyphCount; ++c) {
        const FontGlyph& g = glyphs[c];
        const float w = static_cast<float>(g.width);
        const float h = static_cast<float>(g.height);
        glNewList(listBase + static_cast<unsigned int>(c), GL_COMPILE);
        glPushMatrix();
        glTranslatef(g.offsetX, g.offsetY, 0);
        glBegin(GL_QUADS);
        glTexCoord2f(g.texCoords[0], g.texCoords[3]);
        glVertex3f(0, -h, 0);
        glTexCoord2f(g.texCoords[0], g.texCoords[1]);
        glVertex3f(0, 0, 0);
        glTexCoord2f(g.texCoords[2], g.texCoords[1]);
        glVertex3f(w, 0, 0);
        glTexCoord2f(g.texCoords[2], g.texCoords[3]);
        glVertex3f(w, -h, 0);
        glEnd();
        glPopMatrix();
        glTranslatef(g.advance * spacing, 0, 0);
        glEndList();
    }
}

// Resetting listBase and the atlas flag means that a second call deletes nothing.
void Font::clean() {
    glListBase(0);
    if (listBase != 0) glDeleteLists(listBase, fontGlyphCount);
    listBase = 0;
    if (hasAtlasTexture) glDeleteTextures(1, &atlasTexture);
    hasAtlasTexture = false;
}

void Font::print(float x, float y, float z, String text) {
    make();
    TextLayout layout;
    layout.add(*this, text);
    const FloatVector2d window = startPrinting();
    const TextClip clip = currentTextClip(window.x, window.y);
    float lineOffset = 0;
    for (size_t line = 0; line < layout.lineCount(); ++line) {
        // Only the final position is truncated, so fractions do not pile up: from y = -100 with
        // steps of 10.5 the lines land at -100, -110, -121 and -131.
        layout.drawLine(line, whole(x), whole(y - lineOffset), z, rescale, clip);
        lineOffset += tallestGlyph * leading * rescale.y;
    }
    float st[2];
    if (layout.lastTexCoord(st)) glTexCoord2f(st[0], st[1]);
    endPrinting();
}

// Each call needs a matching endPrinting, which takes the pushed projection off again.
FloatVector2d Font::startPrinting() {
    const int width = windowWidth();
    const int height = windowHeight();
    overlayViewport();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    pushOverlayProjection(static_cast<float>(width), static_cast<float>(height));

    glListBase(listBase);
    // Only the units the hardware has; asking for more is an OpenGL error.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 9); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        if (unit < 3) glDisable(GL_TEXTURE_CUBE_MAP);
        if (unit > 0) glDisable(GL_TEXTURE_2D);
    }
    // Enabling and binding textures act on the active unit, so unit 0 must be selected again after
    // the loop.
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    return FloatVector2d(static_cast<float>(width), static_cast<float>(height));
}

void Font::endPrinting() {
    glDisable(GL_TEXTURE_2D);
    popOverlayProjection();
    glListBase(0);
}

FloatVector2d Font::getSize(String text) { return getSizeBase(text, false); }

FloatVector2d Font::getDisplacement(String text) { return getSizeBase(text, true); }

// The size is the extent of the glyph boxes, the displacement their reach right and down from the
// origin. One glyph 10 wide with an offset of 2 has a width of 10 but a displacement of 12. Empty
// lines at both ends are dropped first.
FloatVector2d Font::getSizeBase(String text, bool displacement) {
    if (text.empty()) return FloatVector2d(0, 0);
    make();
    std::vector<std::string> lines = fontTextLines(text);
    trimEnd(lines);
    trimStart(lines);
    // A text of newlines alone ends here; on an empty list the subtraction for last would wrap
    // around.
    if (lines.empty()) return FloatVector2d(0, 0);

    fr.clearExtent();
    float sum = 0;
    const size_t last = lines.size() - 1;
    for (size_t j = 0; j < lines.size(); ++j) {
        const std::string& line = lines[j];
        fr.push();
        fr.penX = 0;
        fr.penY = -whole(sum);
        for (size_t i = 0; i < line.size(); ++i) {
            const FontGlyph& g = glyphs[static_cast<unsigned char>(line[i])];
            // The inner push and pop take the glyph's offset back off before the advance is added,
            // just as the display lists do.
            fr.push();
            fr.penX += g.offsetX;
            fr.penY += g.offsetY;
            // The first and last lines bound the text vertically, each line's
            // first and last glyph horizontally.
            if (j == 0 || j == last || i == 0 || i + 1 == line.size()) {
                const float w = static_cast<float>(g.width);
                const float h = static_cast<float>(g.height);
                fr.addPoint(0, -h);
                fr.addPoint(0, 0);
                fr.addPoint(w, 0);
                fr.addPoint(w, -h);
            }
            fr.pop();
            fr.penX += g.advance * spacing;
        }
        fr.pop();
        sum += lineHeight();
    }
    if (displacement) return FloatVector2d(fr.maxX, -fr.minY);
    return FloatVector2d(fr.maxX - fr.minX, fr.maxY - fr.minY);
}

// The height counts whole lines, including empty ones at the start but not at the end: a newline,
// "ab" and two more newlines make two line heights. The width is that of the widest line, each
// measured alone; tabs are already spaces by then, so splitting a line again changes nothing.
FloatVector2d Font::getSizeSmart(String text) {
    if (text.empty()) return FloatVector2d(0, 0);
    make();
    std::vector<std::string> lines = fontTextLines(text);
    trimEnd(lines);
    if (lines.empty()) return FloatVector2d(0, 0);
    float height = 0;
    float width = 0;
    for (const std::string& line : lines) {
        height += lineHeight();
        if (!line.empty()) width = std::max(width, getSizeBase(String(line), false).x);
    }
    return FloatVector2d(width, height);
}
