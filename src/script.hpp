// The engine's one Lua 5.1 state: running source and script files, publishing engine
// variables and C functions to Lua, and the argument/result routines of Lua-facing functions.
#pragma once

#include <lua.hpp>

#include <array>
#include <memory>
#include <vector>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "LuaType.hpp"
#include "os.h"
#include "script_addresses.hpp"
#include "script_args.hpp"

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
    bool pushTable(LuaType* r);  // pushes the tables of r's ancestors (r's parent's on top)
    // Pushes the Lua table of the record table when every step of its path is found by a raw
    // get, so that no metamethod ran; false, nothing pushed, otherwise.
    bool pushRawPath(const LuaType* table);
    // (Re)generates the glue of parent's table (the global table when parent is null), which
    // reaches the table by the path of parent's records.
    bool bindVariablesToTable(LuaType* parent);

    // Removes every record below table whose own records bind a variable inside the element at
    // [element, element + size): the entries of table that reach into the element.
    void removeBindingsInto(LuaType* table, const void* element, size_t size);
    // Removes every record, in whatever table, that binds a variable inside [element, element +
    // size): the field reads nil from then on. For memory that is about to go.
    void removeEveryBindingInto(const void* element, size_t size);

    // ---- the engine's own work (see EngineWork) ------------------------------------------
    void beginWork();
    void endWork();
    bool working() const { return workDepth > 0; }
    // Replaces Lua's collectgarbage with one that remembers whether the game stopped the collector
    // (so that the end of the engine's work leaves it stopped) and keeps it stopped while the
    // engine works.
    void keepGameCollectorWish();

    // ---- publishing several fields as one (see GlueBatch) ----------------------------------
    void beginPublishing();
    void endPublishing();
    // Pushes the Lua table made for table inside the open publication and returns true; false
    // (nothing pushed) when there is none or a script may have moved it since.
    bool pushPublishedTable(const LuaType* table);
    // Something ran that may have run a script's code: tables are found by their paths again.
    void publishedTablesMayHaveChanged();
    // Keeps the table at index as the Lua table of the record table, while a publication is open.
    void rememberPublishedTable(const LuaType* table, int index);

    // ---- arguments and results of Lua-facing C functions -------------------------
    // Element i is argument i + 1; the Lua stack is empty afterwards.
    static LuaArgs getArgs(lua_State* L);
    // getArgs for a method of an element table, which finds its element by the name field of
    // the table it is called on (elementName): a table first argument is read for that field
    // alone (a table record holding at most a "name" text), not walked through all its bound
    // fields; the other arguments are read as getArgs reads them.
    static LuaArgs getMethodArgs(lua_State* L);
    // Appends one record per entry of the table on top of the stack; the stack is unchanged.
    static void getArgsTable(SafeArray<LuaType>* into, lua_State* L);
    // One iteration step over the table at index (key on top), honouring a __next metamethod.
    static int next(int index, lua_State* L);

    static void resultTable(lua_State* L);
    static void result(lua_State* L, float v) { lua_pushnumber(L, v); }
    static void result(lua_State* L, int v) { lua_pushnumber(L, v); }
    static void result(lua_State* L, double v) { lua_pushnumber(L, v); }
    static void result(lua_State* L, String v);
    static void result(lua_State* L, const char* v);  // keeps a literal from turning into a bool
    static void result(lua_State* L, bool v) { lua_pushboolean(L, v); }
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
    BindingAddresses addresses;  // every live pointer record by the address it binds

    // How deep EngineWork scopes are nested, and whether the game's last word to the collector
    // was "stop".
    int workDepth = 0;
    bool collectorStoppedByGame = false;
    friend int luaCollectGarbage(lua_State* L);

    // The open publication: how deep GlueBatch scopes are nested, the tables whose glue waits
    // for its end (in the order of their first bound field; null stands for the global table;
    // an element's publication holds a few, so the list is searched), and the Lua tables made in
    // it: their records (a few, searched like dueGlue), in the order they were kept at 1, 2, ... in
    // the registry table publishedTables (made once, emptied when the tables may have changed).
    int publishing = 0;
    std::vector<LuaType*> dueGlue;
    std::vector<const LuaType*> publishedRecords;
    int publishedTables = LUA_NOREF;

    LuaType* store(std::unique_ptr<LuaType> record, LuaType* parent);
    void glueNow(LuaType* parent);
    void glueLater(LuaType* parent);
    bool glueDue(const LuaType* parent) const;
    void dropDueGlue(const LuaType* parent);
    void forget(LuaType* r);  // clears r and its subtree from the variable list and the indexes
    void repoint(LuaType* r, void* variable, int type);
    // Deletes the record at index at of list, whose null slots holes counts, keeping the order of
    // the others; false when there is none.
    bool eraseFrom(SafeArray<LuaType>& list, unsigned& holes, size_t at);
    unsigned globalHoles = 0;  // the null slots of globals
    bool runChunk(const char* code, size_t length, const char* chunkName);
};

// The single host; the first call builds it completely (state, registrations, prelude).
Script* script();

