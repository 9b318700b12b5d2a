// The editor at the window sizes a designer works at, on the real frame:
// every side window, dialog and label opened as a user opens them lies inside
// the window and clear of the four button bars; the developer badge leaves
// the right bar's first button alone; the world-axis tripod sits in the
// lower-left corner, not at the point the camera orbits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "EditorAlerts.hpp"
#include "EditorMaterial.hpp"
#include "EditorUv.hpp"
#include "editorButtons.hpp"
#include "editorProjects.hpp"
#include "editor_harness.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "texture_image.hpp"

namespace {

const std::pair<int, int> designerSizes[] = {{1024, 768}, {1920, 1080}};

bool startsWith(const String& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }
bool endsWith(const String& text, const char* suffix) {
    const size_t n = strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The bars' own elements and the backdrops that darken the whole window
// beneath a window's elements are where they belong; the tooltip follows the
// pointer.
bool barsOrBackdrop(const String& name) {
    return startsWith(name, "editorButton") || (startsWith(name, "editor") && endsWith(name, "Bkg")) ||
           endsWith(name, "Fade") || name == "tooltipBkg" || name == "tooltipText";
}

// A drawn box in overlay pixels.
struct Box {
    float left, top, right, bottom;
    template <class Element>
    static Box of(const Element& e) {
        return {e.screenPos.x, e.screenPos.y, e.screenPos.x + e.screenSize.x, e.screenPos.y - e.screenSize.y};
    }
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The shown elements of the editor's own, as last drawn, that reach into a
// bar or past the window's edge, or lie over the view's title, each with its
// box.
template <class Element>
void collectOutside(const Array<Element*>& elements, float width, float height, std::ostringstream& out) {
    const TextPanel* title = textAt(viewTitle);
    for (const Element* e : elements) {
        if (!e->visible || !(e->color.a > 0) || barsOrBackdrop(e->name) ||
            static_cast<const void*>(e) == static_cast<const void*>(title))
            continue;
        const Box b = Box::of(*e);
        const bool inside =
            b.left >= barDepth && b.right <= width - barDepth && b.top <= -barDepth && b.bottom >= barDepth - height;
        if (inside && !b.overlaps(Box::of(*title))) continue;
        out << " " << e->name.c_str() << (inside ? " over the title" : "") << " [" << b.left << ", " << b.top << " .. "
            << b.right << ", " << b.bottom << "]";
    }
}

class EditorLayoutGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!h.ready()) GTEST_SKIP() << "no display";
        h.restartEditor();
    }
    void TearDown() override {
        if (!h.ready()) return;
        projectsVisible = false;
        if (!editor.soloObjects.empty()) editor.toggleSolo();
        editor.mainScriptText = "";
        h.restartEditor();
        h.resize(EditorHarness::startWidth, EditorHarness::startHeight);
    }

    // What is shown now, drawn in a frame of its own, that lies outside the
    // area between the bars; "" when nothing does.
    std::string outsideNow() {
        h.frame();
        const float width = static_cast<float>(h.settings.currentWidth);
        const float height = static_cast<float>(h.settings.currentHeight);
        std::ostringstream out;
        collectOutside(editorPanels, width, height, out);
        collectOutside(editorTextpanels, width, height, out);
        return out.str();
    }

    // A crate with a square texture on a multitexturing material (its seven
    // slots) of a long name, and a second material.
    Object* crate() {
        h.scene.add("weathered_bricks_with_moss", "material");
        h.scene.add("stone", "material");
        TextureImage diffuse;
        diffuse.width = diffuse.height = 512;
        h.scene.textures.pushBack(diffuse);
        Material& look = *h.scene.materials[0];
        look.textureSlots[SLOT_DIFFUSE] = 0;
        look.shader = 1;
        Object* made = static_cast<Object*>(h.scene.add("crate", "mesh").pointer);
        for (const FloatVector2d uv : {FloatVector2d(0, 0), FloatVector2d(1, 0), FloatVector2d(1, 1),
                                       FloatVector2d(0, 0), FloatVector2d(1, 1), FloatVector2d(0, 1)}) {
            Vertex v;
            v.pos = FloatVector3d(uv.x - 0.5f, uv.y - 0.5f, -3);
            v.normal = FloatVector3d(0, 0, 1);
            v.uv = uv;
            made->addVertex(v);
        }
        made->setVertexCount(6);
        made->material = 0;
        made->update();
        return made;
    }

    EditorHarness h;
};

