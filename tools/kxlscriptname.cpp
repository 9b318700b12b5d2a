// Gives the meshes of a level file (".kxl") that bear a name the script name
// that the engine calls when the level has loaded (with "create") and when the
// mesh is clicked while engine.picker is on (with "mouseLDown"): the name of
// a global Lua function. level.add makes meshes without one and the editor
// sets none, but both keep the one a level file holds.
//
//   kxlscriptname level.kxl mesh function     (function "" takes it away)
//
// The file is rewritten in place, every other record as it was; a file that
// is not a whole level file, or that holds no mesh of that name, is left
// alone. Exit status 0 when the file was rewritten, 1 otherwise.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "levelFileAssemble.hpp"
#include "levelFileIndex.hpp"
#include "levelFileReader.hpp"
#include "replaceFile.hpp"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "kxlscriptname: %s\n", message.c_str());
    return 1;
}

std::string stringRecord(const String& text) {
    std::ostringstream out;
    text.write(&out);
    return out.str();
}

// The object record with its script name replaced: the record's head (kind,
// flags, material, lightmap, in version 2 the depth) and name are read as the
// loader reads them, and the stored script name after them gives way to the
// new one. False when the head does not lie inside the record.
bool renamedScript(const std::string& record, int version, const String& script, std::string& out) {
    std::istringstream in(record);
    LevelFileReader file(&in);
    file.u8();
    file.i32();
    file.i32();
    file.i32();
    if (version == 2) file.u32();
    file.string();
    const uint64_t scriptAt = file.position();
    file.string();
    if (!file.ok()) return false;
    out = record.substr(0, scriptAt) + stringRecord(script) + record.substr(file.position());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kxlscriptname level.kxl mesh function\n");
        return 1;
    }
    const std::string path = argv[1];
    const String mesh(argv[2]), script(argv[3]);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return fail(path + " is no file");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    if (!in) return fail("cannot read " + path);
    const std::string bytes = whole.str();

    std::istringstream indexed(bytes);
    const LevelFileIndex index = readLevelFileIndex(&indexed);
    if (!index.error.empty()) return fail(path + ": " + std::string(index.error));
    std::vector<std::string> sections[SECTION_COUNT];
    int renamed = 0;
    for (int section = 0; section < SECTION_COUNT; ++section) {
        for (const LevelFileRecord& record : index.records[section]) {
            if (!record.complete)
                return fail(path + ": a record of the " + std::string(levelFileSectionName(section)) + " is cut short");
            std::string kept = bytes.substr(record.offset, record.length);
            if (section == SECTION_OBJECTS && record.kind == RECORD_MESH && record.name == mesh) {
                std::string changed;
                if (!renamedScript(kept, index.version, script, changed))
                    return fail(path + ": the record of mesh " + argv[2] + " is cut short");
                kept = changed;
                ++renamed;
            }
            sections[section].push_back(kept);
        }
    }
    if (renamed == 0) return fail(path + " holds no mesh named " + argv[2]);
    const std::string level = assembleLevelFile(sections, index.magic);
    if (!replaceFile(String(path), [&](std::ostream& out) { return static_cast<bool>(out << level); }))
        return fail("cannot write " + path);
    return 0;
}
