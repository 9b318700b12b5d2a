#pragma once

// What the drawing tests share: a current level, engine settings of their own
// sized to the window (no scene graph, widescreen or glow, so a plain
// perspective from the camera's clip values) and the hardware program flags as
// the driver has them. Made once a window is open; the level goes before the
// settings return.

#include <memory>

#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "level_test_support.hpp"
#include "overlay_gl_support.hpp"
#include "rift.hpp"

namespace overlaygl {

class DrawingScene {
public:
    DrawingScene() {
        settings.sceneGraph = false;
        settings.widescreenOn = false;
        settings.glowOn = false;
    }
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;

    Level& level() { return scene->scene; }
    // An empty current level in place of the last.
    void freshLevel() {
        scene.reset();
        scene.reset(new leveltest::CurrentLevel);
    }

    // The level seen from the camera at pos with the head still, fog off and
    // black, the renderer's lists and light count as a new run has them, and
    // the whole window as the viewport.
    void plainView(DoubleVector3d pos) {
        glViewport(0, 0, windowWidth, windowHeight);
        for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
        level().fog.on = false;
        level().fog.color = FloatVector3d(0, 0, 0);
        level().camera->pos = pos;
        glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
        shadReset = true;
        listBuild = false;
        lastLevel = nullptr;
    }

    // The window pixel where the level's camera sees a world point.
    Rgb seenAt(float x, float y, float z) {
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        Camera& camera = *level().camera;
        camera.adjust();
        camera.transform();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
        return pixel(static_cast<int>(wx), windowHeight - 1 - static_cast<int>(wy));
    }

    // First, so that the rest is made under them and goes before them.
    WindowSettings settings;

private:
    DriverProgramFlags programFlags;
    std::unique_ptr<leveltest::CurrentLevel> scene{new leveltest::CurrentLevel};
};

}  // namespace overlaygl
