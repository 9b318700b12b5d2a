// The window's side of a level load: the loading screen, texture names and
// uploads, the progress screen (the 2D overlay pass, then a swap) and the
// texture level applied afterwards.

#include "levelLoadProgressive.hpp"

#include "gl.hpp"

#include "DrawPanels.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "levelTextureLevel.hpp"
#include "texture.hpp"

namespace {

void windowLoadingScreen(Level& l) { l.loadingScreen(); }

unsigned int windowNewTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

bool windowUpload(TextureImage& image) { return texture.load(&image); }

void windowClearScreen() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void windowShowScreen() {
    drawPanels(false);
    glutSwapBuffers();
}

void windowApplyTextureLevel() {
    if (conf) conf->forceTextureLevelChanged();
    updateTextureLevel();
}

}  // namespace

LevelLoadGraphics windowGraphics() {
    return {windowLoadingScreen, windowNewTextureName, windowUpload,
            windowClearScreen,   windowShowScreen,     windowApplyTextureLevel};
}

LevelLoadGraphics levelLoadGraphics = windowGraphics();
