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
    if (!checkArgs(args, "..", "Panel Error: Bad arguments")) return 0;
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
    if (!checkArgs(args, ".",
                   enable ? "Panel Error: Bad arguments" : "Panel DisableMouseover Error: Bad arguments, should be 1"))
        return 0;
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
    if (!checkArgs(args, "t", "Panel Scissor Error: Bad arguments (should be accessed as a class and have 0 arguments)",
                   "Panel Scissor Error: bad arguments (should be accessed as a class)"))
        return 0;
    const String name = elementName(args[0]);
    if (name.empty()) panelWithoutName(L, nullptr);
    if (Panel* panel = panelNamed(name)) panel->scissorOff();
    return 0;
}

}  // namespace

bool scissorArguments(const LuaArgs& args, String& name, ScissorRect& rect) {
    if (!checkArgs(args, "t....",
                   "Panel Scissor Error: Bad arguments (should be accessed as a class and have 4 arguments)",
                   "Panel Scissor Error: bad arguments (should be accessed as a class)") ||
        !checkArgs(args, ".nnnn", "Panel error: bad arguments"))
        return false;
    float values[4];
    for (size_t i = 0; i < 4; ++i) values[i] = luaNumberToFloat(args[i + 1].value.number);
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
    //: obj.<panel>.load(path): shows the image file path (string, relative to the resource folder; or a file of a
    //:   loaded texture library: ".bmp", ".tga", ".jpg") and sets scale to its size in pixels. Returns nothing; a
    //:   missing file writes a console line.
    host->add(String("load"), luaPanelLoad, table);
    //: obj.<panel>.loadMouseover(path): the image (string path, as load) shown instead of the main one while the mouse
    //:   is over the panel (cross-faded over mouseoverFade); scale becomes its size too. Returns nothing.
    host->add(String("loadMouseover"), luaPanelLoadMouseover, table);
    //: obj.<panel>.enableMouseover(): turns the mouse-over image back on (it is on at first). Returns nothing.
    host->add(String("enableMouseover"), luaPanelEnableMouseover, table);
    //: obj.<panel>.disableMouseover(): stops showing the mouse-over image. Returns nothing.
    host->add(String("disableMouseover"), luaPanelDisableMouseover, table);
    //: obj.<panel>.scissor(x, y, width, height): draws only the part of the panel inside the rectangle (numbers, in the
    //:   panel's own units: pixels, or fractions with percent; x, y its top-left corner, y negative downward). Returns
    //:   nothing.
    host->add(String("scissor"), luaPanelScissor, table);
    //: obj.<panel>.scissorOff(): draws the whole panel again. Returns nothing.
    host->add(String("scissorOff"), luaPanelScissorOff, table);
    //: obj.<panel>.name: the panel's name, its key in obj; read it, do not change it.
    host->add(String("name"), &panel->name, table);
    //: obj.<panel>.mouseoverFade: 0 swaps in the mouse-over image at once; otherwise the cross-fade takes this many
    //:   frames at 60 frames a second (it steps by time). Default 0.
    host->add(String("mouseoverFade"), &panel->mouseoverFade, table);
    //: obj.<panel>.mouseover: true while the mouse is over the panel (the nearest clickable one, highest pos.z, wins);
    //:   set every frame.
    host->add(String("mouseover"), &panel->mouseover, table);
    //: obj.<panel>.percent: pos and scale are fractions of the window (x 0 to 1, y 0 to -1) instead of pixels. Default
    //:   false.
    host->add(String("percent"), &panel->percent, table);
    //: obj.<panel>.center: centres the panel in the window, ignoring pos.x and pos.y. Default false.
    host->add(String("center"), &panel->center, table);
    //: obj.<panel>.keepAspectRatio: corrects the size to the image's proportions. Default false.
    host->add(String("keepAspectRatio"), &panel->keepAspectRatio, table);
    //: obj.<panel>.visible: the panel is drawn and can be clicked. Default true.
    host->add(String("visible"), &panel->visible, table);
    //: obj.<panel>.clickable: the mouse picks the panel (mouseover, and clicks: a function the game puts in the entry
    //:   as onMouseLDown or onMouseLUp is called). Default true.
    host->add(String("clickable"), &panel->clickable, table);
    //: obj.<panel>.smartCenter: 0 for off; otherwise an aspect ratio (width / height, as 1.78): pos and scale are
    //:   fractions of the largest area of that shape centred in the window, so the layout keeps its shape in any
    //:   window. Default 0.
    host->add(String("smartCenter"), &panel->smartCenter, table);
    //: obj.<panel>.color: the tint of the picture, and its opacity (alpha 0 hides the panel). Default 1, 1, 1, 1.
    addColor(host, &panel->color, table);
    //: obj.<panel>.pivot: the point of the panel at pos and the centre of its turn, in fractions of its size from its
    //:   top-left corner, y negative downward: 0, 0 is the top-left corner, 0.5, -0.5 the centre. Default 0, 0.
    addVector(host, "pivot", &panel->pivot, table);
    //: obj.<panel>.scale: the panel's width and height, pixels (fractions with percent); a negative one mirrors the
    //:   picture. Set to the image's size by load. Default 1001, 100.
    addVector(host, "scale", &panel->scale, table);
    //: obj.<panel>.pos: where the panel's pivot is: x pixels from the window's left edge, y pixels from its top edge,
    //:   negative downward (-100 is 100 pixels below the top); z orders the panels, higher in front. Default 0, 0, 0.
    addVector(host, "pos", &panel->pos, table);
    //: obj.<panel>.rot: the panel's turn: only z.
    //: obj.<panel>.rot.z: the turn about the pivot, degrees counter-clockwise. Default 0.
    host->add(String("z"), &panel->rot.z, host->add(String("rot"), table));
    return 1;
}
