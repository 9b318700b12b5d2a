// Every level file the project has (the tests' fixtures, the fuzz corpora, the
// sample game's pool, the levels the test tool writes) and levels of every
// kind of element the loader makes go through load, save, load and save: the
// two loads hold the same elements, and the two saves are the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "SceneGraph.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "level_describe.hpp"
#include "level_load_support.hpp"
#include "level_test_support.hpp"
#include "material.hpp"
#include "os_test_support.hpp"
#include "script_test_support.hpp"

using leveltest::Bytes;
using leveltest::File;
using leveltest::head;
using leveltest::Head;
using leveltest::Loading;

namespace {

bool saveTo(Level& l, const std::string& file, bool references) {
    testing::internal::CaptureStdout();
    const bool saved = l.save(Path(String(file)), references);
    testing::internal::GetCapturedStdout();
    return saved;
}

// Loads the bytes as round/trip-a.kxl. A picture the file names that is
// nowhere is made (16 x 16) where the loader looked for it last, in the
// resource folder, and the load is tried again: the fixtures name pictures
// of the machines they were made on.
bool loadWithPictures(Loading& l, const std::string& bytes) {
    std::filesystem::create_directories(scripttest::resources() + "round");
    const std::string missing = "similar file doesn't exist:";
    for (int tries = 0; tries < 8; ++tries) {
        const size_t logged = l.rendererLog().size();
        if (l.load("round/trip-a.kxl", bytes)) return true;
        const std::string log = l.rendererLog().substr(logged);
        const size_t at = log.rfind(missing);
        if (at == std::string::npos) return false;
        std::string picture = log.substr(at + missing.size());
        picture = picture.substr(0, picture.find('\n'));
        if (picture.compare(0, scripttest::resources().size(), scripttest::resources()) != 0 ||
            std::filesystem::exists(picture))
            return false;
        std::filesystem::create_directories(std::filesystem::path(picture).parent_path());
        std::vector<unsigned char> pixels(16 * 16 * 3, 90);
        Path file;
        file.setAbsolute(String(picture));
        if (!saveImage(file, imagetest::record(pixels, 16, 16, 3))) return false;
    }
    return false;
}

// Whether the loader takes the bytes; when it does, load, save, load and save
// them with and without references, expecting the same elements and bytes.
bool roundTrip(const std::string& what, const std::string& bytes) {
    Loading first;
    if (!loadWithPictures(first, bytes)) return false;
    for (bool references : {false, true}) {
        SCOPED_TRACE(what + (references ? " saved by reference" : " saved with its pixels"));
        const std::string saved = scripttest::resources() + "round/trip-b.kxl";
        const std::string again = scripttest::resources() + "round/trip-c.kxl";
        EXPECT_TRUE(saveTo(first.scene, saved, references));
        Loading second;
        EXPECT_TRUE(second.scene.load(Path("round/trip-b.kxl"))) << second.mainLog();
        EXPECT_EQ(leveltest::describe(second.scene), leveltest::describe(first.scene));
        EXPECT_TRUE(saveTo(second.scene, again, references));
        const std::string savedBytes = scripttest::readFile(saved);
        EXPECT_EQ(savedBytes.size(), scripttest::readFile(again).size());
        EXPECT_TRUE(savedBytes == scripttest::readFile(again));
    }
    return true;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Every ".kxl" file below the folder.
std::vector<std::string> levelFilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".kxl") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// A mesh record of one triangle.
std::string mesh(int version, Head h, int material = 0) {
    h.kind = RECORD_MESH;
    h.count = 3;
    h.material = material;
    return leveltest::object(version, h,
                             leveltest::vertex(version, 0, 0, 0, 0.25f, 0.5f, 7) +
                                 leveltest::vertex(version, 1, 0, 0, 1, 0) + leveltest::vertex(version, 0, 1, 0, 0, 1));
}

std::string camera(uint32_t depth) {
    Head h = head(RECORD_CAMERA, "", depth);
    h.pos[0] = 4;
    h.rot[1] = 90;
    return leveltest::object(2, h);
}

std::string root(const std::string& name, uint32_t depth, const std::vector<std::string>& joints) {
    Head h = head(RECORD_IK_ROOT, name, depth);
    h.count = static_cast<uint32_t>(joints.size());
    Bytes body;
    body.i32(1).vec(1, 2, 3).vec(0, 45, 0).vec(1, 1, 1);
    for (const std::string& joint : joints) body.str(joint);
    return leveltest::object(2, h, body.bytes());
}

std::string joint(const std::string& name, uint32_t depth, const std::string& rootName) {
    return leveltest::object(
        2, head(RECORD_IK_JOINT, name, depth),
        Bytes().i32(0).vec(0, 0, 0).vec(0, 0, 10).vec(1, 1, 1).f32(2.5f).str(rootName).vec(1, 0, 0).bytes());
}

std::string effector(const std::string& name, uint32_t depth, const std::string& rootName) {
    return leveltest::object(2, head(RECORD_IK_EFFECTOR, name, depth), Bytes().str(rootName).bytes());
}

std::string curve(const std::string& name, uint32_t depth) {
    Head h = head(RECORD_CURVE, name, depth);
    h.count = 2;
    return leveltest::object(2, h, Bytes().i32(1).i32(1).vec(0, 0, 0).vec(1, 2, 3).bytes());
}

std::string light(const std::string& name, uint32_t depth) {
    Head h = head(RECORD_SPOT_LIGHT, name, depth);
    h.scale[0] = 5;
    return leveltest::object(
        2, h,
        Bytes().vec(1, 0.5f, 0.25f).vec(2, 0.75f, 1).vec(0, 0, 0).vec(0, 0, 0).f32(3).f32(0).i32(0).u32(0).bytes());
}

// Levels of every kind of element, hung under every kind the loader makes a
// node of: meshes under cameras, chains and curves among them.
std::vector<std::pair<std::string, std::string>> madeLevels() {
    std::vector<std::pair<std::string, std::string>> levels;
    File tree;
    tree.texture(leveltest::storedImage(16, 16, 3)).texture(leveltest::storedImage(16, 16, 4, 9));
    tree.materialRecord(leveltest::material("stone", {0, -1, -1, -1}))
        .materialRecord(leveltest::material("glass", {1}));
    tree.lightmap(leveltest::storedImage(16, 16, 3, 200));
    Head lit = head(RECORD_MESH, "lit");
    lit.lightmap = 0;
    tree.objectRecord(camera(1)).objectRecord(mesh(2, head(RECORD_MESH, "seen", 2)));
    tree.objectRecord(mesh(2, lit, 1));
    tree.objectRecord(root("arm", 1, {"upper", "lower"}));
    tree.objectRecord(joint("upper", 2, "arm")).objectRecord(joint("lower", 3, "arm"));
    tree.objectRecord(mesh(2, head(RECORD_MESH, "hand", 4)));
    tree.objectRecord(effector("reach", 2, "arm")).objectRecord(mesh(2, head(RECORD_MESH, "pointer", 3)));
    tree.objectRecord(curve("path", 1)).objectRecord(mesh(2, head(RECORD_MESH, "rider", 2)));
    tree.objectRecord(light("lamp", 1)).objectRecord(leveltest::object(2, head(RECORD_NULL, "pivot", 2)));
    tree.objectRecord(camera(3));
    Head still = head(RECORD_MESH, "still", 1);
    still.flags = 0x108;  // static with the inside-box test: loses the static bit
    tree.objectRecord(mesh(2, still));
    Head fixed = head(RECORD_MESH, "fixed", 1);
    fixed.flags = 0x9;  // static: no Lua entry
    tree.objectRecord(mesh(2, fixed));
    levels.push_back({"every kind in a tree", tree.bytes()});

    // Version 1: no tree, no channels; every element hangs nowhere until saved.
    File old(1);
    old.materialRecord(leveltest::material("m", {}));
    old.objectRecord(mesh(1, head(RECORD_MESH, "box"))).objectRecord(leveltest::object(1, head(RECORD_NULL, "n")));
    Head oldLight = head(RECORD_POINT_LIGHT, "sun");
    old.objectRecord(leveltest::object(
        1, oldLight, Bytes().vec(1, 1, 1).vec(1, 0, 0).vec(0, 0, 0).vec(0, 0, 0).f32(0).f32(0).i32(0).bytes()));
    levels.push_back({"version 1", old.bytes()});

    // Two records of one name: the second is renamed by the first load only.
    File twice;
    twice.materialRecord(leveltest::material("m", {})).materialRecord(leveltest::material("m", {}));
    twice.objectRecord(mesh(2, head(RECORD_MESH, "door"))).objectRecord(mesh(2, head(RECORD_MESH, "door"), 1));
    levels.push_back({"names taken twice", twice.bytes()});
    return levels;
}

}  // namespace

