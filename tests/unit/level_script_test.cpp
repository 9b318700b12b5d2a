// The level functions and the mesh methods as scripts call them: each case a
// line of Lua on the current level, the console line it leaves and what it
// changes; the tangent frame addPolygon gives; a mesh's material switch.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

namespace {

using scripttest::eval;

// A new current level for one test, with its Lua globals. When the test ends
// the level goes (with its obj, mat and camera tables) and the globals that
// stay (level, fog) are bound to a level kept for the whole run, so that no
// Lua table reaches a destroyed level.
struct ScriptedLevel {
    Level* saved = level;
    ScriptedLevel() {
        scripttest::host();
        level = new Level;
        level->scriptInit(false);
        scripttest::clearConsole();
    }
    ~ScriptedLevel() {
        delete level;
        static Level* const rest = new Level;
        rest->scriptInit(false);
        level = saved;
    }
    Level& operator*() { return *level; }
    Level* operator->() { return level; }
};

// Runs Lua in the host; the console lines it left, one a line ("" for none).
std::string run(const std::string& code) {
    scripttest::clearConsole();
    scripttest::host()->run(code);
    std::string lines;
    for (const ConsoleMessage& m : console()->messages)
        lines += (lines.empty() ? "" : "\n") + std::string(m.text.data(), m.text.size());
    return lines;
}

const char* triangle =
    "{{pos = {x = 0, y = 0, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 0, y = 0}},"
    " {pos = {x = 1, y = 0, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 1, y = 0}},"
    " {pos = {x = 0, y = 1, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = 0, y = 1}}}";

TEST(LevelScript, LevelFunctionsAsATable) {
    ScriptedLevel current;
    run(std::string("level.add('src', 'mesh') obj.src:addPolygon(") + triangle + ") level.add('taken', 'mesh')");
    struct Case {
        std::string code;
        std::string line;   // the console line it leaves
        std::string check;  // a Lua expression that must then be true ("" for none)
    };
    const Case cases[] = {
        {"level.add('src', 'mesh')", "add error: an object named 'src' already exists!", ""},
        {"level.add{name = 'pane', type = 'panel'}", "", "obj.pane ~= nil"},
        {"level.add{type = 'panel', name = 'pane2', extra = 1}", "level.add error: unknown type ''",
         "obj.pane2 == nil"},
        {"level.add{name = 'pane3', type = 5}", "level.add error: unknown type ''", "obj.pane3 == nil"},
        {"level.add('alone')", "level.add error: unknown type ''", "obj.alone == nil"},
        {"level.add(1, 'mesh')", "add error, bad arguments", ""},
        {"level.add()", "add error, bad arguments", ""},
        {"level.add('a', 'mesh', 'b')", "add error, bad arguments", "obj.a == nil"},
        {"level.save('one.kxl')", "level.save error, needs two arguments", ""},
        {"level.rename('nobody', 'somebody')", "", "obj.somebody == nil"},
        {"level.copy('nobody', 'copy1')", "copy error, source object not found", "obj.copy1 == nil"},
        {"level.copy('src', 'copy2')", "", "obj.copy2:getVertexCount() == 3"},
        {"level.copy('src', 'taken')", "add error: an object named 'taken' already exists!",
         "obj.taken:getVertexCount() == 0"},
        {"level.copy('src', 'src')", "add error: an object named 'src' already exists!",
         "obj.src:getVertexCount() == 3"},
        {"level.delete('nobody')", "delete error: object 'nobody' not found", ""},
        {"level.load(nil)", "bad argument #1 to 'load'", ""},
        {"level.load()", "bad argument #1 to 'load'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string line = run(c.code);
        if (c.line.rfind("bad argument", 0) == 0)  // Lua's error, with its traceback
            EXPECT_NE(line.find(c.line), std::string::npos) << line;
        else
            EXPECT_EQ(line, c.line);
        if (!c.check.empty()) {
            EXPECT_EQ(eval(c.check), "true");
        }
    }

    // A missing file: the alert, and nothing added.
    const size_t meshes = current->objects.size();
    run("level.load('missing.kxl')");
    EXPECT_NE(scripttest::channelLog("main").find("Error: could not load level 'missing.kxl'"), std::string::npos);
    EXPECT_EQ(current->objects.size(), meshes);

    // The mask name: one string sets it, anything else changes nothing.
    current->maskName = "";
    for (const char* code : {"level.mask('menu')", "level.mask()", "level.mask(5)", "level.mask('a', 'b')"}) run(code);
    EXPECT_EQ(current->maskName, "menu");
    run("level.mask('')");
    EXPECT_EQ(current->maskName, "");
}

// Each corner's tangent and bitangent are finite unit vectors perpendicular
// to its normal, also where the uvs leave no direction.
TEST(LevelScript, AddPolygonGivesAFiniteTangentFrame) {
    ScriptedLevel current;
    struct Case {
        const char* uvs;
        const char* normal;
    };
    const Case cases[] = {
        {"{0, 0}, {1, 0}, {0, 1}", "{x = 0, y = 0, z = 1}"},                  // a plain frame
        {"{0, 0}, {1, 1}, {2, 2}", "{x = 0, y = 0.6, z = 0.8}"},              // on one line
        {"{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}", "{x = 0.6, y = 0, z = 0.8}"},  // all equal
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uvs);
        const std::string name = "frame" + std::to_string(k++);
        run("level.add('" + name + "', 'mesh')");
        std::string code = "local u = {" + std::string(c.uvs) + "} local c = {} for i = 1, 3 do " +
                           "c[i] = {pos = {x = i, y = i * i, z = 0}, normal = " + c.normal +
                           ", uv = {x = u[i][1], y = u[i][2]}} end obj." + name + ":addPolygon(c)";
        EXPECT_EQ(run(code), "");
        Object* mesh = current->objectMap.valueOr(String(name.c_str()), nullptr);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->vertices.size(), 3u);
        for (const Vertex& v : mesh->vertices) {
            for (const FloatVector3d* axis : {&v.tangent, &v.binormal}) {
                EXPECT_NEAR(axis->magnitude(), 1, 1e-5);
                EXPECT_NEAR(axis->x * v.normal.x + axis->y * v.normal.y + axis->z * v.normal.z, 0, 1e-5);
            }
        }
    }
}

