/*
 * Holds the parts of the particle systems that need the random generator, the console or the
 * texture store.
 */
#include "particleShared.hpp"

#include "ScriptConsole.hpp"
#include "random.hpp"
#include "texture.hpp"

float randomUnit() { return static_cast<float>(randomGen.Random()); }

void reportNoMemory(const char* kind, long count, const char* what) {
    console()->write(String(kind) + " error: no memory for " + String(count) + " " + what);
}

bool withinDrawLimit(const char* kind, long count, long verticesEach, const String& what) {
    // With four vertices each, 262144 / 4 allows 65536 records; the test for 0 avoids a division
    // by zero.
    const long most = verticesEach > 0 ? drawnVertexLimit / verticesEach : drawnVertexLimit;
    if (count <= most) return true;
    console()->write(String(kind) + " error: " + String(count) + " " + what + " are more than the " + String(most) +
                     " a frame draws");
    return false;
}

bool loadSprite(const String& path, int* sprite) {
    const int made = loadTextureOrSay(path);
    if (made == -1) return false;
    // The old texture goes only after the new one has loaded, so a failed load still has a sprite
    // to show.
    releaseSprite(sprite);
    *sprite = made;
    return true;
}

void releaseSprite(int* sprite) {
    if (*sprite != -1) texture.release(static_cast<unsigned int>(*sprite));
    *sprite = -1;
}
