/*
 * Draws the level's meshes from recorded lists, leaving out those outside the camera's view.
 * drawModern records static meshes when needed, refreshes the nonstatic ones, then takes the
 * frustum planes from beginCulledPass. With conf->sceneGraph on, markSceneGraph flags the nodes
 * and the graph does the walk; otherwise nearestFirst returns a sorted list to draw directly. The
 * "sort" timer that beginCulledPass starts is left for its caller to end. level, its camera and
 * conf must be set before drawModern runs.
 */
#include "DrawModern.hpp"

#include "gl.hpp"

#include "DrawMaterials.hpp"
#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "drawList.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "meshRecording.hpp"
#include "objects.hpp"
#include "prefetch.hpp"
#include "shader.hpp"
#include "sort.hpp"
#include "timeingMac.hpp"

// Setting this to false makes the next drawModern record the static meshes again.
bool modernStaticBuilt = false;
bool frozenFrustumStored = false;
Matrix4d4d matFrustumStored;

namespace {

Matrix4d4d currentMatrix(GLenum which) {
    Matrix4d4d m;
    // OpenGL writes 16 floats column by column, so row i of column k sits at 4 * k + i, which is
    // how frustumPlanes reads them.
    glGetFloatv(which, m.elements);
    return m;
}

// The camera's projection and view, each read back from GL alone.
Matrix4d4d projectionTimesView(Camera& camera) {
    glMatrixMode(GL_PROJECTION);
    // Both stacks are pushed and popped, so the loaded matrices come back unchanged, but the
    // matrix mode is modelview afterwards, whatever it was before.
    glPushMatrix();
    glLoadIdentity();
    camera.projectionMatrix();
    Matrix4d4d projection = currentMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.transform();
    Matrix4d4d view = currentMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    return projection * view;
}

// A point and two triangles across each plane, in colours of their own.
void drawFrustumDebug(const FrustumPlanes& planes) {
    glEnable(GL_DEPTH_TEST);
    // The triangles below wind in both directions, so culling would hide some of them from either
    // side.
    glDisable(GL_CULL_FACE);
    glPointSize(10);
    glColor4f(0, 1, 0, 1);
    for (int unit = 1; unit <= 4; ++unit) unitOff(unit, false, true);
    unitOff(0, false, true);
    glDisable(GL_BLEND);
    shader.reset();
    glDisable(GL_LIGHTING);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    for (int i = 0; i < 6; ++i) {
        const float* p = planes.plane[i];
        glColor4f(i / 9.0f, (i + 1) / 9.0f, (i + 2) / 9.0f, 1);
        FloatVector3d n(p[0], p[1], p[2]);
        // The plane's point nearest the origin: for n = (1, 0, 0) and d = 5 it is (-5, 0, 0), and
        // -5 + 5 = 0.
        FloatVector3d at = n * -p[3];
        glBegin(GL_POINTS);
        glVertex3f(at.x, at.y, at.z);
        glEnd();
        // With no zero component in n, t's dot product with n is proportional to 2 - 1 - 1 = 0, so
        // t lies in the plane.
        FloatVector3d t = FloatVector3d(2 / p[0], -1 / p[1], -1 / p[2]).normalized();
        FloatVector3d s = math.crossProduct(t, n);
        const FloatVector3d corners[4][3] = {{at, at + t * 10, at + s * 10},
                                             {at, at - t * 10, at - s * 10},
                                             {at, at + t * 10, at - s * 10},
                                             {at, at - t * 10, at + s * 10}};
        glBegin(GL_TRIANGLES);
        for (const auto& triangle : corners)
            for (const FloatVector3d& c : triangle) glVertex3f(c.x, c.y, c.z);
        glEnd();
    }
    glPointSize(1);
    glEnable(GL_CULL_FACE);
}

}  // namespace

FrustumPlanes frustumPlanes(const Matrix4d4d& c) {
    auto row = [&](int i, int k) { return c[4 * k + i]; };
    const int signs[6][2] = {{0, -1}, {0, 1}, {1, 1}, {1, -1}, {2, -1}, {2, 1}};
    FrustumPlanes planes;
    for (int p = 0; p < 6; ++p) {
        int other = signs[p][0];
        float sign = static_cast<float>(signs[p][1]);
        float* plane = planes.plane[p];
        // A visible point has clip x between -w and w, so w - x > 0 gives row 3 minus row 0. The
        // identity matrix gives (-1, 0, 0, 1) as the first plane: inside while x < 1.
        for (int k = 0; k < 4; ++k) plane[k] = row(3, k) + sign * row(other, k);
        float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // d is divided too, so the plane's value at a point is a signed distance that
        // outsideFrustum can compare with a radius.
        for (int k = 0; k < 4; ++k) plane[k] /= length;
    }
    return planes;
}

bool outsideFrustum(const FrustumPlanes& planes, const Box3d& box) {
    FloatVector3d centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
    // Half the box's diagonal: a 2 x 4 x 4 box has radius 3. With its centre 3 behind a plane it
    // is outside, at 2.9 it is kept. A box out of view near a frustum corner may still be kept.
    float radius = FloatVector3d(box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ).magnitude() / 2;
    for (const auto& p : planes.plane)
        if (-radius >= p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3]) return true;
    return false;
}

