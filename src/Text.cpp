/*
 * Keeps the loaded fonts in an indexed table and routes drawing and measuring to the font at a
 * given index. init has to run before addFont so that the developer font takes index 0, the one
 * that draw2d without an index and leading(-1) use. Drawing skips an unknown index silently,
 * whereas measuring goes through measured, which reports it on the console.
 */
#include "Text.hpp"

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "toolsAsset.hpp"

Text text;

String drawnText(const String& s) { return String(s.c_str()); }

Text::~Text() {
    for (Font* font : fonts) font->clean();
}

bool Text::init() {
    if (!findToolsAsset("developer.kxf", defaultFontPath))
        os()->error(notFoundIn("Error: developer.kxf not found!", "developer.kxf"));
    fonts.pushBack(Font());
    Font& developer = *fonts.back();
    if (defaultFontPath.set()) {
        developer.file = defaultFontPath;
        developer.name = "developer";
    }
    if (!developer.init()) {
        logs()[logText].write("default font load error");
        return false;
    }
    uploadFont(0);
    return true;
}

int Text::addFont(Path file) {
    // The font is copied into the table before init runs, so the GL names it reserves are held by
    // the stored element alone. A font whose build fails still takes an index.
    Font added;
    added.file = file;
    fonts.pushBack(added);
    fonts.back()->init();
    return fontCount() - 1;
}

Font* Text::font(int index) { return index >= 0 && index < fontCount() ? fonts[static_cast<size_t>(index)] : nullptr; }

Font* Text::measured(int index, const String& s) {
    Font* found = font(index);
    if (!found) {
        console()->write("ERROR: trying to get size of a font that doesn't exist");
        console()->write(String("FontID: ") + index);
        console()->write("Text: " + s);
    }
    return found;
}

int Text::leading(int index) {
    Font* found = measured(index == -1 ? 0 : index, String());
    return found ? static_cast<int>(found->lineHeight()) : 0;
}

void Text::draw2d(int index, float x, float y, String s) {
    if (Font* found = font(index)) found->print(x, y, 0, drawnText(s));
}

void Text::draw2d(float x, float y, String s) { draw2d(0, x, y, s); }

void Text::draw2dRescale(int index, float x, float y, float z, String s, FloatVector2d rescale) {
    Font* found = font(index);
    if (!found) return;
    // The rescale belongs to the font that all draws share, so it is put back for later ones.
    const FloatVector2d kept = found->rescale;
    found->rescale = rescale;
    found->print(x, y, z, drawnText(s));
    found->rescale = kept;
}

FloatVector2d Text::getSize(int index, String s) {
    Font* found = measured(index, s);
    return found ? found->getSize(s) : FloatVector2d(0, 0);
}

FloatVector2d Text::getDisplacement(int index, String s) {
    Font* found = measured(index, s);
    return found ? found->getDisplacement(s) : FloatVector2d(0, 0);
}

FloatVector2d Text::getSizeSmart(int index, String s) {
    Font* found = measured(index, s);
    return found ? found->getSizeSmart(s) : FloatVector2d(0, 0);
}
