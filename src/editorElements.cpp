/*
 * Builds the hidden elements of side windows and switches them along with their window. The
 * builders add an element by name through Editor::add, fill in its fields and return its address;
 * stepSideWindow later hands such addresses to setShown.
 */
#include "editorElements.hpp"

#include "editor.hpp"
#include "panel.hpp"
#include "textpanel.hpp"

ObjectAddress hiddenText(const char* name, float x, float y, float z, const char* text, void (*onRelease)()) {
    ObjectAddress address = Editor::add(name, "textpanel");
    TextPanel* t = textAt(address);
    t->pos = FloatVector3d(x, y, z);
    t->color = Color(1, 1, 1, 1);
    t->percent = false;
    t->setText(text);
    t->mouseLUpCallback = onRelease;
    t->visible = false;
    return address;
}

ObjectAddress hiddenPanel(const char* name, float x, float y, float z, Color color, float width, float height,
                          bool percent, void (*onRelease)()) {
    ObjectAddress address = Editor::add(name, "panel");
    Panel* p = panelAt(address);
    p->pos = FloatVector3d(x, y, z);
    p->color = color;
    p->scale = FloatVector2d(width, height);
    p->percent = percent;
    p->mouseLUpCallback = onRelease;
    p->visible = false;
    return address;
}

ObjectAddress windowFade(const String& window) {
    return hiddenPanel((window + "Fade").c_str(), 0, 0, 90, Color(0, 0, 0, 0.5f), 1, 1, true);
}

bool stepSideWindow(const String& window, bool& shown, const Array<ObjectAddress>& elements) {
    // With neither call true the flag stays as it is and is still applied to the elements below,
    // so a flag the window changed by itself takes effect at the next step.
    if (editor.deactivateGui(window))
        shown = false;
    else if (editor.activateGui(window))
        shown = true;
    for (const ObjectAddress& element : elements) setShown(element, shown);
    return shown;
}
