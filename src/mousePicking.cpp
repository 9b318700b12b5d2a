#include "mousePicking.hpp"

#include "gl.hpp"

#include <algorithm>
#include <unordered_map>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// a * b of two column-major matrices.
void multiply(const GLdouble a[16], const Matrix4d4d& b, GLdouble out[16]) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

FloatVector3d toFloat(const GLdouble p[3]) {
    return FloatVector3d(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
}

}  // namespace

FloatVector3d PickLine::unitDirection() const { return math.normalize(direction()); }

PickLine unprojectLine(float x, float y, const double modelview[16], const CameraView& seen) {
    GLdouble nearPoint[3] = {0, 0, 0}, farPoint[3] = {0, 0, 0};
    gluUnProject(x, y, 0, modelview, seen.projection, seen.viewport, &nearPoint[0], &nearPoint[1], &nearPoint[2]);
    gluUnProject(x, y, 1, modelview, seen.projection, seen.viewport, &farPoint[0], &farPoint[1], &farPoint[2]);
    return PickLine{toFloat(nearPoint), toFloat(farPoint)};
}

Matrix4d4d placement(const Object& mesh) {
    Matrix4d4d m;
    m.loadIdentity();
    m.translate(mesh.pos.x, mesh.pos.y, mesh.pos.z);
    m.rotateZ(mesh.rot.z);
    m.rotateY(mesh.rot.y);
    m.rotateX(mesh.rot.x);
    m.scale(mesh.scale.x, mesh.scale.y, mesh.scale.z);
    return m;
}

PickLine localLine(float x, float y, const CameraView& seen, const Matrix4d4d& meshPlacement) {
    GLdouble modelview[16];
    multiply(seen.view, meshPlacement, modelview);
    return unprojectLine(x, y, modelview, seen);
}

PickedMesh nearestMeshHit(const Array<Object*>& candidates, float x, float y, const CameraView& seen,
                          const FloatVector3d& eye, float above, float below,
                          const std::function<Matrix4d4d(const Object&)>& place) {
    PickedMesh best;
    for (Object* mesh : candidates) {
        // One line per mesh, for all of its triangles.
        const Matrix4d4d m = place(*mesh);
        const PickLine line = localLine(x, y, seen, m);
        FloatVector3d origin = line.near, direction = line.unitDirection();
        const int count = mesh->verticesInUse();
        for (int j = 0; j + 2 < count; j += 3) {
            Vertex* corners = &mesh->vertices[j];
            float t, u, v;
            if (!math.intersectRayTriangle(&t, &u, &v, &origin, &direction, &corners[0].pos, &corners[1].pos,
                                           &corners[2].pos))
                continue;
            const FloatVector3d local = corners[0].pos * (1 - u - v) + corners[1].pos * u + corners[2].pos * v;
            const FloatVector4d placed = m * FloatVector4d(local.x, local.y, local.z, 1);
            const float d = math.magnitude(FloatVector3d(placed.x, placed.y, placed.z) - eye);
            if (above < d && d < below && (!best.mesh || d < best.distance) &&
                math.dotProduct(direction, corners[0].normal) < 0) {
                best.mesh = mesh;
                best.distance = d;
                best.triangle = j / 3;
            }
        }
    }
    return best;
}

CameraView cameraView(Camera& camera) {
    CameraView seen;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    camera.projectionMatrix();
    glGetDoublev(GL_PROJECTION_MATRIX, seen.projection);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    camera.transform();
    camera.viewport();
    glGetIntegerv(GL_VIEWPORT, seen.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, seen.view);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return seen;
}

PickedMesh pickMesh(float x, float y, bool boxPretest) {
    Level& scene = *level;
    Camera& camera = *scene.camera;
    const CameraView seen = cameraView(camera);

    // A nonstatic mesh hung under other nodes is drawn under their transforms
    // while the scene graph draws (engine.sceneGraph); transparent meshes, and
    // every mesh without it, are drawn by their own placement alone.
    SceneGraph& graph = scene.sceneGraph;
    std::unordered_map<const Object*, Matrix4d4d> ancestors;
    // Siblings share their parent's frame and the line in it.
    struct Frame {
        Matrix4d4d matrix;
        PickLine line;
        FloatVector3d direction;
    };
    std::unordered_map<const SceneGraphNode*, Frame> frames;
    auto frameOf = [&](SceneGraphNode* parent) -> const Frame& {
        auto known = frames.find(parent);
        if (known != frames.end()) return known->second;
        Frame& made = frames[parent];
        made.matrix = graph.getMatrix(&graph.root, parent);
        made.line = localLine(x, y, seen, made.matrix);
        made.direction = made.line.unitDirection();
        return made;
    };

    // The candidates: visible nonstatic meshes, then transparent ones, whose
    // world box the ray meets. The box lies where the mesh's own placement
    // puts it: in the frame of its ancestors.
    const PickLine world = unprojectLine(x, y, seen.view, seen);
    const FloatVector3d direction = world.unitDirection();
    Array<Object*> candidates;
    for (const Array<Object*>* list : {&scene.nonstaticObjects, &scene.transparentObjects}) {
        const bool throughGraph = list == &scene.nonstaticObjects && conf->sceneGraph;
        for (Object* mesh : *list) {
            if (!mesh->visible) continue;
            const SceneGraphNode* node = mesh->node;
            const bool hung = throughGraph && node && node->parent && node->parent != &graph.root;
            const Frame* frame = hung ? &frameOf(node->parent) : nullptr;
            if (boxPretest &&
                !mesh->worldBox.intersect(frame ? frame->line.near : world.near, frame ? frame->direction : direction))
                continue;
            if (frame) ancestors[mesh] = frame->matrix;
            candidates.push_back(mesh);
        }
    }

    const Conf& settings = *conf;
    const FloatVector3d eye(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y),
                            static_cast<float>(camera.pos.z));
    // Only hits in front of the camera, within the picker's clip range.
    auto drawnAt = [&](const Object& mesh) {
        auto hung = ancestors.find(&mesh);
        return hung == ancestors.end() ? placement(mesh) : hung->second * placement(mesh);
    };
    return nearestMeshHit(candidates, x, y, seen, eye, std::max(0.0f, settings.pickerClipNear), settings.pickerClipFar,
                          drawnAt);
}

void doPicking() {
    const Conf& settings = *conf;
    if (!settings.pickerOn || settings.pickerDraw != "nonstatic" || !(mouse.lDown || mouse.lUp) || !level ||
        level->nonstaticObjects.empty())
        return;
    const float x = settings.pickerPos.x, y = static_cast<float>(settings.currentHeight) + settings.pickerPos.y;
    const PickedMesh picked = pickMesh(x, y);
    // The script name comes from the level: it is looked up as a function,
    // never run as Lua text.
    //: callback.<scriptName>(event): the function named by a mesh's script name (stored with the mesh in its level
    //:   file; level.add gives none) is called with "create" (string) when its level has loaded, and with "mouseLDown"
    //:   when the left button goes down on the mesh while engine.picker is on (How to: a click on a mesh).
    if (picked.mesh && mouse.lDown && !picked.mesh->scriptName.empty())
        callFromDrawing([&] { callGlobalFunction(picked.mesh->scriptName, "mouseLDown"); });
}