TEST(LevelRoundTrip, LevelsOfEveryKindOfElement) {
    for (const auto& made : madeLevels()) EXPECT_TRUE(roundTrip(made.first, made.second)) << made.first;
}

// A level made by scripts or the editor (meshes, a light, a material with a
// picture, a null and a curve that hang nowhere) saves, and its save goes round.
TEST(LevelRoundTrip, ALevelScriptsMade) {
    leveltest::CurrentLevel made;
    Level& l = made.scene;
    ObjectAddress box = l.add("box", "mesh");
    Object* m = static_cast<Object*>(box.pointer);
    for (int i = 0; i < 3; ++i) m->addVertex();
    m->setVertexCount(3);
    l.add("sun", "pointlight");
    l.add("pivot", "null");
    l.add("path", "curve");
    l.add("paint", "material");
    const std::string file = scripttest::resources() + "made-by-script.kxl";
    ASSERT_TRUE(saveTo(l, file, true));
    ASSERT_TRUE(roundTrip("a level scripts made", scripttest::readFile(file)));
}

// A material's picture of each side, as a material that added it from its
// file holds it, and a lightmap of each side read from its file (the baker
// makes them up to 4096 pixels a side), saved both ways: a file the loader
// would refuse for its sides goes with its pixels, and a picture too large for
// either form is not saved at all (the file already there stays). What is
// saved goes round.
TEST(LevelRoundTrip, APictureOfEverySide) {
    struct Side {
        int side;
        bool saved;
        bool byReference;  // when saved with references
    };
    const std::string folder = scripttest::resources() + "round/";
    std::filesystem::create_directories(folder);
    const size_t listed = loadedImages.size();
    for (const Side& c : {Side{1, true, false}, Side{8, true, false}, Side{16, true, true}, Side{2048, true, true},
                          Side{4096, false, false}}) {
        const std::string name = "side" + std::to_string(c.side);
        std::vector<unsigned char> pixels(static_cast<size_t>(c.side) * c.side * 3, 90);
        ASSERT_TRUE(
            saveImage(imagetest::absolute(folder + name + ".bmp"), imagetest::record(pixels, c.side, c.side, 3)));
        for (bool lightmap : {false, true})
            for (bool references : {false, true}) {
                const std::string role = lightmap ? "lightmap" : "texture";
                SCOPED_TRACE(name + " " + role + (references ? " saved by reference" : " saved with its pixels"));
                leveltest::CurrentLevel made;
                made.scene.add("red", "material");
                TextureImage picture;  // its file read and uploaded
                picture.external = true;
                picture.absolutePath = String(folder + name + ".bmp");
                picture.name = String(name + ".bmp");
                picture.width = picture.height = c.side;
                picture.bytesPerPixel = 3;
                Array<TextureImage>& images = lightmap ? made.scene.lightmaps : made.scene.textures;
                images.pushBack(picture);
                (lightmap ? made.scene.lightmapCount : made.scene.textureCount) = 1;
                if (!lightmap) made.scene.materials[0]->textureSlots[0] = 0;
                const std::string file = folder + name + ".kxl";
                scripttest::writeFile(file, "there before");
                const size_t logged = scripttest::channelLog("main").size();
                ASSERT_EQ(saveTo(made.scene, file, references), c.saved);
                if (!c.saved) {
                    EXPECT_EQ(scripttest::readFile(file), "there before");
                    EXPECT_NE(scripttest::channelLog("main").find("the " + role + " '" + name + ".bmp'", logged),
                              std::string::npos);
                    continue;
                }
                Loading back;
                ASSERT_TRUE(back.scene.load(Path(String("round/" + name + ".kxl")))) << back.scene.loadFailure;
                const Array<TextureImage>& loaded = lightmap ? back.scene.lightmaps : back.scene.textures;
                ASSERT_EQ(loaded.size(), 1u);
                EXPECT_EQ(loaded[0].external, references && c.byReference);
                EXPECT_EQ(loaded[0].width, c.side);
                EXPECT_EQ(loaded[0].height, c.side);
                EXPECT_TRUE(roundTrip(name, scripttest::readFile(file)));
            }
    }
    imagetest::unlistImagesFrom(listed);
}

