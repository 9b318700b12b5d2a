#include "releaseBuild.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Log.hpp"
#include "MacOs.hpp"
#include "ResourceFolder.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorSave.hpp"
#include "level.hpp"
#include "projectDatabase.hpp"
#include "projectPaths.hpp"
#include "replaceFile.hpp"
#include "toolsAsset.hpp"

namespace {

const String buildsFolder = "../builds/";

// The build under way has met a problem: its release is not put in place.
bool buildFailed = false;

void buildError(const String& message) {
    buildFailed = true;
    editor.editorError("Build Error: " + message);
}

void refuse(const char* what, const String& text) {
    buildError(String("Refused ") + what + " '" + printable(text) + "'");
}

void releaseLog(const String& text) { logs()[logMain].write("Release build: " + text); }

// A text file by its plain name (relative to the working folder), replaced
// whole; one that cannot be written is said in the feed.
void writeTextFile(const String& name, const String& text) {
    const bool written = replaceFile(name, [&text](std::ostream& out) {
        out << text;
        return true;
    });
    if (!written) buildError("Could not write '" + printable(name) + "'");
}

// "../tools", or another folder the engine finds its own files in.
bool toolsFolderFound() {
    for (const Path& folder : toolsFolders())
        if (os()->folderExists(folder)) return true;
    return false;
}

// False, said in the feed, when the folder is not there and cannot be made.
bool makeFolder(const String& folder) {
    if (os()->folderExists(Path(folder)) || os()->mkdir(Path(folder))) return true;
    buildError("Could not make the folder '" + printable(folder) + "'");
    return false;
}

// A copy whose failure leaves the release without a file it needs.
void copyInto(const Path& source, const String& target) {
    if (!os()->copy(source, Path(target))) buildError("Could not copy '" + printable(target) + "'");
}

// What the engine finds in a tools folder and, in a release, beside its scripts.
const char* const engineFiles[] = {
    "socket", "shaders", "developer.kxf", "developer.kxt", "editorMonoSmall.kxf", "editorMonoLarge.kxf", "default.bmp"};
// Runtime files of another platform: nothing here needs them.
const char* const foreignFiles[] = {"wrap_oal.dll", "OpenAL32.dll"};

void copyEngine(const String& project, const String& release) {
    Path engine;
    engine.setAbsolute(programFile());
    // Without its program the release cannot start at all.
    const String target = release + project + ".exe";
    if (!os()->copy(engine, Path(target))) {
        releaseLog("could not copy the engine " + engine.getAbsolute());
        buildError("Could not copy the engine to '" + printable(target) + "'");
    }
    for (const char* name : foreignFiles) releaseLog(String(name) + " is not needed on this platform, skipped");
    for (const char* name : engineFiles) {
        Path source;
        if (findToolsAsset(name, source, ToolsAssetOrder::toolsFoldersOnly)) copyInto(source, release + name);
    }
}

// Runs one of the programs of a tools folder in the resource folder; a missing one is skipped.
// The tools print only what went wrong (a script that does not compile, a
// picture that cannot be packed), which leaves the release without it: each
// line goes to the feed, so such a build does not pass for a good one.
void runTool(const char* tool, const String& argument) {
    Path program;
    if (!findToolsAsset(tool, program, ToolsAssetOrder::toolsFoldersOnly)) {
        releaseLog(String(tool) + " not found in a tools folder, skipped");
        return;
    }
    const std::string output = os()->execute(program.getAbsolute(), argument, os()->resourceFolder);
    if (output.empty()) return;
    releaseLog(String(tool) + ": " + output);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) buildError(String(tool) + ": " + printable(line));
}

// The files a misc list of the project names, copied to the same places below
// the release folder.
void copyMiscFiles(const String& project, const String& release, const String& list) {
    const String listFile = project + "/" + list;
    if (!safeRelativePath(list) || !staysInside(listFile, project)) {
        refuse("misc list", list);
        return;
    }
    std::ifstream in;
    openToRead(in, listFile);
    if (!in) return;
    Array<String> files, refused;
    readPathList(in, files, refused);
    for (const String& file : refused) refuse("misc file", file);
    const std::string projectFolder = Path(project).getAbsolute();
    const std::string releaseFolder = Path(release).getAbsolute();
    for (const String& file : files) {
        const Path source(project + "/" + file), target(release + file);
        if (!staysInside(source.getAbsolute(), projectFolder) || !staysInside(target.getAbsolute(), releaseFolder)) {
            refuse("misc file", file);
            continue;
        }
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(target.getAbsolute()).parent_path(), ignored);
        copyInto(source, release + file);
    }
}

}  // namespace

