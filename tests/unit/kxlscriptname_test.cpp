// The tool that gives the meshes of a level file their script name
// (tools/kxlscriptname): the file comes back as the same level with the new
// name in the records of the meshes of that name (not in a null's of that
// name, nor in another mesh's), in both file versions; a file it cannot take
// whole, or without such a mesh, stays as it was.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "level_file_builder.hpp"
#include "os_test_support.hpp"

namespace {

// A level of every section: a stored picture, a material, a lightmap file,
// and the objects: the mesh door with the given script name, a null also
// named door, and a mesh frame with a script name of its own.
std::string level(int version, const std::string& doorScript) {
    leveltest::File file(version);
    file.texture(leveltest::storedImage(2, 2, 3));
    file.materialRecord(leveltest::material("wood", {0}));
    file.lightmap(leveltest::imageFile("/nowhere/lit.bmp", "lit.bmp"));
    leveltest::Head door = leveltest::head(RECORD_MESH, "door");
    door.script = doorScript;
    door.material = 0;
    door.count = 3;
    const std::string triangle = leveltest::vertex(version, 0, 0, 0, 0, 0) + leveltest::vertex(version, 1, 0, 0, 1, 0) +
                                 leveltest::vertex(version, 0, 1, 0, 0, 1);
    file.objectRecord(leveltest::object(version, door, triangle));
    file.objectRecord(leveltest::object(version, leveltest::head(RECORD_NULL, "door")));
    leveltest::Head frame = leveltest::head(RECORD_MESH, "frame");
    frame.script = "keep";
    file.objectRecord(leveltest::object(version, frame));
    return file.bytes();
}

// The tool's exit status on the file with those words after it.
int run(const std::string& file, const std::string& words) {
    const int status = std::system((std::string(ORRERY_KXLSCRIPTNAME) + " '" + file + "' " + words).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KxlScriptName, NamesTheMeshAndKeepsTheRest) {
    struct Case {
        const char* what;
        std::string before;
        const char* words;
        int status;
        std::string after;
    };
    const std::string whole = level(2, "old");
    const Case cases[] = {
        {"version 2", whole, "door open", 0, level(2, "open")},
        {"version 1", level(1, ""), "door open", 0, level(1, "open")},
        {"an empty name takes it away", whole, "door ''", 0, level(2, "")},
        {"no mesh of that name", whole, "gate open", 1, whole},
        {"not a level file", "hello", "door open", 1, "hello"},
        {"a record cut short", whole.substr(0, whole.size() - 10), "door open", 1, whole.substr(0, whole.size() - 10)},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string file = folder / "door.kxl";
        writeFile(file, c.before);
        EXPECT_EQ(run(file, c.words), c.status) << c.what;
        EXPECT_TRUE(readFile(file) == c.after) << c.what;
    }
}

}  // namespace
