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

// Every saved flag back: the holder rule keeps removed elements out of the
// maps (Editor::letGo).
template <class Element>
void restore(Map<Element*, bool>& saved) {
    for (const auto& entry : saved) shownFlag(entry.first) = entry.second;
    saved.clear();
}

}  // namespace

void Editor::toggleSolo() {
    if (soloing()) {
        endSolo();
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

bool Editor::soloing() const { return !soloObjects.empty() || !soloLights.empty(); }

void Editor::endSolo() {
    setShown(solomode, false);
    soloObjects.clear();
    soloLights.clear();
    restore(soloObjectVisibility);
    restore(soloLightVisibility);
}

void Editor::forgetSoloState(const void* element) {
    if (soloing()) forgetSoloStates({element});
}

void Editor::forgetSoloStates(const std::unordered_set<const void*>& elements) {
    if (!soloing()) return;
    const auto gone = [&elements](const void* element) { return elements.count(element) > 0; };
    soloObjects.erase(std::remove_if(soloObjects.begin(), soloObjects.end(), gone), soloObjects.end());
    soloLights.erase(std::remove_if(soloLights.begin(), soloLights.end(), gone), soloLights.end());
    for (const void* element : elements) {
        soloObjectVisibility.erase(static_cast<Object*>(const_cast<void*>(element)));
        soloLightVisibility.erase(static_cast<Light*>(const_cast<void*>(element)));
    }
    // With the last soloed element gone, the others are shown as before.
    if (!soloing()) endSolo();
}