// Ids are checked against the list as well as the count, which may say more.
TEST(LevelScript, VertexIdsStayInsideTheList) {
    ScriptedLevel current;
    run(std::string("level.add('short', 'mesh') obj.short:addPolygon(") + triangle + ")");
    Object* mesh = current->objectMap.valueOr(String("short"), nullptr);
    ASSERT_NE(mesh, nullptr);
    mesh->vertexCount = 6;  // as a level file may claim
    EXPECT_EQ(run("obj.short:getVertex(5)"), "ERROR: bad vertex id.");
    EXPECT_EQ(run("obj.short:setVertex(4, {})"), "ERROR: bad vertex id.");
    EXPECT_EQ(eval("obj.short:getVertex(3).pos.y"), "1");
}

// Each wrong call of a mesh method leaves its own line (or none) and changes nothing.
TEST(LevelScript, MeshMethodsNameTheirArgumentFaults) {
    ScriptedLevel current;
    run(std::string("level.add('m', 'mesh') obj.m:addPolygon(") + triangle + ")");
    const struct {
        const char* code;
        const char* line;
    } cases[] = {
        {"obj.m.getVertexCount()", "ERROR: must be accessed as a class"},
        {"obj.m.getVertexCount(5)", ""},
        {"obj.m:getVertex()", "ERROR: must be accessed as a class"},
        {"obj.m:getVertex('a')", ""},
        {"obj.m:setVertex(1)", "ERROR: bad arguments.  must be accessed as a class"},
        {"obj.m.setVertex(5, 1, {})", "ERROR: bad arguments.  must be accessed as a class"},
        {"obj.m:setVertex('a', {})", "ERROR: bad arguments. no vertex id"},
        {"obj.m:setVertex(1, 2)", "ERROR: bad arguments. third argument should be a table."},
        {"obj.m.addPolygon()", "add polygon should be accessed as a class!"},
        {"obj.m:material(1, 2)", "Error, material() bad arguments, must be accessed as a class"},
        {"obj.m:lightmap()", "lightmap error, bad arguments"},
        {"obj.m.deleteLightmap(5)", "lightmap error, bad arguments"},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.code), c.line) << c.code;
    EXPECT_EQ(eval("obj.m:getVertex(1).pos.x .. obj.m:getVertexCount()"), "03");
}

