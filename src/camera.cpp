#include "camera.hpp"

#include <cmath>

#include "gl.hpp"

#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "currentScene.hpp"
#include "keyboardMac.hpp"
#include "mouseMac.hpp"
#include "physics.hpp"
#include "riftDevice.hpp"
#include "timeingMac.hpp"
#include "vectormath.hpp"

namespace {

const Conf& settings() {
    static const Conf defaults;
    return conf ? *conf : defaults;
}

// Anything but 1 is the first eye.
int eyeIndex(int eye) { return eye == 1 ? 1 : 0; }

OVR::Vector3f normalized(const OVR::Vector3f& v) {
    float length = v.Length();
    return OVR::Vector3f(v.x / length, v.y / length, v.z / length);
}

void applyProjection(const Camera& camera) {
    const Conf& c = settings();
    if (camera.orthographic) {
        float width = camera.fov, height = camera.fov / c.widescreenRatio;
        if (c.widescreenOn && camera.orthographicCentered)
            glOrtho(-width, width, -height, height, camera.near, camera.far);
        else
            glOrtho(0, width, 0, height, camera.near, camera.far);
    } else if (c.widescreenOn) {
        // A device's lens serves every camera; without one each camera has its
        // own, so a shown level that is not current keeps its fov and clip
        // distances, and a pass that narrows them (pushNearRange) gets them.
        const ovrMatrix4f projection =
            Hmd ? riftProjection[eyeIndex(camera.eye)]
                : ovrMatrix4f_Projection(deviceFreeFov(camera, c.currentWidth, c.currentHeight), camera.near,
                                         camera.far, ovrTrue);
        // Multiplied onto what the caller set up, as the other projections
        // are (the editor's tripod shifts the picture to a corner first).
        glMultTransposeMatrixf(&projection.M[0][0]);
    } else {
        // The shape of what is drawn: an eye's picture has the device's, not the window's.
        const float aspect = drawingEye && recommenedTex0Size.h > 0
                                 ? static_cast<float>(recommenedTex0Size.w) / static_cast<float>(recommenedTex0Size.h)
                                 : static_cast<float>(c.currentWidth) / static_cast<float>(c.currentHeight);
        gluPerspective(camera.fov, aspect, camera.near, camera.far);
    }
    // Each eye sits half the inter-pupillary distance off the centre.
    glTranslatef(camera.eye == 1 ? -c.riftIpd : c.riftIpd, 0, 0);
}

void rotateZYX(const DoubleVector3d& rot) {
    glRotatef(static_cast<float>(rot.z), 0, 0, 1);
    glRotatef(static_cast<float>(rot.y), 0, 1, 0);
    glRotatef(static_cast<float>(rot.x), 1, 0, 0);
}

// Degrees to radians with the value of pi the movement has always used.
double movementRadians(double degrees) { return degrees * 3.14159265 / 180; }

// The yaw of an eye's head pose about y, in radians.
float headYaw(int eye) {
    float yaw = 0, pitch = 0, roll = 0;
    OVR::Quatf(EyeRenderPose[eyeIndex(eye)].Orientation)
        .GetEulerAngles<OVR::Axis_Y, OVR::Axis_X, OVR::Axis_Z, OVR::Rotate_CCW, OVR::Handed_R>(&yaw, &pitch, &roll);
    return yaw;
}

}  // namespace

ovrFovPort deviceFreeFov(const Camera& camera, int windowWidth, int windowHeight) {
    float aspect = windowWidth > 0 && windowHeight > 0 ? static_cast<float>(windowWidth) / windowHeight : 1.0f;
    float fov = camera.fov > 0 && camera.fov < 180 ? camera.fov : 90.0f;
    float up = std::tan(fov * 3.14159265f / 360.0f);
    return ovrFovPort{up, up, up * aspect, up * aspect};
}