// The engine's own work on what scripts reach: an element added, removed, renamed or linked, a
// level made, shown or deleted, an entry published. While the outermost scope is open the Lua
// collector waits, so that no finalizer runs in the middle of the work: each runs after it, once
// the collector goes on (unless the game stopped it itself). A game's code can still run inside
// (a metamethod set on obj, mat or image, or a collection it asks for there): every Lua function
// that removes, renames, loads, saves or switches levels, or makes an entry of image anew, asks
// refusedDuringEngineWork first.
class EngineWork {
public:
    explicit EngineWork(Script* host = script()) : host(host) { host->beginWork(); }
    ~EngineWork() { host->endWork(); }
    EngineWork(const EngineWork&) = delete;
    EngineWork& operator=(const EngineWork&) = delete;

private:
    Script* host;
};

// Writes refused + " while the engine adds or removes an element or changes levels" to the console.
void sayRefusedDuringEngineWork(const String& refused);

// Whether the engine's own work is open, said on the console in refusedDuringEngineWork's words
// with the text refused() gives ("object 'door' can not be removed"), which is made only when it is said.
template <class Text>
bool refusedDuringEngineWork(Text refused) {
    if (!script()->working()) return false;
    sayRefusedDuringEngineWork(refused());
    return true;
}

// Publishes an element's fields as one: while the outermost batch is open, tables that receive
// pointer fields get no glue; each gets its glue once when the batch ends, the glue that adding
// its fields one by one would have ended with. No script code may run while a batch is open: it
// is engine work.
class GlueBatch {
public:
    explicit GlueBatch(Script* host = script()) : work(host), host(host) { host->beginPublishing(); }
    ~GlueBatch() { host->endPublishing(); }
    GlueBatch(const GlueBatch&) = delete;
    GlueBatch& operator=(const GlueBatch&) = delete;

private:
    EngineWork work;  // ends after the glue the batch's end builds
    Script* host;
};

// Pushes the registry table that the address key names, made at the first call; its values are
// weak when weakValues, so that it keeps nothing alive by itself.
void pushRegistryTable(lua_State* L, const void* key, bool weakValues = false);

// Pushes the one closure of fn that every table publishing fn shares. The element methods take
// their element from self, and the glue's metamethods their table, so a closure without upvalues
// serves them all, and ten thousand elements of a kind make their methods once instead of once each.
void pushSharedFunction(lua_State* L, LuaFunction fn);

// Pushes the key under which r sits in its parent's table: its integer key for a table at an
// integer key, its name otherwise.
void pushRecordKey(lua_State* L, const LuaType* r);

// Calls the function that name reaches with one string argument in a protected call: "door"
// is the global door, "tbl.fn" the field fn of the global table tbl. The name is only looked
// up, field by field (no metamethod runs, nothing is run as source); a value that is not a
// function and any Lua error give one console line. True when it ran.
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

// Whether the arguments of a Lua-facing function are what it takes: as many as the letters of
// types, each of its letter's type ('t' table, 's' string, 'n' number, 'b' boolean, '.' any).
// When not, the console gets countLine (a wrong count, checked first) or typeLine (a wrong
// type); a null line writes nothing.
bool checkArgs(const LuaArgs& args, const char* types, const char* countLine, const char* typeLine);
// checkArgs with one line for either fault.
inline bool checkArgs(const LuaArgs& args, const char* types, const char* line) {
    return checkArgs(args, types, line, line);
}

// The one text argument of a Lua-facing function, taken from its getArgs array; null after
// the console message "Error, incorrect arguments" (not exactly one argument) or
// "Error, incorrect arguments, bad type" (not a string).
const LuaType* singleTextArgument(const LuaArgs& args);

// True when the argument at index, before getArgs takes it, is a string holding a zero byte.
// getArgs keeps a text only up to that byte; no path, program or argument can hold one, and the
// system would act on another file or command than the script's.
bool holdsZeroByte(lua_State* L, int index);

// text as a Lua string literal (quotes included) that stands for exactly those bytes, between
// the quote character given (" or '): that quote, backslashes, control characters and bytes
// above 126 are written as escapes, so no text can end the literal early. Source built around
// a name uses it, so that a crafted name stays a string and never runs.
String luaQuote(const std::string& text, char quote = '"');

// The string arguments 1 to count of a Lua-facing function, read with Lua's own string check (a
// number counts as its text; anything else raises Lua's argument error). Every argument is
// checked before any is copied, so that the error leaves nothing behind to clean up.
template <size_t count>
std::array<String, count> checkedStrings(lua_State* L) {
    const char* text[count];
    size_t length[count];
    for (size_t i = 0; i < count; ++i) text[i] = luaL_checklstring(L, static_cast<int>(i) + 1, &length[i]);
    std::array<String, count> strings;
    for (size_t i = 0; i < count; ++i) strings[i].assign(text[i], length[i]);
    return strings;
}

// Clamped conversions of a Lua number: NaN gives 0, out-of-range values saturate.
int luaNumberToInt(double v);
unsigned int luaNumberToUnsigned(double v);  // truncated to 64 bits, then modulo 2^32
// The nearest float; beyond the largest float the largest float or infinity.
float luaNumberToFloat(double v);
