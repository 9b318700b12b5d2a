#pragma once

// What the drawing tests share: a current level, engine settings of their own
// (no scene graph, widescreen or glow, so a plain perspective from the
// camera's clip values) and the hardware program flags as the driver has them.
// Made once a window is open; the level goes before the settings return.

#include <memory>

#include "conf.hpp"
#include "level_test_support.hpp"
#include "overlay_gl_support.hpp"

namespace overlaygl {

class DrawingScene {
public:
    DrawingScene() {
        conf = &settings;
        settings.sceneGraph = false;
        settings.widescreenOn = false;
        settings.glowOn = false;
    }
    ~DrawingScene() {
        scene.reset();
        conf = savedConf;
    }
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;

    Level& level() { return scene->scene; }

    Conf settings;

private:
    Conf* savedConf = conf;
    DriverProgramFlags programFlags;
    std::unique_ptr<leveltest::CurrentLevel> scene{new leveltest::CurrentLevel};
};

}  // namespace overlaygl
