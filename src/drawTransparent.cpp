/*
 * Draws the level's see-through meshes after choosing and ordering them for one call. Each
 * selected mesh goes into v and gets a sort item carrying its index there and its box's signed
 * distance from the camera's plane; the sorted indices then drive the drawing. With the mode
 * "none" a mesh is drawn directly, otherwise its display list is brought up to date and replayed.
 * Texture units are reset before each mesh, so one mesh's reflection setup does not reach the
 * next.
 */
#include "drawTransparent.hpp"

#include "gl.hpp"

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "drawList.hpp"
#include "level.hpp"
#include "material.hpp"
#include "meshRecording.hpp"
#include "objects.hpp"
#include "shader.hpp"
#include "sort.hpp"

Array<Object*> v;

namespace {

Plane3d cameraPlane() {
    const Camera& camera = *level->camera;
    Plane3d plane;
    plane.normal = math.degreesToNormal(FloatVector3d(
        static_cast<float>(camera.rot.x), static_cast<float>(camera.rot.y), static_cast<float>(camera.rot.z)));
    plane.point = FloatVector3d(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y),
                                static_cast<float>(camera.pos.z));
    return plane;
}

// Water meshes are refused even when all is set. A mesh exactly at splitY counts as above, so two
// calls with the same height, one above and one below, take each mesh once.
bool selected(const Object* mesh, float splitY, bool above, bool all) {
    const Material* material = meshMaterial(mesh);
    if (!mesh->visible || !material || !(material->diffuse.w > 0) || (mesh->flags & OBJECT_FLAG_WATER)) return false;
    if (all) return true;
    return above ? mesh->pos.y >= splitY : mesh->pos.y < splitY;
}

// Texture matrix identity and reflection maps off on units 0 and 2.
void plainTextureUnits() {
    for (int unit : {0, 2}) {
        if (!activeUnit(unit)) continue;
        glDisable(GL_TEXTURE_CUBE_MAP);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        textureGenerationOff(true);
    }
    glMatrixMode(GL_MODELVIEW);
}

void drawFromList(Object* mesh) {
    plainTextureUnits();
    placeLights();
    glPushMatrix();
    applyObjectTransform(mesh);
    if (mesh->noclip) {
        // The depth range is fitted to the mesh: at distance 10 with diagonal 4 it is 6 to 14. At
        // distance 3 the near value would be -1, so it is held at 1 and the range is 1 to 7.
        float distance = cameraDistance(mesh), diagonal = boxDiagonal(mesh);
        float near = distance - diagonal;
        pushNearRange(near > 1 ? near : 1, diagonal + distance);
    }
    drawRecorded(mesh, false);
    if (materialSetsSun(mesh)) forgetLightPlaces();
    if (mesh->noclip) popNearRange();
    glPopMatrix();
}

}  // namespace

void buildTransparentList() {
    for (Object* mesh : level->transparentObjects) {
        // A static mesh is recorded once and its dirty flag is then ignored; any other is recorded
        // again whenever it is dirty.
        bool due = !mesh->renderListBuilt || (!(mesh->flags & OBJECT_FLAG_STATIC) && mesh->dirty);
        if (!due) continue;
        recordMesh(mesh);
        mesh->renderListBuilt = true;
    }
}

void drawTransparent(float splitY, bool above, bool all) {
    v.clear();
    if (!level || !level->camera) return;
    Plane3d plane = cameraPlane();
    Array<SortItem> items;
    for (Object* mesh : level->transparentObjects) {
        if (!selected(mesh, splitY, above, all)) continue;
        // The key is the index the mesh is about to get in v, so this must come before the
        // push_back; the first selected mesh gets 0.
        items.push_back(SortItem{static_cast<float>(v.size()), mesh->worldBox.closestDistanceSigned(plane)});
        v.push_back(mesh);
    }
    // Leaves before any OpenGL state is touched.
    if (v.empty()) return;
    Array<int> order = sort.sort(items, false);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    shader.reset();
    forgetLightPlaces();
    const String& mode = conf->optimize;
    if (mode == "none") {
        for (int i : order) {
            Object* mesh = v[i];
            plainTextureUnits();
            const Material* material = meshMaterial(mesh);
            // The material needs no null check here, because selected() refuses meshes without
            // one.
            if (material->shader & 2) environmentMapSetup(mesh);
            Array<Object*> one(1, mesh);
            drawArray(&one, true);
        }
    } else {
        // Every other mode, including one the scene pass does not know, draws
        // from the lists: transparent meshes appear whatever the opaque path.
        buildTransparentList();
        for (int i : order) drawFromList(v[i]);
    }
    // Depth writes come back on for whatever is drawn next; blending and the depth test stay
    // enabled.
    glDepthMask(GL_TRUE);
}

void drawTransparentLeft() {
    if (level->water != nullptr)
        drawTransparent(static_cast<float>(level->water->pos.y), true, false);
    else
        drawTransparent(0, true, true);
}
