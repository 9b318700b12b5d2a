#include "services_editor.hpp"

#include "camera.hpp"
#include "script.hpp"
#include "services_level.hpp"

Editor editor;

void Editor::show() { visible = true; }

bool Editor::isVisible() { return visible; }

bool Editor::scriptInit() {
    LuaType* table = script()->add(String("editor"));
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
    level->camera->freeze = cWasFrozen;
}

void Editor::draw() {}

void Editor::drawStatus() {}

void Editor::showProjects() {}

ObjectAddress Editor::add(String name, String kind) { return ObjectAddress(); }