// material(m) moves the mesh between the user lists and counts;
// Level::applyMaterial does the same and leaves unknown names alone.
TEST(LevelScript, MaterialSwitchMovesTheUser) {
    ScriptedLevel current;
    // The meshes first: they are users of the level's first material, "default", until they change.
    run("level.add('user', 'mesh') level.add('other', 'mesh') level.add('m1', 'material') level.add('m2', 'material')");
    Level& l = *current;
    Object* user = l.objectMap.valueOr(String("user"), nullptr);
    Object* other = l.objectMap.valueOr(String("other"), nullptr);
    Material* m1 = l.materialMap.valueOr(String("m1"), nullptr);
    Material* m2 = l.materialMap.valueOr(String("m2"), nullptr);
    ASSERT_TRUE(user && other && m1 && m2);

    EXPECT_EQ(run("obj.other:material('m1') obj.user:material('m1')"), "");
    EXPECT_EQ(m1->userCount, 2);
    EXPECT_EQ(run("obj.user:material('m2')"), "");
    EXPECT_EQ(eval("obj.user:material()"), "m2");
    EXPECT_EQ(m1->userCount, 1);
    ASSERT_EQ(m1->users.size(), 1u);
    EXPECT_EQ(m1->users[0], other);
    EXPECT_EQ(m2->userCount, 1);
    EXPECT_EQ(run("obj.user:material('none')"), "Error, material 'none' not found");
    EXPECT_EQ(eval("obj.user:material()"), "m2");

    // The current material again: the count stays, the mesh once at the end.
    run("obj.other:material('m2')");
    EXPECT_TRUE(l.applyMaterial("user", "m2"));
    EXPECT_EQ(m2->userCount, 2);
    ASSERT_EQ(m2->users.size(), 2u);
    EXPECT_EQ(m2->users[1], user);
    EXPECT_FALSE(l.applyMaterial("user", "none"));
    EXPECT_FALSE(l.applyMaterial("nobody", "m1"));
    EXPECT_EQ(user->material, l.materialPositions()[String("m2")]);
    EXPECT_FALSE(l.materialMap.count(String("none")));

    // Without a material: nothing at all.
    user->material = -1;
    EXPECT_EQ(eval("select('#', obj.user:material())"), "0");
}

TEST(LevelScript, LightmapRecordsAndForgets) {
    ScriptedLevel current;
    run("level.add('lit', 'mesh')");
    Level& l = *current;
    const unsigned count = l.lightmapCount;
    EXPECT_EQ(run("obj.lit:lightmap('maps/a.b.bmp')"), "");
    ASSERT_EQ(l.lightmapCount, count + 1);
    EXPECT_EQ(l.lightmaps.back().name, "ab");
    EXPECT_EQ(l.lightmaps.back().absolutePath, "maps/a.b.bmp");
    Object* mesh = l.objectMap.valueOr(String("lit"), nullptr);
    EXPECT_EQ(mesh->lightmap, static_cast<int>(count));
    EXPECT_EQ(run("obj.lit:lightmap(7)"), "lightmap error, bad arguments");
    EXPECT_EQ(run("obj.lit:deleteLightmap()"), "");
    EXPECT_EQ(mesh->lightmap, -1);
    EXPECT_EQ(l.lightmapCount, count + 1);
}

}  // namespace