void developerToRelease(String source, String destination) {
    const bool progressive = conf->loadProgressive;
    conf->loadProgressive = false;
    if (level->name == "") level->name = "editorLevel";
    const String openName = level->name;
    hideLevel(openName);
    newLevel();
    // A level that did not load whole is not shipped in part.
    const bool converted = level->load(Path(source)) && level->save(Path(destination), false);
    level->name = "templevel";
    showLevel(openName);
    deleteLevel("templevel");
    conf->loadProgressive = progressive;
    if (converted)
        releaseLog("wrote " + destination);
    else
        buildError("Level " + printable(source) + " could not be converted");
}

namespace {

// The whole folder at the path (relative to the resource folder) taken away; false when it stays.
bool removeFolder(const String& folder) {
    std::error_code error;
    std::filesystem::remove_all(Path(folder).getAbsolute(), error);
    return !error;
}

bool renameFolder(const String& from, const String& to) {
    std::error_code error;
    std::filesystem::rename(Path(from).getAbsolute(), Path(to).getAbsolute(), error);
    return !error;
}

// Every step of the build into the release folder, which is empty; the problems are said as they come.
void buildInto(const String& project, const String& release) {
    const Array<String>& levels = editor.projectLevels[editor.currentProject];
    copyEngine(project, release);

    // The open level from memory first, then the others from their files.
    const String open = levels[editor.currentLevel];
    if (safeName(open)) {
        makeFolder(release + open);
        const String file = release + open + "/" + open + ".kxl";
        if (saveLevelHL(Path(file), false))
            releaseLog("wrote " + file);
        else
            buildFailed = true;
    } else {
        refuse("level name", open);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        const String& name = levels[i];
        // A level listed again under the open one's name is its file: the
        // release keeps the copy saved from memory above.
        if (static_cast<int>(i) == editor.currentLevel || name == open) continue;
        if (!safeName(name)) {
            refuse("level name", name);
            continue;
        }
        makeFolder(release + name);
        developerToRelease(project + "/" + name + "/" + name + ".kxl", release + name + "/" + name + ".kxl");
    }

    String list = "DEST:" + release + "\n";
    for (const String& script : editor.scripts) list += script + "\n";
    const String listFile = project + "/kxscompiler.txt";
    writeTextFile(listFile, list);
    runTool("kxscompiler.exe", listFile);
    for (const String& entry : editor.kxtpackerEntries) runTool("kxtpacker.exe", entry);

    writeTextFile(release + project + ".bat", project + ".exe " + editor.mainScriptName);
    for (const String& entry : editor.miscEntries) copyMiscFiles(project, release, entry);
}

}  // namespace

void buildFinal() {
    if (!projectOpen(editor)) {
        buildError("No project is open");
        return;
    }
    const String project = editor.projects[editor.currentProject];
    if (!safeName(project)) {
        refuse("project name", project);
        return;
    }
    buildFailed = false;
    // A fresh folder has no builds folder yet: the first build makes it.
    if (!makeFolder("../builds")) return;
    // Without the tools the build still goes on, so that one build says every problem it meets.
    if (!toolsFolderFound()) buildError("Tools folder not found");
    // The release is made in its own folder from nothing. An earlier release waits beside it (a
    // project name holds no ".") until this one is whole, and comes back when it is not, so that
    // no half-made release is ever left where a release is looked for.
    const String folder = buildsFolder + project, earlier = folder + ".previous";
    if (os()->folderExists(Path(earlier)) && !removeFolder(earlier)) {
        buildError("Could not remove '" + printable(earlier) + "'");
        return;
    }
    const bool hadEarlier = os()->folderExists(Path(folder));
    if (hadEarlier && !renameFolder(folder, earlier)) {
        buildError("Could not move the earlier release '" + printable(folder) + "' aside");
        return;
    }
    if (makeFolder(folder)) buildInto(project, folder + "/");
    if (!buildFailed) {
        if (hadEarlier) removeFolder(earlier);
        editor.editorWarning("Release built in " + folder + "/");
        return;
    }
    const bool removed = removeFolder(folder);
    const bool restored = !hadEarlier || (removed && renameFolder(earlier, folder));
    if (!removed)
        buildError("The unfinished release '" + printable(folder) + "' could not be removed");
    else if (!restored)
        buildError("The earlier release was left in '" + printable(earlier) + "'");
    else
        buildError(hadEarlier ? "No release was built; the earlier one is kept" : "No release was built");
}
