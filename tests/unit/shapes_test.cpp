// The script shapes' Lua entries, bound live to their fields, and the editor's
// factory of its own lines and polygons.
#include <gtest/gtest.h>

#include <functional>

#include "BoxObject.hpp"
#include "Polygon2d.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "disk.hpp"
#include "editor.hpp"
#include "level_test_support.hpp"
#include "line2d.hpp"
#include "point.hpp"
#include "script_test_support.hpp"

using scripttest::eval;

namespace {

// Publishes a shape named "shape", runs the Lua assignments and checks the
// fields they reached.
template <class Shape>
void expectBound(const char* lua, const std::function<void(const Shape&)>& check) {
    leveltest::ObjTableLevel l;
    // The shape lives on this function's stack and Lua works on its fields directly, so the entry
    // in obj must not be used after the function returns.
    Shape shape;
    shape.name = "shape";
    EXPECT_EQ(l.scene.luaUpload(&shape), 1);
    // Reading the name back shows that the upload filed the shape under its own name.
    EXPECT_EQ(eval("obj.shape.name"), "shape");
    EXPECT_TRUE(script()->run(lua)) << lua;
    check(shape);
    // Takes the entry out of obj while the shape still exists, and leaves the name free for the
    // next call.
    script()->run("obj.shape = nil");
}

}  // namespace

// Several Lua names differ from the fields behind them: pos is a line's start and scale its
// direction, while scale is a point's size and a circle's radius. Each script sets the Lua names
// and each check reads the C++ fields, so a crossed binding shows up as a wrong value.
TEST(Shapes, LuaFieldsReachTheShapes) {
    expectBound<Box>("local b = obj.shape b.color.a = 0.5 b.pos.x = 1 b.scale.z = 2 b.visible = false",
                     [](const Box& b) {
                         EXPECT_EQ(b.colour.a, 0.5f);
                         EXPECT_EQ(b.position.x, 1);
                         EXPECT_EQ(b.scale.z, 2);
                         EXPECT_FALSE(b.visible);
                     });
    // Takes the common base, so the same check serves both Sphere and Disk. The seven numbers all
    // differ, which tells swapped components apart, such as u and v or theta and phi.
    auto round = [](const RoundShape& s) {
        EXPECT_EQ(s.position.y, 1);
        EXPECT_EQ(s.scale.x, 2);
        EXPECT_EQ(s.rotation.z, 3);
        EXPECT_EQ(s.detail.x, 4);
        EXPECT_EQ(s.detail.y, 5);
        EXPECT_EQ(s.extent.x, 90);
        EXPECT_EQ(s.extent.y, 45);
        EXPECT_FALSE(s.visible);
    };
    const char* roundLua =
        "local s = obj.shape s.pos.y = 1 s.scale.x = 2 s.rot.z = 3 s.detail.u = 4 s.detail.v = 5 "
        "s.extent.theta = 90 s.extent.phi = 45 s.visible = false";
    expectBound<Sphere>(roundLua, round);
    expectBound<Disk>(roundLua, round);
    auto line = [](const LineShape& l) {
        EXPECT_EQ(l.start.x, 1);
        EXPECT_EQ(l.direction.y, 2);
        EXPECT_EQ(l.colour.g, 0.25f);
        EXPECT_EQ(l.thickness, 3);
        EXPECT_FALSE(l.visible);
    };
    const char* lineLua =
        "local l = obj.shape l.pos.x = 1 l.scale.y = 2 l.color.g = 0.25 l.thickness = 3 l.visible = false";
    expectBound<Line3d>(lineLua, line);
    // Adds the two fields that only the 2D line is checked for. The temporary string lives until
    // the whole call has ended, so the pointer from c_str() stays valid while the script runs.
    expectBound<Line2d>((std::string(lineLua) + " l.percent = true l.keepAspectRatio = true").c_str(),
                        [&](const Line2d& l) {
                            line(l);
                            EXPECT_TRUE(l.percent);
                            EXPECT_TRUE(l.keepAspectRatio);
                        });
    expectBound<Point3d>("local p = obj.shape p.pos.z = 1 p.color.r = 0 p.scale = 6 p.visible = false",
                         [](const Point3d& p) {
                             EXPECT_EQ(p.position.z, 1);
                             EXPECT_EQ(p.colour.r, 0);
                             EXPECT_EQ(p.size, 6);
                             EXPECT_FALSE(p.visible);
                         });
    expectBound<Circle>(
        "local c = obj.shape c.thickness = 1 c.color.b = 1 c.pos.x = 0.5 c.scale.x = 0.1 c.scale.y = 0.2 "
        "c.percent = true c.keepAspectRatio = true c.visible = false",
        [](const Circle& c) {
            EXPECT_EQ(c.thickness, 1);
            EXPECT_EQ(c.colour.b, 1);
            EXPECT_EQ(c.position.x, 0.5f);
            // Lua holds 0.1 as a double, and the field holds it rounded to float. The expected
            // value needs the f suffix, because 0.1 and 0.1f are not equal.
            EXPECT_EQ(c.radius.x, 0.1f);
            EXPECT_EQ(c.radius.y, 0.2f);
            EXPECT_TRUE(c.percent);
            EXPECT_TRUE(c.keepAspectRatio);
            EXPECT_FALSE(c.visible);
        });
}

