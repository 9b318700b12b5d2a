#include "EditorProperties.hpp"

#include "Containers.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "editorKept.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "textureLevel.hpp"

ObjectAddress propertiesFade;
ObjectAddress lmTag, lmTagW, lmTagWBkg, lmTagWBkgTop, lmTagH, lmTagHBkg, lmTagHBkgTop;
ObjectAddress propCollide, propCollideBkg, propCollideBkgTop, propCollideChecked;
ObjectAddress propStatic, propStaticBkg, propStaticBkgTop, propStaticChecked;
ObjectAddress noclip, noclipBkg, noclipBkgTop, noclipChecked;
bool propertiesVisible = false;
bool lmTagWActive = false, lmTagHActive = false;

namespace {

// The largest side a typed size may reach.
const int largestTypedSide = 4096;

const Color fieldColor(0.2f, 0.5f, 0.2f, 1);
const Color fieldInner(0.2f, 0.3f, 0.2f, 1);

Array<ObjectAddress> allElements() {
    return {propertiesFade,
            lmTag,
            lmTagW,
            lmTagWBkg,
            lmTagWBkgTop,
            lmTagH,
            lmTagHBkg,
            lmTagHBkgTop,
            propCollide,
            propCollideBkg,
            propCollideBkgTop,
            propCollideChecked,
            propStatic,
            propStaticBkg,
            propStaticBkgTop,
            propStaticChecked,
            noclip,
            noclipBkg,
            noclipBkgTop,
            noclipChecked};
}

// The size row sits this far above the bottom edge's row of the window:
// above the bottom bar and the "Solo Mode" label, which would cover it.
const float sizeRowLift = barDepth + 30;
// The check boxes' row, at the top of the window's area.
const float checkBoxTop = windowTop;

// A size field: its digits, the outer box and the inner box. A press anywhere
// on it (its rim and its digits too) makes it the field typed digits go to.
void makeField(const char* name, float x, ObjectAddress& digits, ObjectAddress& outer, ObjectAddress& inner,
               void (*onPress)()) {
    const String base(name);
    digits = hiddenText(name, x + 10, -360, 96, "256");
    outer = hiddenPanel((base + "Bkg").c_str(), x, -356, 93, fieldColor, 60, 26, false);
    inner = hiddenPanel((base + "BkgTop").c_str(), x + 2, -358, 94, fieldInner, 56, 22, false);
    panelAt(outer)->keepAspectRatio = panelAt(inner)->keepAspectRatio = true;
    panelAt(outer)->mouseLDownCallback = panelAt(inner)->mouseLDownCallback = onPress;
    textAt(digits)->mouseLDownCallback = onPress;
}

// A check box: its label, the outer square that takes the click, the black
// inner square and the check mark.
void makeCheckBox(const char* name, const char* label, float x, ObjectAddress& text, ObjectAddress& outer,
                  ObjectAddress& inner, ObjectAddress& mark, void (*onRelease)()) {
    const String base(name);
    text = hiddenText(name, x + 30, checkBoxTop, 96, label);
    outer = hiddenPanel((base + "Bkg").c_str(), x, checkBoxTop, 96, fieldColor, 20, 20, false, onRelease);
    inner = hiddenPanel((base + "BkgTop").c_str(), x + 2, checkBoxTop - 2, 97, Color(0, 0, 0, 1), 16, 16, false);
    mark = hiddenPanel((base + "Checked").c_str(), x + 4, checkBoxTop - 4, 98, fieldColor, 12, 12, false);
    panelAt(inner)->clickable = panelAt(mark)->clickable = false;
}

Object* firstSelected() { return selectedObjects.empty() ? nullptr : selectedObjects[0]; }

// Enter or a press: no field stays active, and with one mesh selected its
// entry's sides become powers of two and the file is written.
void commitSizes() {
    lmTagWActive = false;
    if (selectedObjects.size() == 1) {
        IntVector2d& size = lmSizes[selectedObjects[0]->name];
        size.x = targetPowerOf2(size.x);
        size.y = targetPowerOf2(size.y);
        editor.saveLightmapSizes();
    }
    lmTagHActive = false;
}

// One typed key on a side: backspace drops the last digit, a digit is
// appended unless the side would pass the largest one.
void typeInto(int& side, int code) {
    if (code == keyBackspace) {
        side = static_cast<int>(static_cast<float>(side) * 0.1f);
    } else if (code >= '0' && code <= '9') {
        const long typed = static_cast<long>(side) * 10 + (code - '0');
        if (typed <= largestTypedSide) side = static_cast<int>(typed);
    }
}

bool enterTyped() {
    for (const TypedKey& key : keyboard.typed)
        if (key.code == 13) return true;
    return false;
}

// A check box's change of the mesh's settings, recorded as one undo step.
void toggleRecorded(void (*toggle)(Object&)) {
    Object* mesh = firstSelected();
    if (!mesh) return;
    const int before = keepMeshFlags(*mesh);
    toggle(*mesh);
    editor.undoHistory.add(meshFlagsEdit(before, *mesh));
}

void flipCollide(Object& mesh) {
    mesh.collide = !mesh.collide;
    Array<Object*>& list = level->collideObjects;
    if (!mesh.collide) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] != &mesh) continue;
            list.erase(static_cast<int>(i));
            break;
        }
    } else {
        list.push_back(&mesh);
    }
}

