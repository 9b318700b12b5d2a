#include "services_editor.hpp"

#include "script.hpp"

Editor editor;

void Editor::show() { visible = true; }

bool Editor::isVisible() { return visible; }

bool Editor::scriptInit() {
    LuaType* table = script()->add(String("editor"));
    script()->add(String("visible"), &visible, table);
    return true;
}

bool Editor::init() { return true; }

void Editor::preCamera() {}

void Editor::postCamera() {}

void Editor::draw() {}

void Editor::drawStatus() {}

void Editor::showProjects() {}
