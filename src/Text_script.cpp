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
    text.fontTable = host->add(String("font"));
    LuaType* table = host->add(String("text"));
    host->add(String("loadFont"), luaTextLoadFont, table);
    host->add(String("defaultFont"), luaTextDefaultFont, table);
    host->add(String("getSize"), luaTextMeasure<&Text::getSize>, table);
    host->add(String("getDisplacement"), luaTextMeasure<&Text::getDisplacement>, table);
    host->add(String("getSizeSmart"), luaTextMeasure<&Text::getSizeSmart>, table);
    return true;
}

void Text::uploadFont(int index) {
    Font* published = font(index);
    if (!fontTable || !published) return;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* entry = host->add(published->name, fontTable);
    if (published->fontType != 1) host->add(String("size"), &published->size, entry);
    host->add(String("leading"), &published->leading, entry);
    host->add(String("spacing"), &published->spacing, entry);
}
