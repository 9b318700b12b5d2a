#include "particleShared.hpp"

#include "ScriptConsole.hpp"
#include "random.hpp"
#include "texture.hpp"

float randomUnit() { return static_cast<float>(randomGen.Random()); }

void reportNoMemory(const char* kind, long count, const char* what) {
    console()->write(String(kind) + " error: no memory for " + String(count) + " " + what);
}

bool loadSprite(const String& path, int* sprite) {
    // The failure record holds this load's reason alone.
    texture.images[-1] = ImageData();
    const int made = texture.load(Path(path));
    if (made == -1) {
        console()->write("Error loading file '" + path + "', " + texture.info(-1).error);
        return false;
    }
    *sprite = made;
    return true;
}
