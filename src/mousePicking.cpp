#include "mousePicking.hpp"

#include "gl.hpp"

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

// A ray as gluUnProject gives it for one window point: the points at depths 0
// and 1, the direction normalised.
struct Ray {
    FloatVector3d origin;
    FloatVector3d direction;
};

Ray unproject(double x, double y, const GLdouble modelview[16], const GLdouble projection[16],
              const GLint viewport[4]) {
    GLdouble near[3] = {0, 0, 0}, far[3] = {0, 0, 0};
    gluUnProject(x, y, 0, modelview, projection, viewport, &near[0], &near[1], &near[2]);
    gluUnProject(x, y, 1, modelview, projection, viewport, &far[0], &far[1], &far[2]);
    Ray ray;
    ray.origin = FloatVector3d(static_cast<float>(near[0]), static_cast<float>(near[1]), static_cast<float>(near[2]));
    const FloatVector3d end(static_cast<float>(far[0]), static_cast<float>(far[1]), static_cast<float>(far[2]));
    ray.direction = math.normalize(end - ray.origin);
    return ray;
}

// The mesh's own placement T(pos) Rz Ry Rx S.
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

// a * b of two column-major matrices.
void multiply(const GLdouble a[16], const Matrix4d4d& b, GLdouble out[16]) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

}  // namespace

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
    const double* projection = seen.projection;
    const double* view = seen.view;
    const int* viewport = seen.viewport;

    // The candidates: visible nonstatic meshes, then transparent ones, whose
    // world box the ray meets.
    const Ray world = unproject(x, y, view, projection, viewport);
    Array<Object*> candidates;
    for (const Array<Object*>* list : {&scene.nonstaticObjects, &scene.transparentObjects})
        for (Object* mesh : *list)
            if (mesh->visible && (!boxPretest || mesh->worldBox.intersect(world.origin, world.direction)))
                candidates.push_back(mesh);

    const Conf& settings = *conf;
    const FloatVector3d eye(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y),
                            static_cast<float>(camera.pos.z));
    PickedMesh best;
    for (Object* mesh : candidates) {
        const Matrix4d4d m = placement(*mesh);
        GLdouble modelview[16];
        multiply(view, m, modelview);
        Ray ray = unproject(x, y, modelview, projection, viewport);
        // Every three consecutive vertices are a triangle, whatever the
        // primitive markers say.
        const int count = mesh->verticesInUse();
        for (int j = 0; j + 2 < count; j += 3) {
            Vertex* corners = &mesh->vertices[j];
            float t, u, v;
            if (!math.intersectRayTriangle(&t, &u, &v, &ray.origin, &ray.direction, &corners[0].pos, &corners[1].pos,
                                           &corners[2].pos))
                continue;
            const FloatVector3d local = corners[0].pos * (1 - u - v) + corners[1].pos * u + corners[2].pos * v;
            const FloatVector4d placed = m * FloatVector4d(local.x, local.y, local.z, 1);
            const float d = math.magnitude(FloatVector3d(placed.x, placed.y, placed.z) - eye);
            // A later hit must be strictly nearer; the triangle must face the ray.
            if (d > 0 && (!best.mesh || d < best.distance) && settings.pickerClipNear < d &&
                d < settings.pickerClipFar && math.dotProduct(ray.direction, corners[0].normal) < 0) {
                best.mesh = mesh;
                best.distance = d;
            }
        }
    }

    return best;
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
    if (picked.mesh && mouse.lDown && !picked.mesh->scriptName.empty())
        callGlobalFunction(picked.mesh->scriptName, "mouseLDown");
}