void flipStatic(Object& mesh) { mesh.flags ^= OBJECT_FLAG_STATIC; }

void flipNoclip(Object& mesh) {
    mesh.noclip = !mesh.noclip;
    mesh.flags ^= OBJECT_FLAG_NOCLIP;
}

}  // namespace

void setLmTagWActive() { lmTagWActive = true; }
void setLmTagHActive() { lmTagHActive = true; }

void toggleCollide() { toggleRecorded(flipCollide); }
void toggleStatic() { toggleRecorded(flipStatic); }
void toggleNoclip() { toggleRecorded(flipNoclip); }

void Editor::initProperties() {
    propertiesFade = windowFade("properties");
    lmTag = hiddenText("lmTag", 55, -360, 94, "Lightmap Size:");
    makeField("lmTagW", 170, lmTagW, lmTagWBkg, lmTagWBkgTop, setLmTagWActive);
    makeField("lmTagH", 240, lmTagH, lmTagHBkg, lmTagHBkgTop, setLmTagHActive);
    makeCheckBox("propCollide", "Collide", 60, propCollide, propCollideBkg, propCollideBkgTop, propCollideChecked,
                 toggleCollide);
    makeCheckBox("propStatic", "Static", 200, propStatic, propStaticBkg, propStaticBkgTop, propStaticChecked,
                 toggleStatic);
    makeCheckBox("noclip", "No Clip", 300, noclip, noclipBkg, noclipBkgTop, noclipChecked, toggleNoclip);
}

void Editor::drawProperties() {
    const Array<ObjectAddress> elements = allElements();
    if (!stepSideWindow("properties", propertiesVisible, elements)) return;
    // The window edits one mesh: with none or several selected it shows nothing.
    if (selectedObjects.size() != 1) {
        for (const ObjectAddress& element : elements) setShown(element, false);
        return;
    }
    Object* mesh = selectedObjects[0];

    // Keys typed fast arrive together: an enter among them commits where it
    // was typed, after the digits before it. Keys typed into the console are
    // not the fields'.
    const bool keys = !keysTakenElsewhere();
    if (mouse.lDown || (keys && keyboard.enterDown && !enterTyped())) commitSizes();

    setShown(propCollideChecked, mesh->collide);
    setShown(propStaticChecked, (mesh->flags & OBJECT_FLAG_STATIC) != 0);
    setShown(noclipChecked, (mesh->flags & OBJECT_FLAG_NOCLIP) != 0);

    loadLightmapSizes();
    if (lmSizes.find(mesh->name) == lmSizes.end()) lmSizes[mesh->name] = IntVector2d{256, 256};
    IntVector2d& size = lmSizes[mesh->name];
    // The texts show the sides before this frame's typing.
    textAt(lmTagW)->setText(String(size.x));
    textAt(lmTagH)->setText(String(size.y));
    for (const TypedKey& key : keys ? keyboard.typed : Array<TypedKey>()) {
        if (key.code == 13) {
            commitSizes();
            continue;
        }
        if (lmTagWActive) typeInto(size.x, key.code);
        if (lmTagHActive) typeInto(size.y, key.code);
    }

    const float active = 0.4f, inactive = 0.3f;
    panelAt(lmTagWBkgTop)->color.g = lmTagWActive ? active : inactive;
    panelAt(lmTagHBkgTop)->color.g = lmTagHActive ? active : inactive;
    for (const ObjectAddress* inner : {&lmTagWBkgTop, &lmTagHBkgTop}) {
        Color& color = panelAt(*inner)->color;
        color.r = color.b = 0.2f;
    }

    // The size row sits at the bottom of the window whatever its height.
    const float bottom = sizeRowLift - static_cast<float>(conf->currentHeight);
    textAt(lmTag)->pos.y = textAt(lmTagW)->pos.y = textAt(lmTagH)->pos.y = bottom + 25;
    panelAt(lmTagWBkg)->pos.y = panelAt(lmTagHBkg)->pos.y = bottom + 28;
    panelAt(lmTagWBkgTop)->pos.y = panelAt(lmTagHBkgTop)->pos.y = bottom + 26;
}