FrustumPlanes cameraFrustum() {
    Camera& camera = *level->camera;
    Matrix4d4d combined = projectionTimesView(camera);
    if (camera.freezeFrustum) {
        // Only the first frozen frame stores its matrix. Unfreezing clears the flag, so the next
        // freeze takes a fresh one.
        if (!frozenFrustumStored) {
            matFrustumStored = combined;
            frozenFrustumStored = true;
        }
        combined = matFrustumStored;
    } else {
        frozenFrustumStored = false;
    }
    FrustumPlanes planes = frustumPlanes(combined);
    if (conf->frustumDebug) drawFrustumDebug(planes);
    return planes;
}

FrustumPlanes beginCulledPass() {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    engineTime.startTimer("sort");
    for (int unit : {0, 2}) {
        unitOff(unit, true, false);
        textureGenerationOff(true);
    }
    glMatrixMode(GL_MODELVIEW);
    return cameraFrustum();
}

void buildModernStatic() {
    for (Object* mesh : level->staticObjects) {
        recordMesh(mesh);
        mesh->renderListBuilt = true;
    }
}

Array<Object*> nearestFirst(const FrustumPlanes& planes, bool (*ready)(const Object*)) {
    const DoubleVector3d& eye = level->camera->pos;
    Array<SortItem> items;
    const Array<Object*>& meshes = level->objects;
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Object* mesh = meshes[i];
        if ((mesh->flags & OBJECT_FLAG_TRANSPARENT) || !mesh->visible || !ready(mesh)) continue;
        if (outsideFrustum(planes, mesh->worldBox)) continue;
        const Box3d& box = mesh->worldBox;
        FloatVector3d v(static_cast<float>((box.minX + box.maxX) / 2 - eye.x),
                        static_cast<float>((box.minY + box.maxY) / 2 - eye.y),
                        static_cast<float>((box.minZ + box.maxZ) / 2 - eye.z));
        // The squared distance sorts like the distance without a root. The index travels as a
        // float, exact up to 16777216.
        items.push_back(SortItem{static_cast<float>(i), math.dotProduct(v, v)});
    }
    Array<int> order = sort.sort(items, true);
    Array<Object*> sorted;
    sorted.reserve(order.size());
    for (int i : order) sorted.push_back(meshes[i]);
    return sorted;
}

void markSceneGraph(const FrustumPlanes& planes, bool instances) {
    SceneGraph& graph = level->sceneGraph;
    // The order matters: clear, mark, then cull, so that no later step marks a culled mesh's node
    // again. Instances get no frustum test of their own.
    graph.clearDrawList(nullptr);
    for (const Array<Object*>* meshes : {&level->nonstaticObjects, &level->staticObjects})
        for (size_t i = 0; i < meshes->size(); ++i) {
            prefetchAhead(*meshes, i, 8, 64);
            prefetchThrough(
                *meshes, i, 4, [](const Object* mesh) { return mesh->node; }, 64);
            if (SceneGraphNode* node = (*meshes)[i]->node) node->drawList = true;
        }
    if (instances)
        for (Instance* instance : level->instances)
            if (instance->node) instance->node->drawList = true;
    const Array<Object*>& meshes = level->objects;
    for (size_t i = 0; i < meshes.size(); ++i) {
        prefetchAhead(meshes, i, 8, 128);
        prefetchThrough(
            meshes, i, 4, [](const Object* mesh) { return mesh->node; }, 64);
        Object* mesh = meshes[i];
        if (mesh->node && mesh->node->drawList && outsideFrustum(planes, mesh->worldBox)) mesh->node->drawList = false;
    }
}

void drawModern() {
    if (!modernStaticBuilt || level != lastLevel) {
        buildModernStatic();
        modernStaticBuilt = true;
        lastLevel = level;
    }
    // Edits and bakes clear a static mesh's built flag: its list is compiled again.
    for (Object* mesh : level->staticObjects) {
        // After a full rebuild above the flags are all set, so this loop then records nothing.
        if (mesh->renderListBuilt) continue;
        recordMesh(mesh);
        mesh->renderListBuilt = true;
    }
    buildNonstaticList();

    // Comes after the recording, so the "sort" timer covers culling and ordering but not the
    // building of lists; both branches end it before they draw.
    FrustumPlanes planes = beginCulledPass();
    beginRecordedBatch();
    if (conf->sceneGraph) {
        markSceneGraph(planes, true);
        engineTime.endTimer("sort", false);
        level->sceneGraph.draw(drawNonstaticCallback, false);
    } else {
        Array<Object*> sorted = nearestFirst(planes, [](const Object* mesh) { return mesh->renderListBuilt; });
        engineTime.endTimer("sort", false);
        for (Object* mesh : sorted) drawNonstaticInner(mesh);
    }
    endRecordedBatch();
}
