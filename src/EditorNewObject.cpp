/*
 * Builds the new-object menu hidden, then on each drawn frame looks up the pressed key in a table
 * of create functions and hands the shown flag to the shared side-window step.
 */
#include "EditorNewObject.hpp"

#include "editor.hpp"
#include "editorButtons.hpp"
#include "editorElements.hpp"
#include "textpanel.hpp"

ObjectAddress newFade, newTypesBkg, newTypes;
bool newActive = false;

const char* const newTypesHelp = "Select:\n\nc\t:\tCube\ng\t:\tGrid\nl\t:\tLight\ns\t:\tSpotlight\n\nctrl - x: Cancel";

namespace {

// The menu's keys in the order they are tested; a frame types one key.
const struct {
    const char* key;
    void (*create)();
} menuKeys[] = {
    {"c", addCubeAction},
    {"s", addSpotlightAction},
    {"l", addPointLightAction},
    {"g", addGridAction},
};

}  // namespace

void Editor::initNew() {
    newFade = windowFade("new");
    // Depth 91 puts the grey panel behind the help text at 92.
    newTypesBkg = hiddenPanel("newTypesBkg", windowLeft, windowTop, 91, Color(0.5f, 0.5f, 0.5f, 1), 200, 200, false);
    newTypes = hiddenText("newTypes", windowLeft, windowTop, 92, newTypesHelp);
}

void Editor::drawNew() {
    if (newActive) {
        for (const auto& entry : menuKeys) {
            if (!activateEvent(entry.key, false, "new")) continue;
            entry.create();
            newActive = false;
            break;
        }
        if (newActive && activateEvent("x", true, "new")) newActive = false;
    }
    // Runs while the menu is closed too: the code above only clears newActive, so opening has to
    // come from this step.
    stepSideWindow("new", newActive, {newFade, newTypesBkg, newTypes});
}
