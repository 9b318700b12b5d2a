#include "services_images.hpp"

#include "Tga.hpp"
#include "bmp.hpp"
#include "conf.hpp"
#include "script.hpp"

Texture texture;

bool saveImage(Path path, ImageData image) {
    const String extension = path.getExtension();
    if (extension == "bmp") return bmp.save(path, image);
    if (extension == "tga") return tga.save(path, image);
    return false;
}

void updateTextureLevel() {
    if (conf->textureLevelChanged()) conf->resetTextureLevel();
}

int Texture::load(Path file) { return -1; }

ImageData Texture::info(int name) { return images[name]; }

bool TextureLibrary::scriptInit() {
    script()->add(String("texture"));
    script()->add(String("image"));
    return true;
}

bool imageToolsScriptInit() {
    script()->add(String("imageTools"));
    return true;
}
