#include "FileIo_script.hpp"

#include "FileIo.hpp"
#include "script.hpp"

LuaType* luaImage = nullptr;

LuaType* imageTable() {
    if (!luaImage) luaImage = script()->add(String("image"));
    return luaImage;
}

void publishImage(const String& name, int width, int height, unsigned int bytesPerPixel) {
    Script* host = script();
    LuaType* entry = host->add(name, imageTable());
    host->add(String("name"), name, entry);
    LuaType* size = host->add(String("size"), entry);
    host->add(String("x"), width, size);
    host->add(String("y"), height, size);
    host->add(String("bytesPerPixel"), bytesPerPixel, entry);
    host->add(String("getValue"), luaGetImageValue, entry);
    host->add(String("setValue"), luaSetImageValue, entry);
    host->add(String("save"), luaSaveImage, entry);
}

int luaGetImageValue(lua_State* L) { return 0; }

int luaSetImageValue(lua_State* L) { return 0; }

int luaSaveImage(lua_State* L) { return 0; }
