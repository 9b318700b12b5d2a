/*
 * Draws a half-transparent picture in window pixels, loading it on the first call. The flag and
 * the texture id are globals that last from frame to frame; the id decides between a textured and
 * a plain quad.
 */
#include "developer.hpp"

#include "gl.hpp"

#include "DrawPanels.hpp"
#include "conf.hpp"
#include "os.h"
#include "texture.hpp"
#include "textureLibrary.hpp"

bool developerWatermarkInit = false;
int developerWatermarkId = -1;

void initDeveloperWatermark() {
    loadDeveloperLibrary();
    developerWatermarkId = textureLibrary.load(Path("developer.tga"));
}

void developerWatermark(float rightInset) {
    if (!developerWatermarkInit) {
        initDeveloperWatermark();
        // Set even when the picture is missing, so the search is not repeated every frame.
        developerWatermarkInit = true;
    }
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);

    windowPixelProjection(width, height);
    for (int plane = 0; plane < 4; ++plane) glDisable(GL_CLIP_PLANE0 + plane);
    flatDrawingState();
    glColor4f(1, 1, 1, 0.5f);
    // Without the picture the quad is drawn plain rather than with a texture
    // name that was never made.
    if (developerWatermarkId >= 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(developerWatermarkId));
    }

    // At width 1024 and no inset the quad runs from 841 to 1019, leaving 5 pixels free.
    float x0 = width - rightInset - 183;
    float x1 = x0 + 178;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x0, -5, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x1, -5, 0);
    glTexCoord2f(1, -1);
    glVertex3f(x1, -30, 0);
    glTexCoord2f(0, -1);
    glVertex3f(x0, -30, 0);
    glEnd();
}
