#include "services_images.hpp"

#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "script.hpp"

Texture texture;
TextureLibrary textureLibrary;

bool saveImage(Path path, ImageData image) { return false; }

void updateTextureLevel() {
    if (conf->textureLevelChanged()) conf->resetTextureLevel();
}

int Texture::load(Path file) { return -1; }

ImageData Texture::info(int name) { return ImageData(); }

bool TextureLibrary::scriptInit() {
    script()->add(String("texture"));
    script()->add(String("image"));
    return true;
}

bool TextureLibrary::libraryLoaded(Path file) { return false; }

bool TextureLibrary::loadLibrary(Path file) {
    if (!os()->fileExists(file)) console()->write("error, library file " + file.getAbsolute() + " not found");
    return false;
}

int TextureLibrary::load(Path file) { return -1; }

bool imageToolsScriptInit() {
    script()->add(String("imageTools"));
    return true;
}
