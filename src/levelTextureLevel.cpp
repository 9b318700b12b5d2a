/*
 * Carries a changed texture level to the loaded levels: updateTextureLevel hands each level's
 * textures and lightmaps to applyLevel, which reloads an image or sets its base mipmap level.
 */
#include "levelTextureLevel.hpp"

#include "Log.hpp"
#include "conf.hpp"
#include "gl.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "texture_image.hpp"

namespace {

// The target a level image's texture name is bound as: a cube map for a face.
GLenum boundTarget(const TextureImage& image) { return image.cubeFace() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D; }

void applyLevel(Array<TextureImage>& images, unsigned int count, int textureLevel, const char* errorLine) {
    // The smaller bound wins: a count of 5 with 3 images visits 3.
    const size_t last = count < images.size() ? count : images.size();
    for (size_t i = 0; i < last; ++i) {
        TextureImage& image = images[i];
        if (hardware.compatibility.slowTextureLevel) {
            if (image.appliedLevel != textureLevel) image.reload();
            continue;
        }
        // An image never uploaded has no texture to change.
        if (!image.glNameSet()) continue;
        const GLenum target = boundTarget(image);
        // The base level is stored in the texture bound to the target, so the image must be bound
        // first.
        glBindTexture(target, image.glName());
        glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, textureLevel);
        if (glGetError() != GL_NO_ERROR) logs()[logRenderer].write(errorLine);
    }
}

}  // namespace

void updateTextureLevel() {
    if (!conf || !conf->textureLevelChanged()) {
        if (conf) conf->resetTextureLevel();
        return;
    }
    const int textureLevel = conf->textureLevel;
    logs()[logRenderer].write("SET TEXTURE LEVEL" + String(textureLevel));
    // Errors left by earlier GL calls would be logged as texture level errors; the limit ends the
    // loop if glGetError keeps reporting one.
    for (int pending = 0; pending < 32 && glGetError() != GL_NO_ERROR; ++pending) {}
    for (Level* loaded : loadedLevels) {
        if (!loaded) continue;
        // ERROR1 in the log means a texture, ERROR2 a lightmap.
        applyLevel(loaded->textures, loaded->textureCount, textureLevel, "TEX LEVEL ERROR1");
        applyLevel(loaded->lightmaps, loaded->lightmapCount, textureLevel, "TEX LEVEL ERROR2");
    }
    conf->resetTextureLevel();
}
