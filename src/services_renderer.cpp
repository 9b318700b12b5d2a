#include "services_renderer.hpp"

#include "gl.hpp"

#include "BoxObject.hpp"
#include "DrawMisc.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "disk.hpp"
#include "drawList.hpp"
#include "drawTransform.hpp"
#include "element_script.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "line.hpp"
#include "objects.hpp"
#include "point.hpp"
#include "script.hpp"
#include "services_editor.hpp"
#include "shader.hpp"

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
    drawDebugViews();
    glDisable(GL_DEPTH_TEST);
}

void drawReflect() {}
void drawReflectiveObjectsReflect() {}
void drawReflectiveObjectsBest() {}
void drawReflectiveObjectsBad() {}
void drawWaterBest() {}
void drawWaterBad() {}
void drawTransparent(float splitY, bool above, bool all) {}
void drawBlur() {}
void drawGlow() {}
void drawFramebufferEffect() {}
void doPicking() {}

void drawRefreshAll() {
    if (!level) return;
    for (Object* mesh : level->nonstaticObjects) {
        mesh->dirty = true;
        mesh->renderListBuilt = false;
    }
}

// The renderer's element kinds publish their name only.
int Level::luaUpload(Particle* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Hair* hair) { return publishName(luaObj, hair->name); }
