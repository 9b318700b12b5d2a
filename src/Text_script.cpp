// The Lua face of the font table: the table font, whose entry per loaded font
// binds its leading and spacing (and size for an outline font), and the table
// text with loadFont, defaultFont and the three measurers. Their text
// arguments are read with Lua's own string check, which raises Lua's argument
// error for a missing or non-string argument.

#include "Text.hpp"

#include "ScriptConsole.hpp"
#include "script.hpp"

namespace {

int luaTextLoadFont(lua_State* L) {
    const auto arguments = checkedStrings<2>(L);
    const String& name = arguments[0];
    const String& file = arguments[1];
    const int index = text.addFont(Path(file));
    text.fontNames[name] = index;
    text.fonts[static_cast<size_t>(index)]->name = name;
    text.uploadFont(text.fontCount() - 1);
    return 0;
}

int luaTextDefaultFont(lua_State* L) {
    const String name = checkedStrings<1>(L)[0];
    text.luaDefaultFont = text.fontNames[name];
    return 0;
}

// A measurer of the font named by the first argument; nothing for a name that
// was never loaded.
template <FloatVector2d (Text::*measure)(int, String)>
int luaTextMeasure(lua_State* L) {
    const auto arguments = checkedStrings<2>(L);
    const String& name = arguments[0];
    const String& s = arguments[1];
    auto found = text.fontNames.find(name);
    if (found == text.fontNames.end()) {
        console()->write("getSize error: font '" + name + "' not found.");
        return 0;
    }
    const FloatVector2d size = (text.*measure)(found->second, s);
    Script::resultTable(L);
    Script::result(L, String("x"), size.x);
    Script::result(L, String("y"), size.y);
    return 1;
}

}  // namespace

bool Text::scriptInit() {
    Script* host = script();
    //: font: the loaded fonts by name (font.developer is the engine's own, there from main() on; text.loadFont adds
    //:   more).
    text.fontTable = host->add(String("font"));
    //: text: loads fonts and measures text. Text is shown by text panels (level.add(name, "textpanel")).
    LuaType* table = host->add(String("text"));
    //: text.loadFont(name, file): loads the bitmap font file file (string, relative to the resource folder; a ".kxf"
    //:   font, as tools/kxfmake makes) under the name name (string) and publishes font[name]. A name in use then names
    //:   the new font, even when the file could not be read (any other file is refused with "freetype is not included
    //:   with this build" on the console, and the name measures nothing): text panels given the name before keep the
    //:   font they had, and their font() answers nothing. Load each font once. Returns nothing.
    host->add(String("loadFont"), luaTextLoadFont, table);
    //: text.defaultFont(name): text panels without a font of their own use the font name (string) from now on; an
    //:   unknown name selects the engine's own font and names it from then on (text.defaultFont("developer") makes
    //:   "developer" a name that text.getSize and a text panel's font take). Returns nothing.
    host->add(String("defaultFont"), luaTextDefaultFont, table);
    //: text.getSize(font, text): the size of text (string) drawn in the font named font (string, a name given to
    //:   text.loadFont or text.defaultFont; "developer" only after text.defaultFont("developer")), as {x = width, y =
    //:   height} in pixels, from the ink of its glyphs; nothing (and a console line) for an unknown font.
    host->add(String("getSize"), luaTextMeasure<&Text::getSize>, table);
    //: text.getDisplacement(font, text): how far the ink of text (string) in font (string, a name as for getSize)
    //:   reaches right of and below the point it is drawn at, as {x, y} in pixels; nothing for an unknown font.
    host->add(String("getDisplacement"), luaTextMeasure<&Text::getDisplacement>, table);
    //: text.getSizeSmart(font, text): the size of text (string) in font (string, a name as for getSize) for layout, as
    //:   {x, y} in pixels: the widest line and the number of lines times the line height, whatever letters the lines
    //:   hold; nothing for an unknown font.
    host->add(String("getSizeSmart"), luaTextMeasure<&Text::getSizeSmart>, table);
    return true;
}

void Text::uploadFont(int index) {
    Font* published = font(index);
    if (!fontTable || !published) return;
    Script* host = script();
    GlueBatch batch(host);
    //: font.{name}: one font: its spacing settings, bound live (text panels in it are measured again when they change).
    LuaType* entry = host->add(published->name, fontTable);
    if (published->fontType != 1) host->add(String("size"), &published->size, entry);
    //: font.{name}.leading: the line height factor: lines are the tallest glyph times this apart. Default 1.
    host->add(String("leading"), &published->leading, entry);
    //: font.{name}.spacing: the letter advance factor: each glyph advances its width times this. Default 1.
    host->add(String("spacing"), &published->spacing, entry);
}
