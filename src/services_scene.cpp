#include "services_scene.hpp"

#include "gl.hpp"

#include "HmdPose.hpp"
#include "rift.hpp"
#include "script.hpp"

namespace {

int eyeIndex(int eye) { return eye == 1 ? 1 : 0; }

}  // namespace

void Camera::adjust() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glLoadTransposeMatrixf(&riftProjection[eyeIndex(eye)].M[0][0]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Camera::transform() {
    // The head turns with the body's yaw; the view is the inverse of that pose.
    OVR::Posef head(EyeRenderPose[eyeIndex(eye)]);
    float yaw = static_cast<float>(rot.y) * 3.14159265f / 180.0f;
    OVR::Quatf body(OVR::Vector3f(0, 1, 0), yaw);
    OVR::Quatf orientation = (body * head.Rotation).Normalized();
    OVR::Vector3f eyePos =
        body.Rotate(head.Translation) +
        OVR::Vector3f(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.z));
    OVR::Quatf inverse = orientation.Conj();
    GLfloat m[16];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m[column * 4 + row] = inverse.M(row, column);
    m[3] = m[7] = m[11] = 0;
    OVR::Vector3f t = inverse.Rotate(eyePos) * -1.0f;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[15] = 1;
    glLoadMatrixf(m);
}

void Camera::move() {}

bool Animation::scriptInit() {
    script()->add(String("animation"));
    return true;
}

void Animation::perframe() {}

bool MaterialControl::scriptInit() {
    script()->add(String("material"));
    return true;
}

Physics physics;

bool Physics::init() { return true; }

void Physics::perframe() {}
