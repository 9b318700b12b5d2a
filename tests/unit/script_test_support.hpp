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
#include "process_logs.hpp"
#include "script.hpp"

namespace scripttest {

// A temporary folder that is removed when the process that made it ends. A forked
// child that exits runs the same clean-up, but must leave its parent's folders alone.
inline std::string scratchFolder(const char* tag) {
    static std::vector<std::string> made;
    static pid_t maker = 0;
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(&pattern[0])) return std::string();
    if (made.empty()) {
        maker = getpid();
        std::atexit([] {
            if (getpid() != maker) return;
            std::error_code ignored;
            for (const std::string& folder : made) std::filesystem::remove_all(folder, ignored);
        });
    }
    made.push_back(pattern);
    return pattern;
}

// The resource folder the host and Path use: $ORRERY_RESOURCES, made a fresh temporary
// folder when nothing has chosen one yet.
inline const std::string& resources() {
    static std::string folder = [] {
        setenv("ORRERY_ALERTS", "stderr", 1);  // alerts must never block a test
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

// The whole text of one of this process's channel logs.
inline std::string channelLog(const char* channel) { return readFile(processLogFolder() + "/" + channel + ".log"); }

}  // namespace scripttest
