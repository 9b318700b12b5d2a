// The overlay's picking: which panel a pointer and a button edge reach, what
// runs for it (its C callback, then its Lua handler found by name), the draw
// order of merged panel lists, and the letterbox bars' geometry. No window:
// drawing calls reach no context.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "DrawMisc.hpp"
#include "DrawPanels.hpp"
#include "GlutMac.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "level_test_support.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "script_test_support.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

namespace {

// Appends to the Lua global log, so that C callbacks and Lua handlers leave
// one record in the order they ran.
void logInLua(const char* entry) {
    // The entry is pasted between single quotes in the Lua source, so it must hold no quote or
    // backslash.
    const std::string code = std::string("log = (log or '') .. '") + entry + ";'";
    luaL_dostring(scripttest::host()->state, code.c_str());
}
void cDown() { logInLua("C down"); }
void cUp() { logInLua("C up"); }

enum Group { levelImage, levelText, editorImage, editorText };

// x and y are the top left corner and y runs negative downwards, so the box spans x to x + w and y
// down to y - h. A larger z is nearer the viewer.
struct Box {
    float x, y, w, h, z;
};

struct Candidate {
    Group group;
    const char* name;
    Box box;
    bool visible = true;
    float alpha = 1;
    bool clickable = true;
};

class OverlayPicking : public ::testing::Test {
protected:
    void SetUp() override {
        // conf is a global pointer and settings ends with the fixture, so TearDown has to put the
        // kept pointer back.
        kept = conf;
        conf = &settings;
        mouse = Mouse();
        run("log = '' obj = {}");
        // Both handlers are closures over name, so the name reaches the log as a value and its
        // text is never read as Lua code.
        run("function handlersFor(name) return { "
            "onMouseLUp = function() log = log .. 'Lua up ' .. name .. ';' end, "
            "onMouseLDown = function() log = log .. 'Lua down ' .. name .. ';' end } end");
        scripttest::clearConsole();
    }
    void TearDown() override {
        removePanels();
        conf = kept;
        // SecondEyeHoldsTheCrossFade ends with this flag set, and the next test would otherwise
        // start as a repeated eye.
        overlayRepeat = false;
    }
    // The lists hold plain pointers and the fixture deletes what they point to, so a panel pushed
    // to one must come from new and stand in one list only.
    void removePanels() {
        for (Panel* p : current.scene.panels) delete p;
        for (TextPanel* p : current.scene.textPanels) delete p;
        for (Panel* p : editorPanels) delete p;
        for (TextPanel* p : editorTextpanels) delete p;
        current.scene.panels.clear();
        current.scene.textPanels.clear();
        editorPanels.clear();
        editorTextpanels.clear();
    }
    static void run(const std::string& code) { ASSERT_EQ(luaL_dostring(scripttest::host()->state, code.c_str()), 0); }
    // obj[name] = handlersFor(name), the name passed as a value.
    static void giveHandlers(const char* name) {
        lua_State* L = scripttest::host()->state;
        lua_getglobal(L, "obj");
        lua_pushstring(L, name);
        lua_getglobal(L, "handlersFor");
        lua_pushstring(L, name);
        // The call replaces the function and its argument with the new table, so the stack holds
        // obj, name, table. lua_settable takes the upper two and the pop takes obj, which leaves
        // the stack as it was.
        lua_call(L, 1, 1);
        lua_settable(L, -3);
        lua_pop(L, 1);
    }

    // A panel of the group with that box as its last draw left it, both C
    // callbacks, and Lua handlers that log under its name.
    template <class Kind>
    Kind* place(const Candidate& c) {
        Kind* panel = new Kind;
        panel->name = c.name;
        panel->screenPos = FloatVector3d(c.box.x, c.box.y, c.box.z);
        panel->screenSize = FloatVector2d(c.box.w, c.box.h);
        panel->visible = c.visible;
        panel->color.a = c.alpha;
        panel->clickable = c.clickable;
        panel->mouseLDownCallback = cDown;
        panel->mouseLUpCallback = cUp;
        // Editor panels get handlers too, so a log without their Lua entries means that the picker
        // left them out. Entries go by name, so panels in one case need different names.
        giveHandlers(c.name);
        return panel;
    }
    void add(const Candidate& c) {
        switch (c.group) {
            case levelImage:
                current.scene.panels.push_back(place<Panel>(c));
                break;
            case levelText:
                current.scene.textPanels.push_back(place<TextPanel>(c));
                break;
            case editorImage:
                editorPanels.push_back(place<Panel>(c));
                break;
            case editorText:
                editorTextpanels.push_back(place<TextPanel>(c));
                break;
        }
    }
    // The names of the panels marked moused over.
    std::string mousedOver() {
        std::string names;
        auto collect = [&](const auto& list) {
            for (const auto* p : list)
                if (p->mouseover) names += p->name + ";";
        };
        collect(current.scene.panels);
        collect(current.scene.textPanels);
        collect(editorPanels);
        collect(editorTextpanels);
        return names;
    }