TEST_F(EditorLayoutGl, EveryWindowAndLabelStaysBetweenTheBars) {
    Object* box = crate();
    // Clicks pick with the select-objects tool, which an earlier test may or may not have left chosen.
    h.startInMainView();
    h.plainCamera();
    editor.mainScriptText = "function perframe()\n\tprint(\"tick\")\nend\n";
    // What a designer opens, each in turn, and how it closes again.
    struct Step {
        const char* what;
        void (*open)(EditorHarness&);
        void (*close)(EditorHarness&);
    };
    const Step steps[] = {
        {"explorer", [](EditorHarness& h) { h.ctrlKey('e'); }, [](EditorHarness& h) { h.ctrlKey('e'); }},
        {"properties", [](EditorHarness& h) { h.ctrlKey('d'); }, [](EditorHarness& h) { h.ctrlKey('d'); }},
        {"material", [](EditorHarness& h) { h.ctrlKey('m'); }, [](EditorHarness& h) { h.ctrlKey('m'); }},
        {"uv", [](EditorHarness& h) { h.ctrlKey('u'); }, [](EditorHarness& h) { h.ctrlKey('u'); }},
        {"script", [](EditorHarness& h) { h.ctrlKey('r'); }, [](EditorHarness& h) { h.ctrlKey('r'); }},
        {"new-object menu", [](EditorHarness& h) { h.ctrlKey('n'); }, [](EditorHarness& h) { h.ctrlKey('n'); }},
        {"confirmation", [](EditorHarness& h) { h.ctrlKey('b'); }, [](EditorHarness&) { cancelCallback(); }},
        {"file list", [](EditorHarness&) { editor.openfile("nowhere/", "textures", nullptr); },
         [](EditorHarness&) { openCancelCallback(); }},
        {"projects dialog", [](EditorHarness&) { editor.showProjects(); },
         [](EditorHarness&) { projectsVisible = false; }},
    };
    for (const auto& size : designerSizes) {
        h.resize(size.first, size.second);
        h.moveTo(static_cast<float>(size.first) / 2, -static_cast<float>(size.second) / 2);
        editor.clearSelection();
        h.click(h.settings.currentWidth / 2.0f, -h.settings.currentHeight / 2.0f);
        ASSERT_EQ(selectedObjects.size(), 1u) << "the crate, picked in the middle of the view";
        ASSERT_EQ(selectedObjects[0], box);
        h.key('o');  // solo: its label shows
        ASSERT_TRUE(textAt(solomode)->visible);
        editor.editorWarning("A message in the feed");
        EXPECT_EQ(outsideNow(), "") << size.first << " x " << size.second << ", no window";
        for (const Step& step : steps) {
            step.open(h);
            EXPECT_EQ(outsideNow(), "") << size.first << " x " << size.second << ", " << step.what;
            step.close(h);
            h.frame();
        }
        EXPECT_TRUE(textAt(optTitle["Multitexturing"][6])->screenSize.x > 0) << "the material's seventh slot drawn";
        EXPECT_GT(panelAt(uvWindow.texturePanel)->screenSize.y, 0);
        EXPECT_NEAR(panelAt(uvWindow.texturePanel)->screenSize.x, panelAt(uvWindow.texturePanel)->screenSize.y, 1)
            << "a square texture's uv frame is square";
        h.key('o');
    }
}

// The badge's dark bar over the first button of the right bar would change
// its face: with the button's icon see-through, the face shows alone.
TEST_F(EditorLayoutGl, TheDeveloperBadgeLeavesTheAddCubeButtonAlone) {
    for (const auto& size : designerSizes) {
        h.resize(size.first, size.second);
        h.moveTo(static_cast<float>(size.first) / 2, -static_cast<float>(size.second) / 2);
        Panel* icon = panelAt(buttonsRI[0]);
        icon->color.a = 0;
        const EditorHarness::Shot shot = h.shot();
        icon->color.a = 1;
        const int w = size.first;
        const overlaygl::Rgb face = shot.at(w - 25, -40);  // below the badge's rows
        EXPECT_NEAR(face.r, 102, 3) << "the face's grey";
        const int differing = shot.count(w - 44, -6, w - 6, -29, [&](overlaygl::Rgb p) {
            return std::abs(p.r - face.r) + std::abs(p.g - face.g) + std::abs(p.b - face.b) > 6;
        });
        EXPECT_EQ(differing, 0) << w;
        const int badge = shot.count(w - 233, -6, w - 56, -29, [](overlaygl::Rgb p) { return p.r > 150; });
        EXPECT_GT(badge, 30) << "the badge's letters, left of the right bar";
    }
}

// Full red, green or blue: the tripod's colours.
bool tripodColour(overlaygl::Rgb p) {
    const int high = 160, low = 90;
    return (p.r > high && p.g < low && p.b < low) || (p.g > high && p.r < low && p.b < low) ||
           (p.b > high && p.r < low && p.g < low);
}

// Seen from the orbit, the tripod's arrows would stand in the middle of the
// view; they show in its lower-left corner instead, with the letterbox bars of
// the widescreen view and without them.
TEST_F(EditorLayoutGl, TheTripodSitsInTheLowerLeftCorner) {
    h.resize(1024, 768);
    h.plainCamera();
    h.scene.camera->pos = DoubleVector3d(0, 0, 10);
    editor.orbitCenter = FloatVector3d(0, 0, 0);
    // Without a device the widescreen view has the camera's own lens.
    for (bool widescreen : {true, false}) {
        h.settings.widescreenOn = widescreen;
        const EditorHarness::Shot shot = h.shot();
        EXPECT_EQ(shot.count(412, -284, 612, -484, tripodColour), 0)
            << "at the orbit centre, widescreen " << widescreen;
        EXPECT_GT(shot.count(51, -450, 350, -717, tripodColour), 50) << "lower left, widescreen " << widescreen;
    }
}

}  // namespace
