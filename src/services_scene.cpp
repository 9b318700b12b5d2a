#include "services_scene.hpp"

#include "camera.hpp"
#include "script.hpp"

// Keys and mouse do not move the camera yet.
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
