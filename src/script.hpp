// The engine's one Lua 5.1 state: running source and script files, publishing engine
// variables and C functions to Lua, and the argument/result routines of Lua-facing functions.
#pragma once

#include <lua.hpp>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "LuaType.hpp"
#include "os.h"

class Script {
public:
    lua_State* state;
    SafeArray<LuaType> globals;     // top-level binding records, in creation order; owned
    bool sync;                      // the sync switch; nothing reads it
    Array<LuaType*> variableRemap;  // glue number -> record; only grows; null once removed

    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // ---- running Lua -------------------------------------------------------------
    bool init();  // called by the constructor only
    // Closes the Lua state once, running its finalizers while everything they can call still
    // exists; the exits of the process call it before anything else goes.
    void close();
    bool run(String code);     // errors go to the console; true on success
    bool runRaw(String code);  // the same; used for the prelude and the generated glue
    bool runFile(Path file);   // source, precompiled or "KXS1" file; errors through os()->error
    bool reload();             // runs conf->scriptFile again; messages to the console
    void enableSync();
    void disableSync();

    // ---- binding (every overload returns the stored record) --------------------------
    LuaType* add(String name);                                   // global table; reused when it exists
    LuaType* add(String name, LuaType* parent);                  // parent[name] = {}
    LuaType* add(int index, LuaType* parent);                    // parent[index] = {}
    LuaType* add(String name, LuaFunction fn, LuaType* parent);  // parent[name] = fn
    LuaType* add(String name, float* v);                         // live global float
    LuaType* add(String name, String* v);                        // live global String
    LuaType* add(String name, float* v, LuaType* parent);        // live fields...
    LuaType* add(String name, double* v, LuaType* parent);
    LuaType* add(String name, int* v, LuaType* parent);
    LuaType* add(String name, unsigned int* v, LuaType* parent);
    LuaType* add(String name, bool* v, LuaType* parent);
    LuaType* add(String name, String* v, LuaType* parent);
    LuaType* add(String name, int c, LuaType* parent);  // constants, copied once...
    LuaType* add(String name, unsigned int c, LuaType* parent);
    LuaType* add(String name, bool c, LuaType* parent);
    LuaType* add(String name, String c, LuaType* parent);
    LuaType* add(String name, const char* c, LuaType* parent);
    LuaType* add(String name, LuaFunction fn);  // global function; no record, null

    bool remove(LuaType* r);                      // from the parent's children (or globals); Lua is untouched
    bool deleteGlobal(LuaType* r);                // from globals only
    LuaType* rename(LuaType* r, String newName);  // moves a global table; null on a Lua error
    void change(LuaType* r, double* v);
    void change(LuaType* r, float* v);
    void change(LuaType* r, bool* v);

    bool syncTo(SafeArray<LuaType>* records = nullptr);  // hooks; do nothing, return true
    bool syncFrom(SafeArray<LuaType>* records = nullptr);

    bool upload(LuaType* r);     // makes a new record visible in Lua
    bool pushTable(LuaType* r);  // pushes the tables of r's ancestors
    // (Re)generates the glue of parent's table (the global table when parent is null).
    // path reaches the table from the global table, as tablePath writes it.
    bool bindVariablesToTable(LuaType* parent, String path);
    // A table record's path as Lua index operations on the global table, each key escaped:
    // ["a"]["b"][3] (integer-keyed tables by their key).
    String tablePath(LuaType* table) const;

    // ---- arguments and results of Lua-facing C functions -------------------------
    // Element i is argument i + 1; the Lua stack is empty afterwards.
    static Array<LuaType> getArgs(lua_State* L);
    // Appends one record per entry of the table on top of the stack; the stack is unchanged.
    static void getArgsTable(SafeArray<LuaType>* into, lua_State* L);
    // One iteration step over the table at index (key on top), honouring a __next metamethod.
    static int next(int index, lua_State* L);

    static void resultTable(lua_State* L);
    static void result(lua_State* L, float v);
    static void result(lua_State* L, int v);
    static void result(lua_State* L, double v);
    static void result(lua_State* L, String v);
    static void result(lua_State* L, const char* v);  // keeps a literal from turning into a bool
    static void result(lua_State* L, bool v);
    static void result(lua_State* L, String key, float v);  // into the table on top
    static void result(lua_State* L, String key, LuaFunction fn);
    static void result(lua_State* L, int index, String v);
    static void resultStartTable(lua_State* L, String key);
    static void resultEndTable(lua_State* L);

    // ---- stack utilities -----------------------------------------------------------
    void arg(const char* text);
    void arg(String& text);
    bool call(String name, int argumentCount, int resultCount);
    LuaType* searchGlobal(void* address, SafeArray<LuaType>* records);
    bool pushOntoStack(LuaType* r);

private:
    bool closing = false;
    LuaType* store(const LuaType& record, LuaType* parent);
    void clearRemap(LuaType* r);
    bool eraseFrom(SafeArray<LuaType>& list, LuaType* r);
    bool runChunk(const char* code, size_t length, const char* chunkName);
};

// The single host; the first call builds it completely (state, registrations, prelude).
Script* script();

// Calls the global function of that name with one string argument in a protected call.
// The name is only looked up (no metamethod runs, nothing is run as source); a value
// that is not a function and any Lua error give one console line. True when it ran.
bool callGlobalFunction(const String& name, const String& argument);
// Calls the global function of that name, when a script defined one, with one
// number argument, as callGlobalFunction calls; anything else under the name
// is passed over without a word (a hook a script may leave out). True when it ran.
bool callGlobalHook(const String& name, double argument);

// Lua expressions shown by the console, and the text last passed to trackEval.
extern Map<String, int> trackedExpressions;
extern String trackedResult;

// Points to script()->variableRemap once the host exists.
extern Array<LuaType*>* scriptVariableRemap;

// The text of the Lua error value on top of L's stack, which is removed; a value without a
// text form gives "script error, unknown err (NULL)".
String popLuaError(lua_State* L);

// The one text argument of a Lua-facing function, taken from its getArgs array; null after
// the console message "Error, incorrect arguments" (not exactly one argument) or
// "Error, incorrect arguments, bad type" (not a string).
const LuaType* singleTextArgument(const Array<LuaType>& args);

// text as a Lua string literal (quotes included) that stands for exactly those bytes:
// quotes, backslashes, control characters and bytes above 126 are written as escapes.
String luaQuote(const std::string& text);

// Clamped conversions of a Lua number: NaN gives 0, out-of-range values saturate.
int luaNumberToInt(double v);
unsigned int luaNumberToUnsigned(double v);  // truncated to 64 bits, then modulo 2^32
// The nearest float; beyond the largest float the largest float or infinity.
float luaNumberToFloat(double v);