void Camera::move() {
    const double t = engineTime.timeScale;
    // The console takes the keys, but a held modifier still moves the camera.
    double c = console()->visible ? 0 : speed * 25.0;
    if (keyboard.shift) c = speed * 50.0;
    if (keyboard.ctrl) c = speed * 500.0;

    float forward = 0;
    if (keyboard.arrowDown || mouse.right()) forward = -0.01 * t * c;
    if (keyboard.arrowUp || mouse.left()) forward += 0.01 * t * c;

    if (!freeze) {
        if (keyboard.arrowRight)
            rot.y += -3 * t;
        else if (keyboard.arrowLeft)
            rot.y += 3 * t;
        else
            rot.y += -0.1 * mouse.change.x;
        if (keyboard.pageDown)
            rot.x += -3 * t;
        else if (keyboard.pageUp)
            rot.x += 3 * t;
        else
            rot.x += 0.1 * mouse.change.y;
    }

    FloatVector3d m;
    const double vertical = 0.05 * t * c;
    if (keyboard.home) m.y += vertical;
    if (keyboard.home2) m.y -= vertical;
    if (mouse.wheelUp) m.y += vertical;
    if (mouse.wheelDown) m.y -= vertical;

    // Forward follows the head's yaw and the camera's; sideways the camera's alone.
    const double heading = movementRadians(headYaw(eye) * -57.29f - rot.y);
    m.x += std::sin(heading) * forward;
    m.z -= std::cos(heading) * forward;
    float sideways = 0;
    if (keyboard.comma) sideways = -0.01 * t * c;
    if (keyboard.period) sideways += 0.01 * t * c;
    const double side = movementRadians(90 - rot.y);
    m.x += std::sin(side) * sideways;
    m.z -= std::cos(side) * sideways;

    if (!freeze) {
        if (fly) {
            const DoubleVector3d moved = pos + m;
            if (isFinite(moved)) pos = moved;
        } else {
            // This frame's gravity alone: the fall does not accelerate.
            m += physics.gravity * (0.05 * t);
            pos = GetPosition(pos, DoubleVector3d(m));
        }
    }

    if (limitXOn) {
        if (rot.x > limitXMax) rot.x = limitXMax;
        if (rot.x < limitXMin) rot.x = limitXMin;
    }
}

void Camera::adjust() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyProjection(*this);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Camera::projectionMatrix() { applyProjection(*this); }

void Camera::transform() {
    glLoadIdentity();
    const ovrMatrix4f rows = view();
    glLoadTransposeMatrixf(&rows.M[0][0]);
}

ovrMatrix4f Camera::view() const { return CalculateViewFromPose(OVR::Posef(EyeRenderPose[eyeIndex(eye)])); }

void Camera::reverseTransformRot() { rotateZYX(rot); }

void Camera::reverseTransform() {
    glTranslatef(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
    rotateZYX(rot);
}

Box2d Camera::getViewport() {
    const Conf& c = settings();
    float w = static_cast<float>(c.currentWidth), h = static_cast<float>(c.currentHeight);
    float r = c.widescreenRatio;
    if (!c.widescreenOn) return Box2d(0, w, 0, h);
    if (w > h * r) {
        float left = (w - h * r) / 2;
        return Box2d(left, left + h * r, 0, h);
    }
    float bottom = (h - w / r) / 2;
    return Box2d(0, w, bottom, bottom + w / r);
}

OVR::Posef VirtualWorldTransformfromRealPose(const OVR::Posef& pose) {
    static const Camera still;
    const Camera* current = currentCamera();
    const Camera& camera = current ? *current : still;
    const Conf& c = settings();
    // Degrees to radians by 57.29, not 180 / pi: a yaw turns the body a little more.
    float a = static_cast<float>(camera.rot.y) / 57.29f;
    OVR::Quatf body(0, std::sin(a / 2), 0, std::cos(a / 2));
    OVR::Vector3f place(static_cast<float>(camera.pos.x), static_cast<float>(camera.pos.y) + c.riftExtraHeight,
                        static_cast<float>(camera.pos.z));
    return OVR::Posef(body * pose.Rotation, body.Rotate(pose.Translation * c.riftScale) + place);
}

ovrMatrix4f CalculateViewFromPose(const OVR::Posef& pose) {
    OVR::Posef world = VirtualWorldTransformfromRealPose(pose);
    OVR::Vector3f forward = world.Rotation.Rotate(OVR::Vector3f(0, 0, -1));
    OVR::Vector3f up = world.Rotation.Rotate(OVR::Vector3f(0, 1, 0));
    const OVR::Vector3f& eye = world.Translation;
    OVR::Vector3f target = eye + forward;
    OVR::Vector3f z = normalized(eye - target);
    OVR::Vector3f x = normalized(up.Cross(z));
    OVR::Vector3f y = z.Cross(x);
    ovrMatrix4f view = {
        {{x.x, x.y, x.z, -x.Dot(eye)}, {y.x, y.y, y.z, -y.Dot(eye)}, {z.x, z.y, z.z, -z.Dot(eye)}, {0, 0, 0, 1}}};
    return view;
}
