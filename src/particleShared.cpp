#include "particleShared.hpp"

#include "ScriptConsole.hpp"
#include "random.hpp"
#include "texture.hpp"

float randomUnit() { return static_cast<float>(randomGen.Random()); }

void reportNoMemory(const char* kind, long count, const char* what) {
    console()->write(String(kind) + " error: no memory for " + String(count) + " " + what);
}

bool loadSprite(const String& path, int* sprite) {
    const int made = loadTextureOrSay(path);
    if (made == -1) return false;
    *sprite = made;
    return true;
}
