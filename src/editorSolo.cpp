// Solo mode: only the selected meshes and lights are shown until the command
// comes again, which gives every mesh and light of the level the visibility
// it had when solo mode began.

#include "editor.hpp"

#include <algorithm>

#include "level.hpp"
#include "light.hpp"
#include "objects.hpp"

namespace {

// A mesh's and a light's visibility flag.
bool& shownFlag(Object* mesh) { return mesh->visible; }
bool& shownFlag(Light* light) { return light->shown; }

// Saves each element's flag and hides those not kept.
template <class Element>
void hideAllBut(const Array<Element*>& all, const Array<Element*>& kept, Map<Element*, bool>& saved) {
    saved.clear();
    for (Element* element : all) {
        saved[element] = shownFlag(element);
        if (std::find(kept.begin(), kept.end(), element) == kept.end()) shownFlag(element) = false;
    }
}

// Only what the level still holds gets its flag back: nothing removed since
// is reached through a saved key.
template <class Element>
void restore(const Array<Element*>& all, Map<Element*, bool>& saved) {
    for (Element* element : all) {
        auto found = saved.find(element);
        if (found != saved.end()) shownFlag(element) = found->second;
    }
    saved.clear();
}

}  // namespace

void Editor::toggleSolo() {
    if (!soloObjects.empty() || !soloLights.empty()) {
        setShown(solomode, false);
        soloObjects.clear();
        soloLights.clear();
        if (level) {
            restore(level->objects, soloObjectVisibility);
            restore(level->lights, soloLightVisibility);
        }
        soloObjectVisibility.clear();
        soloLightVisibility.clear();
        return;
    }
    if (selectedObjects.empty() && selectedLights.empty()) {
        editorError("Can't solo, no object selected");
        return;
    }
    if (!level) return;
    setShown(solomode, true);
    soloObjects = selectedObjects;
    soloLights = selectedLights;
    hideAllBut(level->objects, soloObjects, soloObjectVisibility);
    hideAllBut(level->lights, soloLights, soloLightVisibility);
}

void Editor::forgetSoloState(const Object* object) { soloObjectVisibility.erase(const_cast<Object*>(object)); }

void Editor::forgetSoloState(const Light* light) { soloLightVisibility.erase(const_cast<Light*>(light)); }
