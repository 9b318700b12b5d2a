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
    //: obj.<textpanel>.font(name): without name, returns the name of the panel's font (string; nothing while it uses
    //:   text.defaultFont); with name (string, a name given to text.loadFont or text.defaultFont: the engine's own font
    //:   is "developer" only after text.defaultFont("developer")), the panel uses that font from its next draw; an
    //:   unknown name writes a console line and keeps the font. Returns nothing then.
    host->add(String("font"), luaTextPanelFont, table);
    //: obj.<textpanel>.scissor(x, y, width, height): draws only the text inside the rectangle (numbers): without
    //:   percent x, y are pixels from the window's bottom-left corner, y upward; with percent fractions like pos.
    //:   Returns nothing.
    host->add(String("scissor"), luaTextPanelScissor, table);
    //: obj.<textpanel>.name: the panel's name, its key in obj; read it, do not change it.
    host->add(String("name"), &panel->name, table);
    //: obj.<textpanel>.text(value): without value, returns the text (string); with value (string or number), shows it
    //:   (new lines with "\n") and sets scale to its size in pixels, so it is drawn at the font's natural size. Returns
    //:   nothing then. A new text panel shows "".
    host->add(String("text"), luaTextPanelText, table);
    //: obj.<textpanel>.percent: pos and scale are fractions of the window (of the smartCenter area when that is not 0)
    //:   instead of pixels. Default false.
    host->add(String("percent"), &panel->percent, table);
    //: obj.<textpanel>.center: centres the text in the window, ignoring pos.x and pos.y. Default false.
    host->add(String("center"), &panel->center, table);
    //: obj.<textpanel>.mouseover: true while the mouse is over the panel's box; set every frame.
    host->add(String("mouseover"), &panel->mouseover, table);
    //: obj.<textpanel>.keepAspectRatio: keeps the text's proportions inside the box. Default false.
    host->add(String("keepAspectRatio"), &panel->keepAspectRatio, table);
    //: obj.<textpanel>.smartCenter: with percent, the aspect ratio (width / height) of the centred area whose fractions
    //:   pos and scale are; 0 for the whole window. Default 1.
    host->add(String("smartCenter"), &panel->smartCenter, table);
    //: obj.<textpanel>.visible: the text is drawn and can be clicked. Default true.
    host->add(String("visible"), &panel->visible, table);
    //: obj.<textpanel>.clickable: the mouse picks the panel (mouseover, and onMouseLDown and onMouseLUp as for image
    //:   panels). Default true.
    host->add(String("clickable"), &panel->clickable, table);
    //: obj.<textpanel>.align: "right" ends the lines at pos.x, "center" centres the text on pos; anything else starts
    //:   it at pos (left). Default "".
    host->add(String("align"), &panel->align, table);
    //: obj.<textpanel>.color: the text's colour and opacity (alpha 0 hides it). Default 1, 1, 1, 1.
    addColor(host, &panel->color, table);
    //: obj.<textpanel>.scale: the box the text is stretched to fill, pixels (fractions with percent); text() sets it to
    //:   the text's own size. Default 100, 100.
    addVector(host, "scale", &panel->scale, table);
    //: obj.<textpanel>.pos: the box's top-left corner: x pixels from the window's left edge, y pixels from its top
    //:   edge, negative downward; z orders panels, higher in front. Default 0, 0, 0.
    addVector(host, "pos", &panel->pos, table);
    return 1;
}
