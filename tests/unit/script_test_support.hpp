#pragma once

// Shared set-up of the script host tests: a resource folder to put scripts in, the host
// built against it, a clean console, and small helpers to read Lua values back.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "TildeExpansion.hpp"
#include "script.hpp"

namespace scripttest {

// A temporary folder that is removed when the process ends.
inline std::string scratchFolder(const char* tag) {
    static std::vector<std::string> made;
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(&pattern[0])) return std::string();
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    made.push_back(pattern);
    return pattern;
}

inline bool& privateLogs() {
    static bool mine = false;
    return mine;
}

// The log folder of this process. When the logs are not open yet they go to a private
// folder: parallel test processes would otherwise truncate one shared set.
inline const std::string& logFolder() {
    static std::string folder = [] {
        const char* old = std::getenv("XDG_DATA_HOME");
        bool had = old != nullptr;
        std::string previous = had ? old : "";
        std::string data = scratchFolder("orrery-script-data");
        if (!data.empty()) setenv("XDG_DATA_HOME", data.c_str(), 1);
        logs();
        std::string mine = expandTilde(applicationFolderText() + "/logs");
        if (std::filesystem::exists(mine + "/script.log")) {
            privateLogs() = true;
            return mine;
        }
        if (had)
            setenv("XDG_DATA_HOME", previous.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        return expandTilde(applicationFolderText() + "/logs");
    }();
    return folder;
}

// The resource folder the host and Path use: $ORRERY_RESOURCES, made a fresh temporary
// folder when nothing has chosen one yet.
inline const std::string& resources() {
    static std::string folder = [] {
        setenv("ORRERY_ALERTS", "stderr", 1);  // alerts must never block a test
        logFolder();
        MacSystem* system = os();
        if (!system->resourceBaseKnown && !std::getenv("ORRERY_RESOURCES")) {
            std::string folder = scratchFolder("orrery-script");
            if (!folder.empty()) setenv("ORRERY_RESOURCES", folder.c_str(), 1);
        }
        std::string base = Path("").getAbsolute();
        system->resourceFolder = base;  // as start-up records it before the host is built
        return base;
    }();
    return folder;
}

inline Script* host() {
    resources();
    return script();
}

inline void clearConsole() {
    console()->messages.clear();
    console()->repeatCount = -1;
}

inline String lastMessage() { return console()->messages.empty() ? String() : console()->messages.back().text; }

// A console message as the tests compare it: its text and whether the engine wrote it.
struct ConsoleLine {
    std::string text;
    bool fromEngine;
    bool operator==(const ConsoleLine& o) const { return text == o.text && fromEngine == o.fromEngine; }
};

inline std::ostream& operator<<(std::ostream& out, const ConsoleLine& l) {
    return out << (l.fromEngine ? "engine:" : "user:") << l.text;
}

inline std::vector<ConsoleLine> consoleLines(const ScriptConsole& c) {
    std::vector<ConsoleLine> lines;
    for (const ConsoleMessage& m : c.messages) lines.push_back({m.text, m.fromEngine});
    return lines;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Evaluates a Lua expression in the host and returns it converted with tostring
// ("<error>" when it fails).
inline std::string eval(const std::string& expression) {
    lua_State* L = host()->state;
    int top = lua_gettop(L);
    std::string code = "return tostring((" + expression + "))";
    std::string value = "<error>";
    if (luaL_loadbuffer(L, code.data(), code.size(), "eval") == 0 && lua_pcall(L, 0, 1, 0) == 0) {
        const char* text = lua_tostring(L, -1);
        value = text ? text : "<nil>";
    }
    lua_settop(L, top);
    return value;
}

// True when the channel logs were opened by these tests, in their own folder. When other
// tests of the same process opened them first, they may have moved or truncated them.
inline bool logsReadable() {
    resources();
    return privateLogs();
}

// The whole text of a channel log.
inline std::string channelLog(const char* channel) { return readFile(logFolder() + "/" + channel + ".log"); }

}  // namespace scripttest
