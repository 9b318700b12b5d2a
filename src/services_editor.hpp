#pragma once

// The level editor as the engine shell sees it: shown or hidden, its Lua
// table, its start-up and its frame hooks. The editor's windows, tools and
// projects come with the editor components, which replace this file pair;
// until then a shown editor draws nothing and changes nothing.

#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

class Editor {
public:
    // The editor is shown (Lua editor.visible).
    bool visible = false;
    // The level camera's freeze flag, kept by preCamera for postCamera.
    bool cWasFrozen = false;

    // Makes the editor visible.
    void show();
    // Whether the editor is shown.
    bool isVisible();
    // Registers the Lua table editor (with the field visible); always true.
    bool scriptInit();
    // The editor's start-up; always true.
    bool init();
    // Around the level camera's per-frame step: while the editor is shown the
    // camera is frozen (the editor moves it itself), and its own freeze flag
    // comes back afterwards. Hidden, neither touches the camera.
    void preCamera();
    void postCamera();
    // The editor's pass inside each level's drawing.
    void draw();
    // The editor's status drawing after every level.
    void drawStatus();
    // Opens the projects dialog.
    void showProjects();
    // Makes one of the editor's own screen elements by kind word; none of
    // those kinds exists yet, so every kind answers type 0 with no element.
    ObjectAddress add(String name, String kind);
};

extern Editor editor;
