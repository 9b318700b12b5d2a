// The Lua tables texture and image.

#include "FileIo_script.hpp"
#include "script.hpp"
#include "textureLibrary.hpp"

bool TextureLibrary::scriptInit() {
    script()->add(String("texture"));
    luaImage = script()->add(String("image"));
    return true;
}