    Conf settings;
    Conf* kept = nullptr;
    leveltest::CurrentLevel current;
};

TEST_F(OverlayPicking, PointerAndButtonsChooseOnePanel) {
    const Box box{100, -100, 50, 40, 0};  // x 100 to 150, y -100 down to -140
    struct Case {
        const char* what;
        std::vector<Candidate> panels;
        FloatVector2d pointer;
        bool down, up;
        const char* over;   // the moused-over panel, ";"-terminated
        const char* log;    // what ran, in order
        // When both edges fall in one frame, this tells their order: not held at the end means the
        // press came first, held means the release did, with a new press after it.
        bool held = false;  // the button ends the frame held
    };
    // The pointer has to be strictly inside: x 120 hits the box from 100 to 150, while 100 and 150
    // miss. Depth decides next, so z 1 beats z 0, and a panel must lie above -200: -150 is picked,
    // -200 is not. Hidden, fully transparent or unclickable panels are passed over, so the one
    // beneath gets the click. In the last tie a level text beats an editor image, so level before
    // editor outranks image before text.
    const Case cases[] = {
        {"inside, released", {{levelImage, "a", box}}, {120, -120}, false, true, "a;", "C up;Lua up a;"},
        {"inside, pressed", {{levelText, "t", box}}, {120, -120}, true, false, "t;", "C down;Lua down t;"},
        {"no button", {{levelImage, "a", box}}, {120, -120}, false, false, "a;", ""},
        {"press and release in one frame",
         {{levelImage, "a", box}},
         {120, -120},
         true,
         true,
         "a;",
         "C down;Lua down a;C up;Lua up a;"},
        {"release and press in one frame",
         {{levelImage, "a", box}},
         {120, -120},
         true,
         true,
         "a;",
         "C up;Lua up a;C down;Lua down a;",
         true},
        {"on the left edge", {{levelImage, "a", box}}, {100, -120}, false, true, "", ""},
        {"on the right edge", {{levelImage, "a", box}}, {150, -120}, false, true, "", ""},
        {"on the top edge", {{levelImage, "a", box}}, {120, -100}, false, true, "", ""},
        {"on the bottom edge", {{levelImage, "a", box}}, {120, -140}, false, true, "", ""},
        {"never drawn", {{levelImage, "a", {0, 0, 0, 0, 0}}}, {0, 0}, false, true, "", ""},
        {"clear over another",
         {{levelImage, "low", box}, {levelImage, "clear", {100, -100, 50, 40, 5}, true, 0}},
         {120, -120},
         false,
         true,
         "low;",
         "C up;Lua up low;"},
        {"hidden over another",
         {{levelImage, "low", box}, {levelText, "hidden", {100, -100, 50, 40, 5}, false}},
         {120, -120},
         false,
         true,
         "low;",
         "C up;Lua up low;"},
        {"unclickable over another",
         {{levelImage, "low", box}, {editorImage, "inert", {100, -100, 50, 40, 5}, true, 1, false}},
         {120, -120},
         false,
         true,
         "low;",
         "C up;Lua up low;"},
        {"nearest wins whatever its group",
         {{levelImage, "level", box}, {editorText, "editor", {100, -100, 50, 40, 1}}},
         {120, -120},
         false,
         true,
         "editor;",
         "C up;"},
        {"equal depth: image before text",
         {{levelText, "text", box}, {levelImage, "image", box}},
         {120, -120},
         false,
         true,
         "image;",
         "C up;Lua up image;"},
        {"equal depth: list order",
         {{levelImage, "first", box}, {levelImage, "second", box}},
         {120, -120},
         false,
         true,
         "first;",
         "C up;Lua up first;"},
        {"equal depth: level before editor",
         {{editorImage, "editor", box}, {levelText, "level", box}},
         {120, -120},
         false,
         true,
         "level;",
         "C up;Lua up level;"},
        {"clipped away but above -200",
         {{levelImage, "deep", {100, -100, 50, 40, -150}}},
         {120, -120},
         false,
         true,
         "deep;",
         "C up;Lua up deep;"},
        {"at -200", {{levelImage, "floor", {100, -100, 50, 40, -200}}}, {120, -120}, false, true, "", ""},
        {"editor panels run no Lua", {{editorText, "e", box}}, {120, -120}, true, false, "e;", "C down;"},
    };
    for (const Case& c : cases) {
        ++engineTime.frameCount;  // each case is a frame of its own
        removePanels();
        run("log = ''");
        for (const Candidate& candidate : c.panels) add(candidate);
        mouse.pos = c.pointer;
        mouse.lDown = c.down;
        mouse.lUp = c.up;
        mouse.l = c.held;
        panelPicker();
        EXPECT_EQ(mousedOver(), c.over) << c.what;
        EXPECT_EQ(scripttest::eval("log"), c.log) << c.what;
    }
}

TEST_F(OverlayPicking, HandlersAreFoundByNameAlone) {
    // A name that would end the text of a handler call built from it.
    const char* odd = "a'] log = log .. 'injected;' --";
    lua_pushstring(scripttest::host()->state, odd);
    lua_setglobal(scripttest::host()->state, "odd");
    add({levelImage, odd, {0, 0, 100, 100, 0}});
    mouse.pos = FloatVector2d(50, -50);
    // The flag stays set for the four picks of this test, so each one counts as a release over the
    // panel.
    mouse.lUp = true;
    panelPicker();
    EXPECT_EQ(scripttest::eval("log"), std::string("C up;Lua up ") + odd + ";");

    // A failing handler reports on the console; no handler or no entry runs nothing.
    run("obj[odd].onMouseLUp = function() error('handler broke') end");
    panelPicker();
    EXPECT_NE(scripttest::lastMessage().find("handler broke"), std::string::npos) << scripttest::lastMessage();
    // The failing pick had already logged its C up. Clearing here leaves just the two picks that
    // follow: one with an entry but no handler, one with no entry.
    run("log = '' obj[odd].onMouseLUp = nil");
    panelPicker();
    run("obj[odd] = nil");
    panelPicker();
    EXPECT_EQ(scripttest::eval("log"), "C up;C up;");
}

TEST_F(OverlayPicking, ClicksReachPanelsDrawnInAnEarlierFrame) {
    // Window and eye texture have the same size, so window points map one to one: 150, 150 becomes
    // x 150, y -150, inside the panel's x 100 to 300 and y -100 to -200.
    settings.eyeTextureWidth = settings.currentWidth = 800;
    settings.eyeTextureHeight = settings.currentHeight = 600;
    settings.currentWindowed = true;
    Panel* panel = new Panel;
    panel->name = "b";
    panel->pos = FloatVector3d(100, -100, 0);
    panel->scale = FloatVector2d(200, 100);
    current.scene.panels.push_back(panel);
    run("obj.b = { onMouseLUp = function() log = log .. 'up;' end, onMouseLDown = function() log = log .. 'down;' "
        "end }");

    // Press and release straight from the window's callbacks, as one frame sees them.
    auto click = [] {
        // Both events arrive before the single update, so one frame has to carry the press and the
        // release, in that order.
        mouseEvent(GLUT_LEFT_BUTTON, GLUT_DOWN, 150, 150);
        mouseEvent(GLUT_LEFT_BUTTON, GLUT_UP, 150, 150);
        mouse.update();
        // The picking in drawPanels() uses the boxes of the frame before, so a new panel can be
        // clicked from its second frame on.
        drawPanels();
    };
    click();
    EXPECT_EQ(scripttest::eval("log"), "") << "made this frame: no box yet";
    click();
    EXPECT_EQ(scripttest::eval("log"), "down;up;") << "a click whole in one frame: its press, then its release";

    // The head-mounted frame's second eye repeats the drawing only.
    overlayRepeat = true;
    // No update has run since the click, so both edges are still there; overlayRepeat is what
    // keeps the handlers from running again.
    drawPanels();
    EXPECT_EQ(scripttest::eval("log"), "down;up;");
    mouse.update();
    overlayRepeat = false;
    drawPanels();
    EXPECT_EQ(scripttest::eval("log"), "down;up;") << "the click is over";
    EXPECT_TRUE(panel->mouseover);
}

TEST_F(OverlayPicking, SecondEyeHoldsTheCrossFade) {
    settings.eyeTextureWidth = settings.currentWidth = 800;
    settings.eyeTextureHeight = settings.currentHeight = 600;
    engineTime.timeScale = 1;
    Panel panel;
    panel.hasMouseoverImage = true;
    panel.mouseoverTextureReady = true;
    panel.mouseoverFade = 10;
    panel.mouseover = true;
    panel.draw();
    overlayRepeat = true;
    // The first draw steps the mix by 1/10, from 0 to 0.1. A second step would give 0.2, and the
    // fade would run twice as fast with two eyes.
    panel.draw();
    EXPECT_NEAR(panel.mouseoverMix, 0.1f, 1e-6);
}

TEST(OverlayOrder, MergedListsDrawNearestLast) {
    struct Depth {
        FloatVector3d pos;
    };
    Depth a{{0, 0, 0}}, b{{0, 0, 0}}, c{{0, 0, 0}}, near{{0, 0, 5}}, middle{{0, 0, 3}}, far{{0, 0, -1}};
    const Array<Depth*> none;
    // Equal depths come out as 1, 2, 0 and not in list order. The exact order is pinned because it
    // decides which of the tied panels is drawn on top.
    EXPECT_EQ(depthOrder(Array<Depth*>{&a, &b, &c}, none), (Array<int>{1, 2, 0})) << "the sort's order of ties";
    // Indexes run on from the first list into the second: near is 0, far 1, middle 2. Sorted by z,
    // -1 then 3 then 5, that gives 1, 2, 0.
    EXPECT_EQ(depthOrder(Array<Depth*>{&near, &far}, Array<Depth*>{&middle}), (Array<int>{1, 2, 0}));
    EXPECT_TRUE(depthOrder(none, none).empty());
}

TEST(WidescreenBars, BarsForEachShapeOfWindow) {
    struct Case {
        const char* what;
        float width, height, ratio;
        ScreenBar first, second;
    };
    // At 1280 x 800 and ratio 2 the picture is 640 high, which leaves 80 for each bar; the top one
    // gets one more and the bottom one starts at -720. For 1000 / 1.5 = 666.6667 the half rest is
    // 16.6667, the top bar gets two more and the bottom one starts one higher, at -682.3333. The
    // pillarbox leaves 100 on each side; the right bar starts one early, at 1179, and is 101 wide
    // to reach 1280.
    const Case cases[] = {
        {"letterbox, whole visible height", 1280, 800, 2, {0, 0, 1280, 81}, {0, -720, 1280, 80}},
        {"the engine's default on 1024 x 768", 1024, 768, 16.0f / 9, {0, 0, 1024, 97}, {0, -672, 1024, 96}},
        {"letterbox, visible height not whole",
         1000,
         700,
         1.5f,
         {0, 0, 1000, 18.6667f},
         {0, -682.3333f, 1000, 16.6667f}},
        {"pillarbox to the right edge", 1280, 720, 1.5f, {0, 0, 100, 720}, {1179, 0, 101, 720}},
    };
    for (const Case& c : cases) {
        const ScreenBars bars = widescreenBars(c.width, c.height, c.ratio);
        const ScreenBar expected[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(bars.bar[i].x, expected[i].x, 1e-3) << c.what << ", bar " << i;
            EXPECT_NEAR(bars.bar[i].y, expected[i].y, 1e-3) << c.what << ", bar " << i;
            EXPECT_NEAR(bars.bar[i].w, expected[i].w, 1e-3) << c.what << ", bar " << i;
            EXPECT_NEAR(bars.bar[i].h, expected[i].h, 1e-3) << c.what << ", bar " << i;
        }
    }
}

}  // namespace
