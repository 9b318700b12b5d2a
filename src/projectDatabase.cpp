/*
 * Reads the project list from keyed text lines into parallel arrays and writes it back in the same
 * form. Loading passes each line through boundedLine and keyOf, and the key decides which array
 * takes the value; project lines open a block to which the level and main script lines after them
 * belong. Saving goes the other way through replaceFile, unless the last read had to leave
 * something out, because a rewrite would then drop those entries from the file.
 */
#include "projectDatabase.hpp"

#include <fstream>
#include <string>

#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "replaceFile.hpp"

namespace {

const char databaseFile[] = "projects.dat";

// The next line without its line feed into line; false at the end. A line
// longer than the limit is passed over whole, with *tooLong set, so that no
// line costs more memory than the limit.
bool boundedLine(std::istream& in, std::string& line, bool* tooLong) {
    line.clear();
    *tooLong = false;
    std::streambuf* bytes = in.rdbuf();
    // Tells a last line without a line feed from the end: "a\nb" gives two lines, and "a\n" gives
    // one.
    bool any = false;
    // c is an int so that a byte of value 255 is not taken for the end of the stream.
    for (int c; (c = bytes->sbumpc()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') return true;
        // A line of exactly 4096 bytes is still whole. Past that, bytes are read but dropped up to
        // the line feed, so the next call starts on a fresh line.
        if (line.size() < projectDatabaseLineLimit)
            line += static_cast<char>(c);
        else
            *tooLong = true;
    }
    return any;
}

enum class Key { none, project, level, mainScript, script, packer, misc };

struct KeyWord {
    Key key;
    const char* word;
};

const KeyWord keyWords[] = {{Key::project, "project:"}, {Key::level, "level:"},      {Key::mainScript, "mainscript:"},
                            {Key::script, "script:"},   {Key::packer, "kxtpacker:"}, {Key::misc, "misc:"}};

// The key the line begins with, exactly in this case, and the value behind it.
Key keyOf(const std::string& line, String& value) {
    // The order of the table does not matter, as no word is the beginning of another:
    // "mainscript:" does not start with "script:".
    for (const KeyWord& k : keyWords) {
        const size_t length = std::char_traits<char>::length(k.word);
        if (line.size() < length || line.compare(0, length, k.word) != 0) continue;
        value = line.substr(length);
        return k.key;
    }
    return Key::none;
}

}  // namespace

void readProjectDatabase(std::istream& in, ProjectDatabase& into) {
    bool mainScriptOpen = false;  // the last project read has no main script yet
    size_t entries = 0;           // a project's own main script is not counted: a rewrite writes one for each
    std::string line;
    String value;
    bool tooLong = false;
    while (boundedLine(in, line, &tooLong)) {
        if (tooLong) {
            console()->write("projects.dat: a line longer than " + String(static_cast<int>(projectDatabaseLineLimit)) +
                             " bytes is left out");
            into.readInPart = true;
            continue;
        }
        const Key key = keyOf(line, value);
        if (key == Key::none) continue;
        // Only the first main script line after a project line is the project's own; a second one,
        // or one before any project, counts as a plain script entry.
        const bool ownMainScript = key == Key::mainScript && mainScriptOpen && !into.mainScripts.empty();
        // The own main script is tested first, so it never raises the count: 6000 projects with
        // one each are 12000 lines but 6000 entries. Without this, a file within the limit could
        // pass it once rewritten.
        if (!ownMainScript && ++entries > projectDatabaseEntryLimit) {
            console()->write("projects.dat: more than " + String(static_cast<int>(projectDatabaseEntryLimit)) +
                             " entries, the rest is left out");
            into.readInPart = true;
            return;
        }
        switch (key) {
            case Key::project:
                into.projects.push_back(value);
                // The three arrays grow together, so one index serves them all and back() in the
                // cases below is the newest project.
                into.projectLevels.push_back(Array<String>());
                into.mainScripts.push_back(String());
                mainScriptOpen = true;
                break;
            case Key::level:
                // A level line before any project is dropped here, though it has already been
                // counted as an entry.
                if (!into.projectLevels.empty()) into.projectLevels.back().push_back(value);
                break;
            case Key::mainScript:
                into.scripts.push_back(value);
                if (ownMainScript)
                    into.mainScripts.back() = value;
                else
                    into.scriptEntries.push_back(value);
                mainScriptOpen = false;
                break;
            case Key::script:
                into.scripts.push_back(value);
                into.scriptEntries.push_back(value);
                break;
            case Key::packer:
                into.kxtpackerEntries.push_back(value);
                break;
            case Key::misc:
                into.miscEntries.push_back(value);
                break;
            case Key::none:
                break;
        }
    }
}

void writeProjectDatabase(std::ostream& out, const ProjectDatabase& from) {
    for (size_t i = 0; i < from.projects.size(); ++i) {
        out << "project:" << from.projects[i] << '\n';
        // The level and main script lists may be shorter than the project list; a project past
        // their end is written with no levels and an empty main script.
        if (i < from.projectLevels.size())
            for (const String& name : from.projectLevels[i]) out << "level:" << name << '\n';
        out << "mainscript:" << (i < from.mainScripts.size() ? from.mainScripts[i] : String()) << '\n';
        out << '\n';
    }
    // Written from scriptEntries because scripts also holds the main scripts, which would
    // otherwise come back a second time as script lines.
    for (const String& name : from.scriptEntries) out << "script:" << name << '\n';
    for (const String& list : from.kxtpackerEntries) out << "kxtpacker:" << list << '\n';
    for (const String& list : from.miscEntries) out << "misc:" << list << '\n';
}

bool projectOpen(const ProjectDatabase& e) {
    // The sign is tested before each cast, since -1 would turn into a huge index, and the project
    // index is checked before projectLevels is read with it.
    return e.currentProject >= 0 && static_cast<size_t>(e.currentProject) < e.projects.size() &&
           static_cast<size_t>(e.currentProject) < e.projectLevels.size() && e.currentLevel >= 0 &&
           static_cast<size_t>(e.currentLevel) < e.projectLevels[e.currentProject].size();
}

void ProjectDatabase::loadProjectDatabase() {
    projects.clear();
    projectLevels.clear();
    readInPart = false;
    std::ifstream in;
    // If the file cannot be opened, the stream yields no bytes and the project list stays empty.
    openToRead(in, databaseFile);
    readProjectDatabase(in, *this);
}

bool ProjectDatabase::saveProjectDatabase() {
    // The flag stays set until the next load, so every save before that is refused as well.
    if (readInPart) {
        console()->write("projects.dat: not written over, it holds what its read left out");
        return false;
    }
    return replaceFile(databaseFile, [this](std::ostream& out) {
        writeProjectDatabase(out, *this);
        return true;
    });
}
