#include "DrawPanels.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cstdint>

#include "Polygon2d.hpp"
#include "ScriptConsole.hpp"
#include "circle.hpp"
#include "editorDrawn.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "particle2d.hpp"
#include "screenLayout.hpp"
#include "script.hpp"
#include "script_call.hpp"
#include "shader.hpp"
#include "textpanel.hpp"
#include "thumbnails.hpp"
#include "timeingMac.hpp"
#include "videopanel.hpp"

namespace {

// Nothing nearer than this at the start: a panel at or below it never wins.
const float farthestPick = -200;

// The frame whose press or release an editor panel has handled.
uint64_t editorPressFrame = ~uint64_t(0);

// The panel under the pointer so far.
struct Pick {
    float z = farthestPick;
    bool* mouseover = nullptr;
    void (*down)() = nullptr;
    void (*up)() = nullptr;
    const String* name = nullptr;
    bool levelPanel = false;
};

// Strictly inside: a pointer on an edge misses.
bool under(const FloatVector3d& pos, const FloatVector2d& size, const FloatVector2d& pointer) {
    return pos.x < pointer.x && pointer.x < pos.x + size.x && pos.y - size.y < pointer.y && pointer.y < pos.y;
}

template <class Kind>
void scan(const Array<Kind*>& panels, bool levelPanels, Pick& best) {
    for (Kind* panel : panels) {
        panel->mouseover = false;
        if (!panel->visible || !(panel->color.a > 0) || !panel->clickable) continue;
        if (!under(panel->screenPos, panel->screenSize, mouse.pos)) continue;
        if (!(panel->screenPos.z > best.z)) continue;
        best.z = panel->screenPos.z;
        best.mouseover = &panel->mouseover;
        best.down = panel->mouseLDownCallback;
        best.up = panel->mouseLUpCallback;
        best.name = &panel->name;
        best.levelPanel = levelPanels;
    }
}

struct HandlerCall {
    const String* table;
    const String* name;
    const char* handler;
};

// table[name][handler]() when it is a function. Runs protected: the lookups go through the
// script's own metamethods (on the global table, the level's table or the panel's entry), which
// may raise an error as the handler itself may.
int callHandler(lua_State* L) {
    const HandlerCall* call = static_cast<const HandlerCall*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_pushlstring(L, call->table->data(), call->table->size());
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1)) return 0;
    lua_pushlstring(L, call->name->data(), call->name->size());
    lua_gettable(L, -2);
    if (!lua_istable(L, -1)) return 0;
    lua_getfield(L, -1, call->handler);
    if (lua_isfunction(L, -1)) lua_call(L, 0, 0);
    return 0;
}

// Calls table[name][handler]() when it is a function; an error goes to the console. The names
// are only ever keys: no text is built from them and run.
void runHandler(const String& table, const String& name, const char* handler) {
    lua_State* L = script()->state;
    const int top = lua_gettop(L);
    HandlerCall call{&table, &name, handler};
    pushSharedFunction(L, callHandler);
    lua_pushlightuserdata(L, &call);
    LuaOutcome called = protectedCall(L, 1, 0);
    if (!called) console()->write(called.error);
    lua_settop(L, top);
}

template <class A, class B>
void drawMerged(const Array<A*>& first, const Array<B*>& second) {
    const Array<int> order = depthOrder(first, second);
    const size_t split = first.size();
    for (int index : order) {
        const size_t i = static_cast<size_t>(index);
        if (i < split)
            first[i]->draw();
        else
            second[i - split]->draw();
    }
}

template <class Kind>
void drawAll(const Array<Kind*>& items) {
    for (Kind* item : items) item->draw();
}

}  // namespace

void panelPicker() {
    Pick best;
    if (level) {
        scan(level->panels, true, best);
        scan(level->textPanels, true, best);
    }
    scan(editorPanels, false, best);
    scan(editorTextpanels, false, best);
    if (best.mouseover == nullptr) return;
    *best.mouseover = true;

    // A callback or handler may remove the panel, or its level: nothing of it
    // is read after the first call.
    const String name = *best.name;
    const bool levelPanel = best.levelPanel;
    // The panel's entry is in its own level's table: obj for the current
    // level, obj and the level's name for a shown level put aside.
    const Level* current = currentWhileDrawing ? currentWhileDrawing : level;
    const String table = levelPanel && level != current ? "obj" + level->name : String("obj");
    // A press and a release that arrived between the same two frames both act, in the order they
    // came: the release first when the button ends held (it let go of an earlier press).
    struct Edge {
        void (*callback)();
        const char* handler;
    };
    const Edge press{best.down, "onMouseLDown"}, release{best.up, "onMouseLUp"};
    Edge edges[2];
    int count = 0;
    if (mouse.lDown && mouse.lUp && mouse.l) edges[count++] = release;
    if (mouse.lDown) edges[count++] = press;
    if (mouse.lUp && !(mouse.lDown && mouse.l)) edges[count++] = release;
    // Every shown level's pass picks the editor's panels over its own, but a
    // press on one acts once a frame: a toggle would undo itself.
    if (!levelPanel && count > 0) {
        if (editorPressFrame == engineTime.frameCount)
            for (int i = 0; i < count; ++i) edges[i].callback = nullptr;
        editorPressFrame = engineTime.frameCount;
    }
    //: callback.obj.<panel>.onMouseLUp(): a function the game stores in the entry of an image or text panel
    //:   (obj.button.onMouseLUp = function() ... end) is called when the left button is released over the panel; it
    //:   must be clickable and visible, and the panel with the highest pos.z under the mouse wins. A panel of a shown
    //:   level that is not current has its entry in that level's table (objN, N the level's name).
    //: callback.obj.<panel>.onMouseLDown(): as onMouseLUp, when the left button goes down over the panel. A click
    //:   whose press and release both come between two frames calls onMouseLDown, then onMouseLUp, in one frame.
    callFromDrawing([&] {
        for (int i = 0; i < count; ++i) {
            if (edges[i].callback) edges[i].callback();
            if (levelPanel) runHandler(table, name, edges[i].handler);
        }
    });
}

void drawPanels(bool picking) {
    glClear(GL_DEPTH_BUFFER_BIT);
    windowPixelProjection(windowPixelWidth(), windowPixelHeight());
    flatDrawingState();
    glEnable(GL_DEPTH_TEST);

    if (picking && !overlayRepeat) {
        engineTime.startTimer("picking2d");
        panelPicker();
        engineTime.endTimer("picking2d", false);
    }
    glEnable(GL_DEPTH_TEST);

    if (level) {
        drawMerged(level->panels, level->textPanels);
        drawAll(level->thumbnails);
        drawAll(level->videoPanels);
        // A video panel leaves its program and picture units bound; what
        // follows draws with the flat state.
        shader.reset();
        texture2dOff(0, 3);
        drawAll(level->particles2d);
        drawAll(level->lines2d);
        drawAll(level->circles);
    }

    // The editor's items lie over everything of the level.
    glClear(GL_DEPTH_BUFFER_BIT);
    drawMerged(editorTextpanels, editorPanels);
    drawAll(editorLines2d);
    drawAll(editorPolygons2d);
}

void windowPixelProjection(float width, float height) {
    overlayViewport();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void flatDrawingState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    shader.reset();
    // Only the units the hardware has; asking for more is an OpenGL error.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 6); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (unit < 4) glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glDisable(GL_FOG);
}
