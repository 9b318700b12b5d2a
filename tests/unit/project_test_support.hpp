#pragma once

// A scratch tree for the project tests: "res" is both the resource folder and
// the working folder (the engine opens plain names in the one and resolves
// platform paths against the other), "builds" and "tools" lie beside it as a
// release build looks for them. Everything is put back when it goes.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "EditorAlerts.hpp"
#include "MacOs.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "os_test_support.hpp"
#include "script_test_support.hpp"

class ProjectTree {
public:
    ProjectTree() {
        scripttest::host();
        res = root / "res";
        std::filesystem::create_directories(res);
        MacSystem* system = os();
        savedBase = system->resourceBase;
        savedKnown = system->resourceBaseKnown;
        savedFolder = system->resourceFolder;
        system->resourceBase = res + "/";
        system->resourceBaseKnown = true;
        system->resourceFolder = res + "/";
        savedWorking = std::filesystem::current_path();
        std::filesystem::current_path(res);
        savedConf = conf;
        conf = &settings;
        copyDatabase(editor, saved);
        editorFeed.messages.clear();
        editorFeed.types.clear();
    }
    ~ProjectTree() {
        std::filesystem::current_path(savedWorking);
        MacSystem* system = os();
        system->resourceBase = savedBase;
        system->resourceBaseKnown = savedKnown;
        system->resourceFolder = savedFolder;
        conf = savedConf;
        copyDatabase(saved, editor);
        editorFeed.messages.clear();
        editorFeed.types.clear();
    }
    ProjectTree(const ProjectTree&) = delete;
    ProjectTree& operator=(const ProjectTree&) = delete;

    // A file below res (or any path from it, such as "../tools/x"), with its folders.
    void file(const std::string& path, const std::string& bytes) const {
        const std::filesystem::path full = std::filesystem::path(res) / path;
        std::filesystem::create_directories(full.parent_path());
        writeFile(full.string(), bytes);
    }
    std::string read(const std::string& path) const { return readFile(res + "/" + path); }

    TempFolder root;
    std::string res;
    Conf settings;

private:
    // Only the database fields: the editor's other state is not the tests' to change.
    struct Database {
        String mainScriptName;
        Array<String> projects;
        Array<Array<String>> projectLevels;
        Array<String> mainScripts, scripts, scriptEntries, kxtpackerEntries, miscEntries;
        int currentProject = -1, currentLevel = -1;
        bool readInPart = false;
    };
    template <class From, class To>
    static void copyDatabase(const From& from, To& to) {
        to.mainScriptName = from.mainScriptName;
        to.projects = from.projects;
        to.projectLevels = from.projectLevels;
        to.mainScripts = from.mainScripts;
        to.scripts = from.scripts;
        to.scriptEntries = from.scriptEntries;
        to.kxtpackerEntries = from.kxtpackerEntries;
        to.miscEntries = from.miscEntries;
        to.currentProject = from.currentProject;
        to.currentLevel = from.currentLevel;
        to.readInPart = from.readInPart;
    }

    Database saved;
    String savedBase;
    bool savedKnown = false;
    std::string savedFolder;
    std::filesystem::path savedWorking;
    Conf* savedConf = nullptr;
};
