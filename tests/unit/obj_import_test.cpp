// Wavefront OBJ import: objects by group and by default name, faces of three
// and four corners with their corner forms, indices from either end, and the
// lines that stop the import.

#include <gtest/gtest.h>

#include <string>

#include "level.hpp"
#include "level_test_support.hpp"
#include "objects.hpp"

namespace {

struct Importing : leveltest::CurrentLevel {
    Importing() { scripttest::clearConsole(); }

    bool import(const std::string& text, const char* name = "model.obj") {
        scripttest::writeFile(scripttest::resources() + name, text);
        return scene.load(Path(name));
    }
    Object* mesh(const char* name) { return scene.objectMap.valueOr(name, nullptr); }
    std::vector<std::string> console() const {
        std::vector<std::string> lines;
        // The default material's missing texture is not the import's business.
        for (const ConsoleMessage& m : ::console()->messages)
            if (m.text != "error, bad texture file") lines.push_back(m.text);
        return lines;
    }
};

const char* const square =
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
    "vt 0 0\nvt 1 0\nvt 1 1 0.5\nvt 0 1\n"
    "vn 0 0 1\nvn 0 0 -1\n";

FloatVector3d pos(const Object* m, int i) { return m->vertices.at(i).pos; }

}  // namespace

TEST(ObjImport, GroupsMakeMeshesOfTrianglesAndQuads) {
    Importing i;
    ASSERT_TRUE(i.import(std::string("# a square and a triangle\nmtllib a.mtl\n") + square +
                         "g sheet\nusemtl a\ns 1\nf 1/1/1 2/2/1 3/3/1 4/4/1\n"
                         "o tri\nf 1 2 3\r\n"));
    EXPECT_FALSE(currentlyLoading);
    Object* sheet = i.mesh("sheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->getVertexCount(), 6);
    const FloatVector3d expected[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(pos(sheet, k), expected[k]) << k;
    EXPECT_EQ(sheet->vertices[2].uv, FloatVector2d(1, 1));
    EXPECT_EQ(sheet->vertices[2].layerUv[6], FloatVector2d(1, 1));
    EXPECT_EQ(sheet->vertices[1].normal, FloatVector3d(0, 0, 1));
    EXPECT_EQ(sheet->vertices[0].marker, 3);
    EXPECT_EQ(sheet->vertices[3].marker, 0);
    EXPECT_EQ(sheet->vertices[5].marker, 1);
    EXPECT_EQ(sheet->material, 0);
    EXPECT_TRUE(sheet->visible);
    ASSERT_FALSE(i.scene.materials.empty());  // the level's default material
    // A carriage return stays in the line; the numbers read past it.
    ASSERT_NE(i.mesh("tri"), nullptr);
    EXPECT_EQ(i.mesh("tri")->getVertexCount(), 3);
    EXPECT_EQ(i.mesh("tri")->vertices[0].uv, FloatVector2d(0, 0));  // positions only
}

TEST(ObjImport, GeometryBeforeAnyGroupGoesToAnUnnamedMesh) {
    Importing i;
    ASSERT_TRUE(i.import(std::string(square) + "f 1//2 2//2 3//2\n"));
    Object* unnamed = i.mesh("unnamed");
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->getVertexCount(), 3);
    EXPECT_EQ(unnamed->vertices[0].normal, FloatVector3d(0, 0, -1));
    EXPECT_EQ(unnamed->vertices[0].uv, FloatVector2d(0, 0));
    ASSERT_TRUE(i.import(std::string(square) + "g later\nf 1 2 3\n"));
    // The second import's positions open unnamed0, which the group closes empty.
    ASSERT_NE(i.mesh("unnamed0"), nullptr);
    EXPECT_EQ(i.mesh("unnamed0")->getVertexCount(), 0);
    EXPECT_EQ(i.mesh("unnamed0")->vertices.size(), 0u);
    EXPECT_EQ(i.mesh("later")->getVertexCount(), 3);
}

TEST(ObjImport, NegativeIndicesCountFromTheEnd) {
    Importing i;
    ASSERT_TRUE(i.import(std::string(square) + "g back\nf -4/-4/-1 -3/-3/-1 -1/-1/-2\n"));
    Object* m = i.mesh("back");
    ASSERT_EQ(m->getVertexCount(), 3);
    EXPECT_EQ(pos(m, 2), FloatVector3d(0, 1, 0));
    EXPECT_EQ(m->vertices[0].normal, FloatVector3d(0, 0, -1));
    EXPECT_EQ(m->vertices[2].normal, FloatVector3d(0, 0, 1));
    EXPECT_EQ(m->vertices[2].uv, FloatVector2d(0, 1));
}

TEST(ObjImport, FacesOfAnotherFormOrOutsideTheListsAreDropped) {
    struct Case {
        const char* face;
        std::vector<std::string> lines;
    };
    const std::string form = "face dropped, incorrect index size, should only include vertex,uv, and normal indices";
    const Case cases[] = {
        // One line each visit, folded by the console.
        {"f 1/1 2/2 3/3", {form + " [X3]"}},
        {"f 1/1 2 3 4", {form + " [X2]"}},  // a quad's first corner is visited twice
        {"f 0 1 2", {"face dropped, corner 0 names no position"}},
        {"f 1 2 5", {"face dropped, corner 5 names no position"}},
        {"f 1 -5 2", {"face dropped, corner -5 names no position"}},
        {"f 1/9/1 2/2/1 3/3/1", {"face dropped, corner 1/9/1 names no texture coordinate"}},
        {"f 1//3 2//1 x//1", {"face dropped, corner 1//3 names no normal"}},
    };
    for (const Case& c : cases) {
        Importing i;
        ASSERT_TRUE(i.import(std::string(square) + "g m\nf 1 2 3\n" + c.face + "\nf 2 3 4\n")) << c.face;
        EXPECT_EQ(i.mesh("m")->getVertexCount(), 6) << c.face;
        EXPECT_EQ(i.console(), c.lines) << c.face;
    }
}

// Files as exporters write them: blanks at line ends and doubled between
// corners, carriage returns throughout, and lines the import passes over.
TEST(ObjImport, ExtraBlanksAndLineEndsLeaveFacesWhole) {
    struct Case {
        const char* what;
        std::string text;
        const char* mesh;
        int vertices;
        FloatVector2d uv;  // of the third vertex
    };
    const Case cases[] = {
        {"blank after a triangle", std::string(square) + "g m\nf 1 2 3 \n", "m", 3, {}},
        {"blank and carriage return after a quad",
         std::string(square) + "g m\nf 1/1/1 2/2/1 3/3/1 4/4/1 \r\n",
         "m",
         6,
         {1, 1}},
        {"group line ended by a carriage return", std::string(square) + "g door\r\nf 1 2 3\r\n", "door", 3, {}},
        {"doubled blanks", std::string(square) + "g m\nf 1  2   3\n", "m", 3, {}},
        {"carriage returns throughout",
         "# hand made\r\nmtllib missing.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0.5 0.25 0\r\n"
         "vn 0 0 1\r\nusemtl none\r\ns off\r\nf 1/1/1 2/1/1 3/1/1 \r\n",
         "unnamed",
         3,
         {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Importing i;
        ASSERT_TRUE(i.import(c.text));
        Object* m = i.mesh(c.mesh);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getVertexCount(), c.vertices);
        EXPECT_EQ(pos(m, 1), FloatVector3d(1, 0, 0));
        EXPECT_EQ(i.console(), std::vector<std::string>{});
        EXPECT_EQ(m->vertices[2].uv, c.uv);
    }
}

TEST(ObjImport, LinesThatStopTheImport) {
    struct Case {
        std::string text;
        std::string line;
    };
    const Case cases[] = {
        {"g a\nv 0 0 0\n\nv 1 1 1\n", "unknown .obj file content line 3"},
        {"g a\nl 1 2\n", "unknown .obj file content line 2"},
        {"v 0 0 0\nf 1 1 1 1 1\n", "Error: non-triangle polygon, has 5 sides"},
        {"f 1 1\n", "Error: non-triangle polygon, has 2 sides"},
        {"g door\ng door\n", "error, coulden't open obj because object 'door' already exists"},
        {"g a\n#" + std::string(objLineLimit, 'x') + "\n", "obj file stopped: line 2 is longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        Importing i;
        EXPECT_FALSE(i.import(c.text)) << c.line;
        EXPECT_FALSE(currentlyLoading);
        ASSERT_FALSE(i.console().empty());
        EXPECT_EQ(i.console().back(), c.line);
    }
    Importing i;
    EXPECT_FALSE(i.scene.load(Path("missing.obj")));
    EXPECT_EQ(i.console().back(), "obj file '" + scripttest::resources() + "missing.obj' not found");
}

TEST(ObjImport, AMeshHoldsRoomForWhatTheFileGaveItOnly) {
    struct Case {
        const char* face;
        size_t kept;  // vertices per face line
    };
    // Dropped faces take no room, however many the file holds.
    const Case cases[] = {{"f 1 2 3", 3}, {"f 1 2 3 4", 6}, {"f 0 1 2", 0}, {"f 1/1 2/2 3/3", 0}};
    const int faces = 20000;
    for (const Case& c : cases) {
        std::string text = std::string(square) + "g m\n";
        for (int k = 0; k < faces; ++k) text += std::string(c.face) + "\n";
        Importing i;
        ASSERT_TRUE(i.import(text)) << c.face;
        const Object* m = i.mesh("m");
        EXPECT_EQ(m->getVertexCount(), static_cast<int>(faces * c.kept)) << c.face;
        EXPECT_EQ(m->vertices.size(), faces * c.kept) << c.face;
        EXPECT_EQ(m->vertices.capacity(), faces * c.kept) << c.face;
    }
}

TEST(ObjImport, LinesLongerThanAReadAreWhole) {
    // A comment and a corner text longer than a read of the file (256 KB), and a
    // last line without its newline.
    const std::string longComment = "#" + std::string(600000, 'x') + "\n";
    const std::string longCorner = std::string(300000, '0') + "1";  // index 1 after many zeros
    Importing i;
    ASSERT_TRUE(i.import(longComment + square + "g m\nf " + longCorner + " 2 3\n" + longComment + "f 2 3 4"));
    const Object* m = i.mesh("m");
    ASSERT_EQ(m->getVertexCount(), 6);
    EXPECT_EQ(pos(m, 0), FloatVector3d(0, 0, 0));
    EXPECT_EQ(pos(m, 5), FloatVector3d(0, 1, 0));
    EXPECT_EQ(m->vertices[5].marker, 1);
    EXPECT_TRUE(i.console().empty());
}

TEST(ObjImport, ALongDroppedCornerIsCutInItsMessage) {
    const std::string corner = std::string(100000, '7');
    Importing i;
    ASSERT_TRUE(i.import(std::string(square) + "g m\nf 1 2 " + corner + "\n"));
    EXPECT_EQ(i.console(),
              std::vector<std::string>{"face dropped, corner " + std::string(40, '7') + "... names no position"});
}

// Past the corner limit of an import (lowered here) the import stops with its
// line; the faces before the one past it stay, over every mesh of the file.
TEST(ObjImport, TheCornerLimitStopsTheImport) {
    const size_t saved = objCornerLimit;
    objCornerLimit = 12;
    Importing i;
    EXPECT_FALSE(i.import(std::string(square) + "g a\nf 1 2 3 4\ng b\nf 1 2 3\nf 1 2 3\nf 1 2 3\n"));
    objCornerLimit = saved;
    EXPECT_FALSE(currentlyLoading);
    ASSERT_FALSE(i.console().empty());
    EXPECT_EQ(i.console().back(), "obj file stopped: its faces have more than 12 corners");
    EXPECT_EQ(i.mesh("a")->getVertexCount(), 6);
    EXPECT_EQ(i.mesh("b")->vertices.size(), 6u);
}
