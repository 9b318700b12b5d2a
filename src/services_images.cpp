#include "services_images.hpp"

#include "conf.hpp"
#include "script.hpp"

Texture texture;

void updateTextureLevel() {
    if (conf->textureLevelChanged()) conf->resetTextureLevel();
}

int Texture::load(Path file) { return -1; }

ImageData Texture::info(int name) { return images[name]; }

bool imageToolsScriptInit() {
    script()->add(String("imageTools"));
    return true;
}
