#include "developer.hpp"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "conf.hpp"
#include "os.h"
#include "services_images.hpp"
#include "services_renderer.hpp"

bool developerWatermarkInit = false;
int developerWatermarkId = -1;

Path developerLibraryPath() {
    if (os()->fileExists(Path("../tools/developer.kxt"))) return Path("../tools/developer.kxt");
    if (os()->fileExists(Path("../../tools/developer.kxt"))) return Path("../../tools/developer.kxt");
    Path library("developer.kxt");
    if (!os()->fileExists(library)) os()->error("Error: developer.kxt not found!");
    return library;
}

void initDeveloperWatermark() {
    Path library = developerLibraryPath();
    if (!textureLibrary.libraryLoaded(library)) textureLibrary.loadLibrary(library);
    developerWatermarkId = textureLibrary.load(Path("developer.tga"));
}

void developerWatermark() {
    if (!developerWatermarkInit) {
        initDeveloperWatermark();
        developerWatermarkInit = true;
    }
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);

    glViewport(0, 0, conf->currentWidth, conf->currentHeight);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    for (int plane = 0; plane < 4; ++plane) glDisable(GL_CLIP_PLANE0 + plane);
    shader.reset();
    // Only the units the hardware has; asking for more is an OpenGL error.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 6); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        if (unit < 3) glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glDisable(GL_FOG);
    glColor4f(1, 1, 1, 0.5f);
    // Without the picture the quad is drawn plain rather than with a texture
    // name that was never made.
    if (developerWatermarkId >= 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(developerWatermarkId));
    }

    float x0 = width - 183;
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
