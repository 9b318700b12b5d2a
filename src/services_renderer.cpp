#include "services_renderer.hpp"

#include "gl.hpp"

#include <algorithm>

#include "BoxObject.hpp"
#include "HelperLibMath.hpp"
#include "Polygon2d.hpp"
#include "ShapeState.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "conf.hpp"
#include "disk.hpp"
#include "drawList.hpp"
#include "drawTransform.hpp"
#include "element_script.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "point.hpp"
#include "script.hpp"
#include "services_editor.hpp"
#include "shader.hpp"
#include "texture.hpp"

bool waterScriptInit() {
    script()->add(String("water"));
    return true;
}

bool waterInit() { return true; }
bool reflectiveObjectsInit() { return true; }
bool glowInit() { return true; }
bool blurInit() { return true; }

namespace {

template <class Shape>
void drawVisible(const Array<Shape*>& shapes) {
    for (Shape* shape : shapes)
        if (shape->visible) shape->draw();
}

}  // namespace

void drawLevel() {
    if (!level) return;
    // Seen from the level's camera, with the scene pass's own defaults; the
    // panels after this draw as before.
    glMatrixMode(GL_MODELVIEW);
    if (level->camera) level->camera->transform();
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    buildNonstaticList();
    drawNonstaticList();
    shader.reset();
    drawVisible(level->points);
    drawVisible(level->lines);
    drawVisible(editorLines);
    drawVisible(level->disks);
    drawVisible(level->spheres);
    drawVisible(level->boxes);
    glDisable(GL_DEPTH_TEST);
}

void drawReflect() {}
void drawReflectiveObjectsReflect() {}
void drawReflectiveObjectsBest() {}
void drawReflectiveObjectsBad() {}
void drawWaterBest() {}
void drawWaterBad() {}
void drawTransparent(float splitY, bool above, bool all) {}
void drawWidescreenPanel(float fade) {}
void drawPanels() {
    windowPixelProjection(shapeWindowWidth(), shapeWindowHeight());
    if (level) {
        drawVisible(level->lines2d);
        drawVisible(level->circles);
    }
    drawVisible(editorLines2d);
    drawVisible(editorPolygons2d);
}
void drawBlur() {}
void drawGlow() {}
void drawFramebufferEffect() {}
void doPicking() {}

void windowPixelProjection(float width, float height) {
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void flatDrawingState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    shader.reset();
    // Only the units the hardware has; asking for more is an OpenGL error.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 6); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (unit < 3) glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glDisable(GL_FOG);
}

void drawMouse() {
    if (!mouse.visible || !mouse.virtualCursor) return;
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);
    // Texture generation is per unit: this turns it off on the unit active on entry.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    flatDrawingState();
    windowPixelProjection(width, height);

    glColor4f(mouse.color.x, mouse.color.y, mouse.color.z, mouse.color.w);
    float v = 0;
    if (mouse.cursorTexture != -1) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mouse.cursorTexture));
        v = texture.info(mouse.cursorTexture).texCoords[1].y;
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // The cursor's top-left corner is at the pointer.
    float x = mouse.pos.x, y = mouse.pos.y;
    float w = mouse.cursorSize.x, h = mouse.cursorSize.y;
    glBegin(GL_QUADS);
    glTexCoord2f(0, v);
    glVertex3f(x, y, 0);
    glTexCoord2f(1, v);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(1, -1);
    glVertex3f(x + w, y - h, 0);
    glTexCoord2f(0, -1);
    glVertex3f(x, y - h, 0);
    glEnd();
}

void drawRefreshAll() {
    if (!level) return;
    for (Object* mesh : level->nonstaticObjects) {
        mesh->dirty = true;
        mesh->renderListBuilt = false;
    }
}

// The renderer's element kinds publish their name only.
int Level::luaUpload(Particle* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Particle2d* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Hair* hair) { return publishName(luaObj, hair->name); }
