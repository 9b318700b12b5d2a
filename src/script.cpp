// The script host: the Lua state, its engine globals, and running source text and script files.
#include "script.hpp"

#include <cstdio>
#include <cstring>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "TildeExpansion.hpp"
#include "conf.hpp"
#include "script_call.hpp"
#include "script_file.hpp"
#include "script_prelude.hpp"
#include "timeingMac.hpp"

Map<String, int> trackedExpressions;
String trackedResult;
Array<LuaType*>* scriptVariableRemap = nullptr;

int luaCGetFunc(lua_State* L);  // script_variables.cpp
int luaCSetFunc(lua_State* L);

namespace {

void scriptLog(const String& text) { logs()[logScript].write(text); }

// The profiling timers "syncto" and "syncfrom" only ever record an empty interval here.
void touchTimer(const char* name) {
    engineTime.startTimer(name);
    engineTime.endTimer(name, true);
}

String checkedText(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    return String(std::string(text, length));
}

// print: only the first argument reaches the console.
int luaPrint(lua_State* L) {
    String text = checkedText(L);
    console()->write(text);
    return 0;
}

int luaTrack(lua_State* L) {
    String expression = checkedText(L);
    if (trackedExpressions.count(expression) == 0) {
        trackedExpressions[expression] = 1;
        console()->write("'" + expression + "' is now being tracked");
    }
    return 0;
}

int luaTrackEval(lua_State* L) {
    trackedResult = checkedText(L);
    return 0;
}

int luaDofile(lua_State* L) {
    String file = checkedText(L);
    script()->runFile(Path(file));
    return 0;
}

int luaPathhack(lua_State* L) {
    std::string expanded = expandTilde(checkedText(L));
    lua_pushlstring(L, expanded.data(), expanded.size());
    return 1;
}

void registerGlobal(lua_State* L, const char* name, lua_CFunction fn) {
    lua_pushcfunction(L, fn);
    lua_setglobal(L, name);
}

}  // namespace

String popLuaError(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    String message = text ? String(text) : String("script error, unknown err (NULL)");
    lua_pop(L, 1);
    return message;
}

String luaQuote(const std::string& text, char quote) {
    String quoted;
    quoted.reserve(text.size() + 2);
    quoted += quote;
    for (unsigned char c : text) {
        if (c == static_cast<unsigned char>(quote) || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            // Always three digits, so a following digit cannot join the escape.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += quote;
    return quoted;
}

Script* script() {
    static Script host;
    return &host;
}

Script::Script() : state(nullptr), sync(true) {
    scriptVariableRemap = &variableRemap;
    init();
}

Script::~Script() {
    close();
    if (scriptVariableRemap == &variableRemap) scriptVariableRemap = nullptr;
}

// A finalizer may end the process itself (os.exit) while the state closes: the state is then
// left as it is.
void Script::close() {
    if (!state || closing) return;
    closing = true;
    lua_close(state);
    state = nullptr;
}

bool Script::init() {
    scriptLog("Script::init");
    state = luaL_newstate();
    lua_settop(state, 0);
    luaL_openlibs(state);
    keepGameCollectorWish();
    useCompiledScriptsInRequireAndLoadfile(state);

    //: print(text): writes text (a string or number; only the first argument) to the console and script.log as one
    //:   line. Returns nothing.
    registerGlobal(state, "print", luaPrint);
    //: track(expression): the console shows the value of the Lua expression (string) every frame while it is shown.
    //:   Returns nothing.
    registerGlobal(state, "track", luaTrack);
    //: trackEval(text): used by track: stores the text shown for the expression being evaluated. Returns nothing.
    registerGlobal(state, "trackEval", luaTrackEval);
    //: dofile(path): runs the Lua file path (string, relative to the resource folder; "~/" for the home folder; Lua
    //:   source or a script compiled by tools/kxscompile); an error shows an alert. Returns nothing (the file's own
    //:   results are dropped).
    registerGlobal(state, "dofile", luaDofile);
    //: pathhack(path): path (string) with a leading "~" turned into the home folder.
    registerGlobal(state, "pathhack", luaPathhack);

    //: io_output_hack(file): Lua's own io.output, kept under this name.
    //: io: Lua's io library; io.output is the engine's (io.open takes paths as Lua does: relative to the folder the
    //:   engine was started in, which tools and tests make the resource folder).
    runRaw("io_output_hack=io.output");
    //: io.output(path): makes the file path (string, relative to the resource folder; "~/" for the home folder) the
    //:   default output for io.write, emptied first; close it with io.close(). Returns nothing.
    runRaw(ioOutputOverride(os()->resourceFolder));

    //: cSetFunc(number, value): used by the engine's bound tables to write a field; not for scripts.
    registerGlobal(state, "cSetFunc", luaCSetFunc);
    //: cGetFunc(number): used by the engine's bound tables to read a field; not for scripts.
    registerGlobal(state, "cGetFunc", luaCGetFunc);

    for (const char* const* item = preludeItems(); *item; ++item) runRaw(*item);

    scriptLog("Script::init done");
    return true;
}

bool Script::runChunk(const char* code, size_t length, const char* chunkName) {
    touchTimer("syncto");
    LuaOutcome outcome = protectedRun(state, code, length, chunkName);
    if (!outcome) {
        console()->write(outcome.error);
        return false;
    }
    touchTimer("syncfrom");
    return true;
}

bool Script::run(String code) { return runChunk(code.c_str(), std::strlen(code.c_str()), "line"); }

bool Script::runRaw(String code) { return runChunk(code.c_str(), std::strlen(code.c_str()), "line"); }

bool Script::runFile(Path file) {
    syncTo(nullptr);
    String relative = file.getRelative();
    if (!os()->fileExists(file)) {
        os()->error("error, script '" + relative + "' doesn't exist!");
        scriptLog("error, script file '" + relative + "' not found");
        return false;
    }
    scriptLog("loading '" + relative + "'");

    ScriptFileOutcome outcome = runScriptFile(state, file);
    if (!outcome) {
        if (outcome.compiled) {
            if (outcome.failure == LuaOutcome::loading) console()->write("READ ERROR");
            os()->error("script error:" + outcome.error);
        } else {
            os()->error("script error:" + outcome.error);
            console()->write(outcome.error);
        }
        return false;
    }
    syncFrom(nullptr);
    return true;
}

bool Script::reload() {
    String text = conf ? conf->scriptFile : String();
    Path file(text);
    if (!os()->fileExists(file)) {
        console()->write("error, script file '" + text + "' not found");
        return false;
    }
    console()->write("reloading script '" + text + "'");
    ScriptFileOutcome outcome = runScriptFile(state, file);
    if (!outcome) {
        console()->write(outcome.error);
        return false;
    }
    return true;
}