TEST(LevelRoundTrip, EveryLevelFileOfTheProject) {
    const std::string source = ORRERY_SOURCE_ROOT;
    std::vector<std::string> files;
    for (const char* corpus : {"/fuzz/corpus/level_load", "/fuzz/corpus/level_file_index"})
        for (const std::string& file : filesIn(source + corpus)) files.push_back(file);
    // The tests' fixtures, and the sample game's pool, which tools/make_game_water writes.
    for (const char* folder : {"/tests", "/game", "/tools"})
        for (const std::string& file : levelFilesBelow(source + folder)) files.push_back(file);
    ASSERT_NE(std::find(files.begin(), files.end(), source + "/game/pool.kxl"), files.end());

    // The levels the engine runs' level writer makes, from the descriptions
    // the cases give it and one with every item it knows.
    TempFolder written;
    std::vector<std::string> descriptions;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source + "/tests/engine"))
        if (entry.path().extension() == ".txt") descriptions.push_back(entry.path().string());
    scripttest::writeFile(written / "every.txt",
                          "mesh door door\nnull pivot\nchannel rot.y spin 1 24 0 48 0 0 48 360\n"
                          "mesh box\nchannel pos.x slide 2 24 0 10 0 0 -1 0 1 0 10 5 9 5 11 5\n");
    descriptions.push_back(written / "every.txt");
    for (size_t i = 0; i < descriptions.size(); ++i) {
        const std::string out = written / ("written" + std::to_string(i) + ".kxl");
        const std::string command = std::string(ORRERY_TEST_CHANNEL_LEVEL) + " " + descriptions[i] + " " + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        files.push_back(out);
    }

    // The fixtures of damaged files, and those whose meshes name no material,
    // are refused; every other file loads and goes round.
    const std::vector<std::string> refusedByDesign = {
        "bad_magic",   "cut_in_last_record",   "depth_tree_then_error",
        "huge_counts", "huge_vertex_count",    "material_cut_short",
        "short",       "version1_mesh_camera", "textures_material_mesh_light_null"};
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).filename().string();
        const bool refused = std::find(refusedByDesign.begin(), refusedByDesign.end(), name) != refusedByDesign.end();
        EXPECT_EQ(roundTrip(file, scripttest::readFile(file)), !refused) << file;
    }
}