// Each row gives a kind, the type expected back and how much each of the three lists should grow.
// Both spellings of a kind must work. Every row uses the name "grid", and the repeats succeed, so
// OBJECT_NAME_TAKEN in the last two rows comes from the kind and not from the name.
TEST(Shapes, EditorMakesItsOwnLinesAndPolygons) {
    struct Case {
        const char* kind;
        int type;
        size_t lines, lines2d, polygons;
    } cases[] = {
        {"line", OBJECT_LINE_SPHERE_BOX, 1, 0, 0}, {"Line", OBJECT_LINE_SPHERE_BOX, 1, 0, 0},
        {"line2d", OBJECT_LINE_2D, 0, 1, 0},       {"Line2d", OBJECT_LINE_2D, 0, 1, 0},
        {"polygon2d", OBJECT_POLYGON_2D, 0, 0, 1}, {"Polygon2d", OBJECT_POLYGON_2D, 0, 0, 1},
        {"circle", OBJECT_NAME_TAKEN, 0, 0, 0},    {"polygon", OBJECT_NAME_TAKEN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The lists are global and may already hold entries, so the sizes are noted first and only
        // the growth is compared.
        size_t lines = editorLines.size(), lines2d = editorLines2d.size(), polygons = editorPolygons2d.size();
        ObjectAddress made = editor.add("grid", c.kind);
        EXPECT_EQ(made.type, c.type) << c.kind;
        EXPECT_EQ(editorLines.size() - lines, c.lines) << c.kind;
        EXPECT_EQ(editorLines2d.size() - lines2d, c.lines2d) << c.kind;
        EXPECT_EQ(editorPolygons2d.size() - polygons, c.polygons) << c.kind;
        // back() may only be called on a list with an entry, so each of these checks runs just for
        // the rows that add to that list.
        if (c.lines) {
            EXPECT_EQ(made.pointer, editorLines.back());
        }
        if (c.lines2d) {
            EXPECT_EQ(editorLines2d.back()->name, "grid");
        }
        if (c.polygons) {
            EXPECT_EQ(made.pointer, editorPolygons2d.back());
        }
        if (c.type == OBJECT_NAME_TAKEN) {
            EXPECT_EQ(made.pointer, nullptr);
        }
    }
    // The editor never lets them go; the test does.
    auto release = [](auto& list, size_t n) {
        // Removes from the back, where the new entries were added, so that anything in the lists
        // before the test stays. Each object is deleted before its pointer is dropped.
        for (size_t i = 0; i < n; ++i) {
            delete list.back();
            list.pop_back();
        }
    };
    // Two per list, one for each spelling in the rows above; a new row that makes an object needs
    // its count raised here.
    release(editorLines, 2);
    release(editorLines2d, 2);
    release(editorPolygons2d, 2);
}
