// The Lua face of an image panel: its entry in the level's obj table and its
// methods load, loadMouseover, enableMouseover, disableMouseover, scissor and
// scissorOff. A method finds its panel by self's name among the current
// level's panels; a name that names none does nothing further.

#include "panel_script.hpp"

#include "ScriptConsole.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "panel.hpp"
#include "vector_script.hpp"

namespace {

Panel* panelNamed(const String& name) { return level ? level->panelMap.valueOr(name, nullptr) : nullptr; }

// self's name; a self that is no table writes the line and gives "".
String selfName(const LuaArgs& args) {
    if (args[0].type != LuaType::TABLE) console()->write("Panel error: bad arguments");
    return elementName(args[0]);
}

// load(self, path) into a slot; an empty name raises a Lua error carrying
// message (none for null).
int loadSlot(lua_State* L, int slot, const char* message) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2) {
        console()->write("Panel Error: Bad arguments");
        return 0;
    }
    const String name = selfName(args);
    String path;
    if (args[1].type == LuaType::STRING)
        path = args[1].text;
    else
        console()->write("Panel error: bad arguments");
    if (name.empty()) panelWithoutName(L, message);
    if (Panel* panel = panelNamed(name)) panel->load(Path(path), slot);
    return 0;
}

int luaPanelLoad(lua_State* L) { return loadSlot(L, 0, nullptr); }

int luaPanelLoadMouseover(lua_State* L) { return loadSlot(L, 1, "LOL"); }

// enableMouseover(self) and disableMouseover(self): an empty name only writes
// its line.
int mouseoverSwitch(lua_State* L, bool enable) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1) {
        console()->write(enable ? "Panel Error: Bad arguments"
                                : "Panel DisableMouseover Error: Bad arguments, should be 1");
        return 0;
    }
    const String name = selfName(args);
    if (name.empty()) {
        console()->write("panel error (internal): no name given");
        return 0;
    }
    if (Panel* panel = panelNamed(name)) enable ? panel->enableMouseover() : panel->disableMouseover();
    return 0;
}

int luaPanelEnableMouseover(lua_State* L) { return mouseoverSwitch(L, true); }

int luaPanelDisableMouseover(lua_State* L) { return mouseoverSwitch(L, false); }

int luaPanelScissor(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    String name;
    ScissorRect rect;
    if (!scissorArguments(args, name, rect)) return 0;
    if (name.empty()) panelWithoutName(L, nullptr);
    if (Panel* panel = panelNamed(name)) panel->scissor(rect.x, rect.y, rect.w, rect.h);
    return 0;
}

int luaPanelScissorOff(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1) {
        console()->write("Panel Scissor Error: Bad arguments (should be accessed as a class and have 0 arguments)");
        return 0;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write("Panel Scissor Error: bad arguments (should be accessed as a class)");
        return 0;
    }
    const String name = elementName(args[0]);
    if (name.empty()) panelWithoutName(L, nullptr);
    if (Panel* panel = panelNamed(name)) panel->scissorOff();
    return 0;
}

}  // namespace

bool scissorArguments(const LuaArgs& args, String& name, ScissorRect& rect) {
    if (args.size() != 5) {
        console()->write("Panel Scissor Error: Bad arguments (should be accessed as a class and have 4 arguments)");
        return false;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write("Panel Scissor Error: bad arguments (should be accessed as a class)");
        return false;
    }
    float values[4];
    for (int i = 0; i < 4; ++i) {
        const LuaType& value = args[static_cast<size_t>(i) + 1];
        if (value.type != LuaType::NUMBER) {
            console()->write("Panel error: bad arguments");
            return false;
        }
        values[i] = luaNumberToFloat(value.value.number);
    }
    name = elementName(args[0]);
    rect = {values[0], values[1], values[2], values[3]};
    return true;
}

void panelWithoutName(lua_State* L, const char* message) {
    console()->write("panel error (internal): no name given");
    if (message)
        lua_pushstring(L, message);
    else
        lua_pushnil(L);
    lua_error(L);
    throw 0;  // lua_error never returns
}

int Level::luaUpload(Panel* panel) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(panel->name, luaObj);
    host->add(String("load"), luaPanelLoad, table);
    host->add(String("loadMouseover"), luaPanelLoadMouseover, table);
    host->add(String("enableMouseover"), luaPanelEnableMouseover, table);
    host->add(String("disableMouseover"), luaPanelDisableMouseover, table);
    host->add(String("scissor"), luaPanelScissor, table);
    host->add(String("scissorOff"), luaPanelScissorOff, table);
    host->add(String("name"), &panel->name, table);
    host->add(String("mouseoverFade"), &panel->mouseoverFade, table);
    host->add(String("mouseover"), &panel->mouseover, table);
    host->add(String("percent"), &panel->percent, table);
    host->add(String("center"), &panel->center, table);
    host->add(String("keepAspectRatio"), &panel->keepAspectRatio, table);
    host->add(String("visible"), &panel->visible, table);
    host->add(String("clickable"), &panel->clickable, table);
    host->add(String("smartCenter"), &panel->smartCenter, table);
    addColor(host, &panel->color, table);
    addVector(host, "pivot", &panel->pivot, table);
    addVector(host, "scale", &panel->scale, table);
    addVector(host, "pos", &panel->pos, table);
    host->add(String("z"), &panel->rot.z, host->add(String("rot"), table));
    return 1;
}
