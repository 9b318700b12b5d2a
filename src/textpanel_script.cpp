// The Lua face of a text panel: its entry in the level's obj table and its
// methods text, font and scissor. A method finds its panel by self's name
// among the current level's text panels; a name that names none does nothing
// further.

#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "panel_script.hpp"
#include "textpanel.hpp"
#include "vector_script.hpp"

namespace {

TextPanel* textPanelNamed(const String& name) { return level ? level->textPanelMap.valueOr(name, nullptr) : nullptr; }

// text(self) gives the text; text(self, value) sets a string or a number's text.
int luaTextPanelText(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 && args.size() != 2) {
        console()->write(
            String("TextPanel:text() Error: Bad arguments.  There should be 1 or 2 arguments, but there was ") +
            static_cast<int>(args.size()));
        return 0;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write("TextPanel text() error: bad arguments, should be accessed as a class");
        return 0;
    }
    const String name = elementName(args[0]);
    if (name.empty()) {
        console()->write("TextPanel error (internal): no name given");
        return 0;
    }
    TextPanel* panel = textPanelNamed(name);
    if (!panel) return 0;
    if (args.size() == 1) {
        Script::result(L, panel->caption);
        return 1;
    }
    const LuaType& value = args[1];
    if (value.type == LuaType::STRING) {
        panel->setText(value.text);
    } else if (value.type == LuaType::NUMBER) {
        panel->setText(String(value.value.number));
    } else {
        console()->write("TextPanel error: bad arguments, could not convert type");
        panel->setText(String());
    }
    return 0;
}

// font(self) gives the panel's font's name; font(self, name) chooses a font.
int luaTextPanelFont(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 && args.size() != 2) {
        console()->write("TextPanel Error: Bad arguments");
        return 0;
    }
    if (args[0].type != LuaType::TABLE) console()->write("TextPanel error: bad arguments");
    const String name = elementName(args[0]);
    if (args.size() == 1) {
        TextPanel* panel = textPanelNamed(name);
        if (!panel) return 0;
        for (const auto& font : text.fontNames) {
            if (font.second == panel->fontIndex) {
                Script::result(L, font.first);
                return 1;
            }
        }
        return 0;
    }
    String fontName;
    if (args[1].type == LuaType::STRING)
        fontName = args[1].text;
    else
        console()->write("TextPanel error: bad arguments");
    if (name.empty()) {
        console()->write("TextPanel error (internal): no name given");
        return 0;
    }
    if (TextPanel* panel = textPanelNamed(name)) panel->setFont(fontName);
    return 0;
}

int luaTextPanelScissor(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    String name;
    ScissorRect rect;
    if (!scissorArguments(args, name, rect)) return 0;
    if (name.empty()) panelWithoutName(L, nullptr);
    if (TextPanel* panel = textPanelNamed(name)) panel->scissor(rect.x, rect.y, rect.w, rect.h);
    return 0;
}

}  // namespace

int Level::luaUpload(TextPanel* panel) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(panel->name, luaObj);
    host->add(String("font"), luaTextPanelFont, table);
    host->add(String("scissor"), luaTextPanelScissor, table);
    host->add(String("name"), &panel->name, table);
    host->add(String("text"), luaTextPanelText, table);
    host->add(String("percent"), &panel->percent, table);
    host->add(String("center"), &panel->center, table);
    host->add(String("mouseover"), &panel->mouseover, table);
    host->add(String("keepAspectRatio"), &panel->keepAspectRatio, table);
    host->add(String("smartCenter"), &panel->smartCenter, table);
    host->add(String("visible"), &panel->visible, table);
    host->add(String("clickable"), &panel->clickable, table);
    host->add(String("align"), &panel->align, table);
    addColor(host, &panel->color, table);
    addVector(host, "scale", &panel->scale, table);
    addVector(host, "pos", &panel->pos, table);
    return 1;
}
