#include "projectDatabase.hpp"

#include <fstream>
#include <string>

#include "replaceFile.hpp"

namespace {

const char databaseFile[] = "projects.dat";

// The value behind key when the line begins with it, exactly in this case.
bool entry(const std::string& line, const char* key, String& value) {
    const size_t length = std::char_traits<char>::length(key);
    if (line.size() < length || line.compare(0, length, key) != 0) return false;
    value = line.substr(length);
    return true;
}

}  // namespace

void readProjectDatabase(std::istream& in, ProjectDatabase& into) {
    bool mainScriptOpen = false;  // the last project read has no main script yet
    std::string line;
    String value;
    while (std::getline(in, line)) {
        if (entry(line, "project:", value)) {
            into.projects.push_back(value);
            into.projectLevels.push_back(Array<String>());
            into.mainScripts.push_back(String());
            mainScriptOpen = true;
        } else if (entry(line, "level:", value)) {
            if (!into.projectLevels.empty()) into.projectLevels.back().push_back(value);
        } else if (entry(line, "mainscript:", value)) {
            into.scripts.push_back(value);
            if (mainScriptOpen && !into.mainScripts.empty())
                into.mainScripts.back() = value;
            else
                into.scriptEntries.push_back(value);
            mainScriptOpen = false;
        } else if (entry(line, "script:", value)) {
            into.scripts.push_back(value);
            into.scriptEntries.push_back(value);
        } else if (entry(line, "kxtpacker:", value)) {
            into.kxtpackerEntries.push_back(value);
        } else if (entry(line, "misc:", value)) {
            into.miscEntries.push_back(value);
        }
    }
}

void writeProjectDatabase(std::ostream& out, const ProjectDatabase& from) {
    for (size_t i = 0; i < from.projects.size(); ++i) {
        out << "project:" << from.projects[i] << '\n';
        if (i < from.projectLevels.size())
            for (const String& name : from.projectLevels[i]) out << "level:" << name << '\n';
        out << "mainscript:" << (i < from.mainScripts.size() ? from.mainScripts[i] : String()) << '\n';
        out << '\n';
    }
    for (const String& name : from.scriptEntries) out << "script:" << name << '\n';
    for (const String& list : from.kxtpackerEntries) out << "kxtpacker:" << list << '\n';
    for (const String& list : from.miscEntries) out << "misc:" << list << '\n';
}

bool projectOpen(const ProjectDatabase& e) {
    return e.currentProject >= 0 && static_cast<size_t>(e.currentProject) < e.projects.size() &&
           static_cast<size_t>(e.currentProject) < e.projectLevels.size() && e.currentLevel >= 0 &&
           static_cast<size_t>(e.currentLevel) < e.projectLevels[e.currentProject].size();
}

void ProjectDatabase::loadProjectDatabase() {
    projects.clear();
    projectLevels.clear();
    std::ifstream in(databaseFile, std::ios::binary);
    readProjectDatabase(in, *this);
}

void ProjectDatabase::saveProjectDatabase() {
    replaceFile(databaseFile, [this](std::ostream& out) {
        writeProjectDatabase(out, *this);
        return true;
    });
}
