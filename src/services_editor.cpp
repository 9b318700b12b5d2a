/*
 * Keeps the editor's visible flag, holds the level camera still around its step while the flag is
 * set, and makes elements into global lists by kind word. The drawing hooks do nothing.
 */
#include "services_editor.hpp"

#include "Polygon2d.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "script.hpp"

Editor editor;
Array<Line3d*> editorLines;
Array<Line2d*> editorLines2d;
Array<Polygon2d*> editorPolygons2d;
Array<Panel*> editorPanels;
Array<TextPanel*> editorTextpanels;

namespace {

// The list and the returned address share one pointer; a repeated name makes a second element.
template <class Element>
ObjectAddress made(const String& name, int type, Array<Element*>& list) {
    Element* element = new Element;
    element->name = name;
    list.push_back(element);
    return ObjectAddress(type, element);
}

}  // namespace

void Editor::show() { visible = true; }

bool Editor::isVisible() { return visible; }

bool Editor::scriptInit() {
    LuaType* table = script()->add(String("editor"));
    // Bound by address: a script's write changes visible itself, without going through show().
    script()->add(String("visible"), &visible, table);
    return true;
}

bool Editor::init() { return true; }

void Editor::preCamera() {
    if (!visible) return;
    cWasFrozen = level->camera->freeze;
    level->camera->freeze = true;
}

void Editor::postCamera() {
    if (!visible) return;
    // Needs visible unchanged since preCamera, which saved the flag only if the editor was shown
    // then.
    level->camera->freeze = cWasFrozen;
}

void Editor::draw() {}

void Editor::drawStatus() {}

void Editor::showProjects() {}

ObjectAddress Editor::add(String name, String kind) {
    if (kind == "line" || kind == "Line") return made(name, OBJECT_LINE_SPHERE_BOX, editorLines);
    if (kind == "line2d" || kind == "Line2d") return made(name, OBJECT_LINE_2D, editorLines2d);
    if (kind == "polygon2d" || kind == "Polygon2d") return made(name, OBJECT_POLYGON_2D, editorPolygons2d);
    return ObjectAddress();
}
