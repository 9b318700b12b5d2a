// The editor's views of the level through the level's own current camera: a
// free perspective orbit camera and four orthographic views, the free pose
// kept while an orthographic view is used, and the navigate tool's orbit, pan
// and zoom. The free view always looks at orbitCenter from orbitDistance
// back along its own view direction.

#include "editor.hpp"

#include <algorithm>
#include <cmath>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "riftDevice.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

Camera* viewCamera() { return level ? level->camera : nullptr; }

void setTitle(const char* title) {
    if (viewTitle.pointer) textAt(viewTitle)->setText(title);
}

FloatVector3d toFloat(const DoubleVector3d& v) {
    return FloatVector3d(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

DoubleVector3d toDouble(const FloatVector3d& v) { return DoubleVector3d(v.x, v.y, v.z); }

// The unit view direction of a rotation in degrees (x pitch, y heading).
FloatVector3d viewDirection(const DoubleVector3d& rot) { return math.degreesToNormal(toFloat(rot)); }

// The orthographic views save the free pose only when they leave the free view,
// so switching among them keeps the pose the free view had.
void leaveFreeView(Editor& e, Camera& camera) {
    if (e.cameraMode != "free") return;
    e.freeCameraFov = camera.fov;
    e.freeCameraPosition = toFloat(camera.pos);
    e.freeCameraRotation = toFloat(camera.rot);
}

// An orthographic view from a fixed side, as wide as orthoZoom says and
// centred on the camera.
void fixedOrthographicView(Editor& e, Camera& camera, const char* mode, const char* title, DoubleVector3d pos,
                           DoubleVector3d rot) {
    leaveFreeView(e, camera);
    e.cameraMode = mode;
    camera.orthographic = true;
    camera.orthographicCentered = true;
    camera.fov = e.orthoZoom;
    camera.pos = pos;
    camera.rot = rot;
    setTitle(title);
}

DoubleVector3d onOrbit(const FloatVector3d& center, float distance, const DoubleVector3d& rot) {
    return toDouble(center - viewDirection(rot) * distance);
}

void placeOnOrbit(const Editor& e, Camera& camera) { camera.pos = onOrbit(e.orbitCenter, e.orbitDistance, camera.rot); }

// The view the editor had when it was hidden, which the game's camera steps
// (gravity, a script) change meanwhile: put back when the editor shows again.
struct HiddenView {
    bool kept = false;
    DoubleVector3d pos, rot;
    float fov = 0;
    bool orthographic = false, centered = false;
};
HiddenView hiddenView;

// The pitch of the camera as a head pose turned about x.
ovrQuatf pitchAbout(double degrees) {
    const double half = degrees * 3.14159265358979 / 360.0;
    return ovrQuatf{static_cast<float>(std::sin(half)), 0, 0, static_cast<float>(std::cos(half))};
}

}  // namespace

void Editor::freeCamera() {
    Camera* camera = viewCamera();
    if (!camera || cameraMode == "free") return;
    cameraMode = "free";
    camera->orthographic = false;
    camera->orthographicCentered = false;
    camera->fov = freeCameraFov;
    camera->pos = toDouble(freeCameraPosition);
    camera->rot = toDouble(freeCameraRotation);
    setTitle("Free Camera");
}

void Editor::freeOrthographicCamera() {
    Camera* camera = viewCamera();
    if (!camera) return;
    leaveFreeView(*this, *camera);
    cameraMode = "freeortho";
    camera->orthographic = true;
    setTitle("Free Orthographic Camera");
}

void Editor::topCamera() {
    if (Camera* camera = viewCamera())
        fixedOrthographicView(*this, *camera, "top", "Top", DoubleVector3d(0, 10, 0), DoubleVector3d(-90, 0, 0));
}

void Editor::frontCamera() {
    if (Camera* camera = viewCamera())
        fixedOrthographicView(*this, *camera, "front", "Front", DoubleVector3d(0, 0, 20), DoubleVector3d(0, 0, 0));
}

// Looks along -x from the +x side.
void Editor::rightCamera() {
    if (Camera* camera = viewCamera())
        fixedOrthographicView(*this, *camera, "right", "Right", DoubleVector3d(20, 0, 0), DoubleVector3d(0, 90, 0));
}

void Editor::keepViewWhileHidden() {
    Camera* camera = viewCamera();
    if (!camera) return;
    hiddenView.kept = true;
    hiddenView.pos = camera->pos;
    hiddenView.rot = camera->rot;
    hiddenView.fov = camera->fov;
    hiddenView.orthographic = camera->orthographic;
    hiddenView.centered = camera->orthographicCentered;
}

void Editor::bringViewBack() {
    Camera* camera = viewCamera();
    if (!hiddenView.kept || !camera) return;
    hiddenView.kept = false;
    camera->pos = hiddenView.pos;
    camera->rot = hiddenView.rot;
    camera->fov = hiddenView.fov;
    camera->orthographic = hiddenView.orthographic;
    camera->orthographicCentered = hiddenView.centered;
}

const float Editor::openingDistance = 10.0f;
const DoubleVector3d Editor::openingRotation(-45, 45, 0);

DoubleVector3d Editor::openingPosition() { return onOrbit(FloatVector3d(0, 0, 0), openingDistance, openingRotation); }

void Editor::updateCamera() {
    Camera* camera = viewCamera();
    if (camera && cameraMode != "top") placeOnOrbit(*this, *camera);
}

FloatVector2d Editor::remapScreenWorld(float dx, float dy) {
    Camera* camera = viewCamera();
    if (!camera || cameraMode != "top") return FloatVector2d(0, 0);
    const Conf& c = *conf;
    const float width = static_cast<float>(c.currentWidth), height = static_cast<float>(c.currentHeight);
    const float x = dx / width * 2 * camera->fov;
    const float h = c.widescreenOn ? width / c.widescreenRatio : height;
    // The view is fov / ratio high whether widescreen is on or not.
    const float y = 2 * camera->fov / c.widescreenRatio * (dy / h);
    return FloatVector2d(x, y);
}

void Editor::navigateCamera() {
    Camera* camera = viewCamera();
    if (!camera || !toolActive("navigate", "main")) return;
    const bool top = cameraMode == "top";
    const double time = engineTime.timeScale;

    if (mouse.r && !top) {
        camera->rot.x += mouse.change.y * time;
        camera->rot.y -= mouse.change.x * time;
        placeOnOrbit(*this, *camera);
    }

    if (mouse.l) {
        if (top) {
            const FloatVector2d w = remapScreenWorld(mouse.change.x, mouse.change.y);
            camera->pos.x -= w.x;
            camera->pos.z += w.y;
        } else {
            const FloatVector3d ahead = viewDirection(camera->rot);
            const FloatVector3d up =
                math.normalize(viewDirection(DoubleVector3d(camera->rot.x + 1, camera->rot.y, camera->rot.z)) - ahead);
            const FloatVector3d side =
                math.normalize(viewDirection(DoubleVector3d(camera->rot.x, camera->rot.y - 1, camera->rot.z)) - ahead);
            const float k = std::max(1.0f, orbitDistance);
            orbitCenter = orbitCenter - side * (mouse.change.x * 0.005f * k);
            orbitCenter = orbitCenter - up * (mouse.change.y * 0.005f * k);
            placeOnOrbit(*this, *camera);
        }
    }

    if (top) {
        if (mouse.wheelUp) orthoZoom += 2;
        if (mouse.wheelDown) orthoZoom -= 2;
        orthoZoom = std::max(1.0f, orthoZoom);
        camera->fov = orthoZoom;
    }

    if (mouse.m) {
        if (top) {
            orthoZoom = std::max(1.0f, orthoZoom + mouse.change.y * (0.01f * orthoZoom + 0.1f));
            camera->fov = orthoZoom;
        } else {
            const double distance = orbitDistance;
            orbitDistance = static_cast<float>(std::max(1.0, distance + 0.01 * distance * mouse.change.y));
            placeOnOrbit(*this, *camera);
        }
    }
}

void Editor::lookAlongCameraPitch(const Camera& camera) {
    // A head-mounted device gives its own pose; without one the eyes carry
    // the camera's pitch while the editor is shown, so a view looks along the
    // camera's whole direction (the top view down), and straight ahead again
    // once it is hidden.
    if (Hmd) return;
    const ovrQuatf pose = visible ? pitchAbout(camera.rot.x) : ovrQuatf{0, 0, 0, 1};
    for (ovrPosef& eye : EyeRenderPose) eye.Orientation = pose;
}
