// The editor's frame. The shell runs Editor::draw after each visible level's
// 3D pass, shown or hidden (the back-quote key works while hidden), and
// Editor::drawStatus once after every level.

#include "editor.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cstdint>

#include "DrawMisc.hpp"
#include "conf.hpp"
#include "editorLightmapRebuild.hpp"
#include "editorQuit.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "line.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"
#include "timeingMac.hpp"

namespace {

// The frame whose back-quote key was last read. The pass runs once per
// visible level; reading the key once per frame keeps two levels from
// toggling the editor twice (and so never). None is read yet.
uint64_t keyReadInFrame = UINT64_MAX;

template <class Visit>
void forEachBarEntry(Visit visit) {
    for (Array<ObjectAddress>* bar : {&buttonsL, &buttonsLB, &buttonsLI, &buttonsR, &buttonsRB, &buttonsRI, &buttonsT,
                                      &buttonsTB, &buttonsTI, &buttonsB, &buttonsBB, &buttonsBI})
        for (const ObjectAddress& entry : *bar) visit(entry);
}

void showChrome(bool bars) {
    for (const ObjectAddress* background : {&editorLeftBkg, &editorRightBkg, &editorTopBkg, &editorBottomBkg})
        setShown(*background, bars);
    forEachBarEntry([bars](const ObjectAddress& entry) { setShown(entry, bars); });
    // The tooltip is the bars' to show; it only goes with them.
    if (!bars) {
        setShown(tooltipBkg, false);
        setShown(tooltipText, false);
    }
}

void placeTitleAndHelp(bool shown, bool expert) {
    TextPanel* title = textAt(viewTitle);
    TextPanel* help = textAt(toolCommands);
    TextPanel* held = textAt(stickyToolCommands);
    if (!shown) {
        help->visible = held->visible = title->visible = false;
        return;
    }
    // The input handler keeps the current tool's help in toolCommandsStart.
    if (help->caption != toolCommandsStart) help->setText(toolCommandsStart);
    const float width = static_cast<float>(conf->currentWidth);
    help->visible = title->visible = true;
    title->pos.x = width * 0.5f - 0.5f * title->scale.x;
    help->pos.x = held->pos.x = width - (expert ? 10 : 60);
}

// With several visible levels the shell runs the pass once for each. The
// keys, the mouse's drags and the side windows are taken in one of them only,
// that of the level drawn last (on top: the first loaded of the visible
// ones), so a command runs once and acts on that level; run twice, a toggle
// (solo, a window's key) would undo itself. A pass for a level the shell
// does not list takes them too.
bool takesInput(const Level* drawn) {
    const Level* top = nullptr;
    bool listed = false;
    for (const Level* loaded : loadedLevels) {
        if (!loaded->visible) continue;
        if (top == nullptr) top = loaded;
        if (loaded == drawn) listed = true;
    }
    return !listed || drawn == top;
}

// The game's cursor texture and size are saved once per shown period. A flag
// of its own says so: the game's texture may itself be -1 (an untextured
// cursor), which must come back too.
bool cursorTextureSaved = false;

// The game's cursor texture and size come back.
void giveCursorTextureBack() {
    if (!cursorTextureSaved) return;
    mouse.cursorTexture = oldEditorMouseTextureId;
    mouse.cursorSize = oldEditorMouseScale;
    oldEditorMouseTextureId = -1;
    cursorTextureSaved = false;
}

// While shown the editor draws its own white cursor; drawStatus gives the
// game's colour and visibility back at the end of every frame.
void takeCursorOver() {
    oldEditorMouseVisible = mouse.visible;
    oldEditorMouseColor = mouse.color;
    if (!cursorTextureSaved) {
        oldEditorMouseTextureId = mouse.cursorTexture;
        oldEditorMouseScale = mouse.cursorSize;
        cursorTextureSaved = true;
    }
    mouseVisibleHack = true;
    mouse.visible = true;
    mouse.color = FloatVector4d(1, 1, 1, 1);
    if (mousetexid == -1) mousetexid = textureLibrary.load(Path("mouse.tga"));
    if (mouse.cursorTexture != mousetexid) {
        mouse.cursorTexture = mousetexid;
        const ImageData image = texture.info(mousetexid);
        mouse.cursorSize = FloatVector2d(static_cast<float>(image.width), static_cast<float>(image.height));
    }
}

// The state the selection, manipulators and markers draw in: no textures on
// units 0 to 8 (the last of them left active), lines pulled a little towards
// the eye. Only the units the hardware has: asking for more is an error.
void prepareOverlayState() {
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 9); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (unit <= 2) glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(1, 1);
}

}  // namespace

void Editor::draw() {
    // Frames run without the editor's start-up (as the renderer's tests do)
    // have none of its elements.
    if (toolCommands.pointer == nullptr) return;
    TextPanel* help = textAt(toolCommands);
    const float shade = help->mouseover ? 0.0f : 1.0f;
    help->color.r = help->color.g = help->color.b = shade;

    if (renderLMMode) {
        // The first pass may draw another shown level: the selection, and the
        // lights and lightmaps its bake uses, are the current level's.
        callFromDrawing([this] { rebuildSelectedLightmaps(); });
        renderLMMode = false;
    }

    if (keyReadInFrame != engineTime.frameCount) {
        keyReadInFrame = engineTime.frameCount;
        if (keyboard.backquoteUp) {
            const bool wasShown = visible;
            visible = !visible;
            if (wasShown) {
                hidingFrame = true;
                forceGui("main", true);
                keepViewWhileHidden();
            }
        } else {
            hidingFrame = false;
        }
    }
    // The question of a close request is the shown editor's to ask.
    if (answerCloseRequest()) visible = true;
    if (visible) bringViewBack();
    // The editor's view reaches its bars: no letterbox of the game's over it.
    wholeWindowView = visible;

    for (const ObjectAddress& line : gridLines) static_cast<Line3d*>(line.pointer)->visible = visible;
    placeTitleAndHelp(visible, expertMode);
    showChrome(barsShown());

    const bool banner = visible && scriptBannerVisible;
    setShown(scriptBkg, banner);
    setShown(scriptText, banner);
    if (!visible) giveCursorTextureBack();

    if (!visible && !hidingFrame) return;

    if (takesInput(level)) {
        tools();
        drawProjects();
        drawExplorer();
        drawUv();
        drawScript();
        drawProperties();
        drawMaterial();
        drawNew();
        // After the windows, so that a window that refuses to open says so in
        // the frame of its key: a long frame would leave the key unanswered.
        drawAlerts();
    }
    // The hiding frame, or the input handler hid the editor.
    if (!visible) return;

    takeCursorOver();
    updateButtonBars();

    if (!editorButtonDownHack && toolActive("selectobjects", "main")) doEditorPickingObjects();
    if (!editorButtonDownHack && toolActive("selectpolygons", "main")) doEditorPickingPolygons();
    if (!editorButtonDownHack && toolActive("selectvertices", "main")) doEditorPickingVertices();
    if (!editorButtonDownHack && toolActive("selectedges", "main")) doEditorPickingEdges();

    prepareOverlayState();
    drawSelection();
    drawArrowCamera();
    drawSelectedPolygons();
    glPolygonOffset(0, 0);
    glDisable(GL_POLYGON_OFFSET_LINE);
    drawSceneMarkers();
}

void Editor::drawStatus() {
    if (mouseVisibleHack || visible) {
        mouse.color = oldEditorMouseColor;
        mouse.visible = oldEditorMouseVisible;
        mouseVisibleHack = false;
    }
    drawLightmapBanner();
}
