#pragma once

// The level editor as the engine shell sees it: shown or hidden, its Lua
// table, its start-up, its frame hooks and the factory of its own lines and
// polygons. The editor's windows, tools and projects come with the editor
// components, which replace this file pair; until then a shown editor draws
// nothing and changes nothing.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

class Line2d;
class Line3d;
class Panel;
class Polygon2d;
class TextPanel;

class Editor {
public:
    // The editor is shown (Lua editor.visible).
    bool visible = false;
    // The project database: the project names (each also the project's
    // folder under the resource folder), per project its level names, and
    // the open project and level (-1 before one is opened).
    Array<String> projects;
    Array<Array<String>> projectLevels;
    int currentProject = -1;
    int currentLevel = -1;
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
    // Makes one of the editor's own elements by kind word, named, in its list
    // below: "line" or "Line" a 3D line (type 12), "line2d" or "Line2d" a 2D
    // line (13), "polygon2d" or "Polygon2d" a polygon (26). It belongs to no
    // level and has no scene-graph node. Other kinds answer type 0 with no
    // element.
    ObjectAddress add(String name, String kind);
};

extern Editor editor;

// The editor's own elements, drawn after the level's; owned by the editor.
extern Array<Line3d*> editorLines;
extern Array<Line2d*> editorLines2d;
extern Array<Polygon2d*> editorPolygons2d;
// The editor's windows: its image panels and text panels, drawn over the
// level's and picked after them; empty until the editor builds its windows.
extern Array<Panel*> editorPanels;
extern Array<TextPanel*> editorTextpanels;
