// The editor's hooks around the level camera's per-frame step: a shown editor
// freezes the camera for the step and gives it its own flag back afterwards.

#include <gtest/gtest.h>

#include "camera.hpp"
#include "level.hpp"
#include "services_editor.hpp"

TEST(EditorCameraHooks, FreezeTheCameraOnlyWhileTheEditorIsShown) {
    struct Case {
        bool shown;
        bool frozenBefore;
        bool frozenDuring;
    };
    const Case cases[] = {
        {true, false, true},
        {true, true, true},
        {false, false, false},
        {false, true, true},
    };
    Level* savedLevel = level;
    Level scene;
    level = &scene;
    Editor hooks;
    for (const Case& c : cases) {
        hooks.visible = c.shown;
        scene.camera->freeze = c.frozenBefore;
        hooks.preCamera();
        EXPECT_EQ(scene.camera->freeze, c.frozenDuring) << c.shown << c.frozenBefore;
        hooks.postCamera();
        EXPECT_EQ(scene.camera->freeze, c.frozenBefore) << c.shown << c.frozenBefore;
    }
    level = savedLevel;
}
