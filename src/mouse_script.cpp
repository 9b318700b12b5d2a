// The Lua table mouse: the buttons, position, movement and cursor colour bound
// live to the mouse record, and mouse.load for the cursor image.

#include "ScriptConsole.hpp"
#include "mouseMac.hpp"
#include "script.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"

namespace {

void addVector(LuaType* table, const char* name, FloatVector2d* vector) {
    LuaType* sub = script()->add(String(name), table);
    script()->add(String("x"), &vector->x, sub);
    script()->add(String("y"), &vector->y, sub);
}

}  // namespace

bool Mouse::scriptInit() {
    //: mouse: the mouse in this frame, bound live. Positions are window pixels from the top-left corner with y negative
    //:   downward (x 0 to width, y 0 to -height). Unless camera.freeze is set, moving the mouse turns the camera and
    //:   its left and right buttons walk it forward and back.
    LuaType* table = script()->add(String("mouse"));
    //: mouse.load(path): makes the image file path (string, relative to the resource folder; or a file of a loaded
    //:   texture library) the engine cursor's picture, at the image's size in pixels. Returns nothing; a missing file
    //:   leaves the cursor as it was.
    script()->add(String("load"), luaMouseLoad, table);
    //: mouse.virtual: the engine draws its own cursor (and hides the system's) while this and mouse.visible are true;
    //:   false shows the system cursor. Default true. Until mouse.load gives it a picture, the engine's cursor is a
    //:   square of 32 × 32 pixels in mouse.color (white) with its top-left corner at the pointer.
    script()->add(String("virtual"), &virtualCursor, table);
    //: mouse.<l|r|m>: true while the button is held: l the left, m the middle, r the right (option with the middle
    //:   button, or ctrl with the right, acts as the left).
    script()->add(String("l"), &l, table);
    //: mouse.<lUp|rUp|mUp>: true in the frame the button came up.
    script()->add(String("lUp"), &lUp, table);
    //: mouse.<lDown|rDown|mDown>: true in the frame the button went down.
    script()->add(String("lDown"), &lDown, table);
    //: mouse.lDouble: never set by the engine; a script may use it. Default false.
    script()->add(String("lDouble"), &lDouble, table);
    script()->add(String("r"), &r, table);
    script()->add(String("rUp"), &rUp, table);
    script()->add(String("rDown"), &rDown, table);
    script()->add(String("m"), &m, table);
    script()->add(String("mUp"), &mUp, table);
    script()->add(String("mDown"), &mDown, table);
    //: mouse.<wheelUp|wheelDown>: wheelUp is true in the frame the wheel turned up (away from the user), wheelDown in
    //:   the frame it turned down; the camera rises or sinks with it (2.5 world units a notch at 60 frames a second)
    //:   unless camera.freeze is set.
    script()->add(String("wheelUp"), &wheelUp, table);
    script()->add(String("wheelDown"), &wheelDown, table);
    //: mouse.visible: shows the engine cursor (with mouse.virtual). Default true.
    script()->add(String("visible"), &visible, table);
    //: mouse.color: the engine cursor's colour, multiplying its picture. Default 1, 1, 1, 1.
    LuaType* colorTable = script()->add(String("color"), table);
    script()->add(String("r"), &color.x, colorTable);
    script()->add(String("g"), &color.y, colorTable);
    script()->add(String("b"), &color.z, colorTable);
    script()->add(String("a"), &color.w, colorTable);
    //: mouse.pos: where the pointer is, window pixels: x from 0 at the left edge, y from 0 at the top edge down to
    //:   -height at the bottom. In full screen the pointer is kept at the centre and pos moves with the mouse, inside
    //:   the window.
    addVector(table, "pos", &pos);
    //: mouse.posPercent: pos divided by the window's size: x 0 to 1, y 0 to -1.
    addVector(table, "posPercent", &posPercent);
    //: mouse.change: how far the pointer moved this frame, pixels; up is positive y.
    addVector(table, "change", &change);
    //: mouse.changePercent: change divided by the window's size.
    addVector(table, "changePercent", &changePercent);
    return true;
}

// The image is looked for as a file, then in the loaded texture libraries; a
// cursor that loads nowhere stays as it was.
int luaMouseLoad(lua_State* L) {
    String path(luaL_checklstring(L, 1, nullptr));
    int name = texture.load(Path(path));
    if (name == -1) name = textureLibrary.load(Path(path));
    if (name == -1) {
        console()->write("Error loading file '" + path + "'");
        return 0;
    }
    ImageData image = texture.info(name);
    mouse.cursorTexture = name;
    mouse.cursorSize = FloatVector2d(static_cast<float>(image.width), static_cast<float>(image.height));
    return 0;
}
