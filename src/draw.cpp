#include "draw.hpp"

#include "gl.hpp"

#include "BoxObject.hpp"
#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "DrawMisc.hpp"
#include "DrawModern.hpp"
#include "DrawVBO.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "disk.hpp"
#include "drawList.hpp"
#include "drawTransparent.hpp"
#include "editorDrawn.hpp"
#include "hair.hpp"
#include "level.hpp"
#include "line.hpp"
#include "objects.hpp"
#include "particle.hpp"
#include "point.hpp"
#include "shader.hpp"

bool listBuild = false;
Level* lastLevel = nullptr;
unsigned long staticListCompiles = 0;

namespace {

// The program reloads the static display list has seen (shader.hpp).
unsigned long listProgramReloads = 0;

void compileStaticList() {
    if (level->staticList != 0) glDeleteLists(level->staticList, 1);
    level->staticList = glGenLists(1);
    glNewList(level->staticList, GL_COMPILE);
    drawArray(&level->staticObjects, true);
    glEndList();
    ++staticListCompiles;
}

void drawMeshes() {
    const String& mode = conf->optimize;
    if (mode == "none") {
        drawArray(&level->staticObjects, true);
        drawArray(&level->nonstaticObjects, true);
    } else if (mode == "list") {
        if (!listBuild || level != lastLevel) {
            compileStaticList();
            listBuild = true;
            lastLevel = level;
        }
        if (!level->objects.empty()) glCallList(level->staticList);
        buildNonstaticList();
        drawNonstaticList();
    } else if (mode == "modern") {
        drawModern();
    } else if (mode == "vbo") {
        buildVBOs();
        drawVBOs();
    }
}

}  // namespace

void drawLevel() {
    if (!level) return;
    if (programReloads != listProgramReloads) {
        listProgramReloads = programReloads;
        rebuildLists();
    }
    if (level->staticGeometryChanged) {
        level->staticGeometryChanged = false;
        drawRefreshAll();
    }
    // The frame leaves the view to the pass: the camera's own, or during a
    // mirror pass the mirrored view its caller set.
    glMatrixMode(GL_MODELVIEW);
    if (level->camera && !mirrorPass) level->camera->transform();
    keepLightView();
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    // A level drawn before this one (levels drawn over each other) ends with
    // the 2D passes' white ambient light.
    level->applyLight();

    drawMeshes();

    drawVisible(level->hair);
    drawVisible(level->points);
    drawVisible(level->lines);
    drawVisible(editorLines);
    drawVisible(level->disks);
    drawVisible(level->spheres);
    drawVisible(level->boxes);
    drawVisible(level->particles);
    drawDebugViews();
    if (level->water)
        drawTransparent(level->water->pos.y, false, false);
    else if (mirrorPass)
        drawTransparent(0, false, true);
    // The 2D passes after this one draw without depth.
    glDisable(GL_DEPTH_TEST);
}

void drawRefreshAll() {
    if (!level) return;
    compileStaticList();
    listBuild = true;
    for (Object* mesh : level->nonstaticObjects) {
        mesh->dirty = true;
        mesh->renderListBuilt = false;
    }
}

void rebuildLists() { listBuild = false; }
