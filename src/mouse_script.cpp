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
    LuaType* table = script()->add(String("mouse"));
    script()->add(String("load"), luaMouseLoad, table);
    script()->add(String("virtual"), &virtualCursor, table);
    script()->add(String("l"), &l, table);
    script()->add(String("lUp"), &lUp, table);
    script()->add(String("lDown"), &lDown, table);
    script()->add(String("lDouble"), &lDouble, table);
    script()->add(String("r"), &r, table);
    script()->add(String("rUp"), &rUp, table);
    script()->add(String("rDown"), &rDown, table);
    script()->add(String("m"), &m, table);
    script()->add(String("mUp"), &mUp, table);
    script()->add(String("mDown"), &mDown, table);
    script()->add(String("wheelUp"), &wheelUp, table);
    script()->add(String("wheelDown"), &wheelDown, table);
    script()->add(String("visible"), &visible, table);
    LuaType* colorTable = script()->add(String("color"), table);
    script()->add(String("r"), &color.x, colorTable);
    script()->add(String("g"), &color.y, colorTable);
    script()->add(String("b"), &color.z, colorTable);
    script()->add(String("a"), &color.w, colorTable);
    addVector(table, "pos", &pos);
    addVector(table, "posPercent", &posPercent);
    addVector(table, "change", &change);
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
