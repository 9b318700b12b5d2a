// getArgs and getMethodArgs, the __next-aware iteration step, and the result family.
#include <gtest/gtest.h>

#include <climits>

// AddressSanitizer calls hooks on every heap allocation (its header comes with clang only).
#if defined(__SANITIZE_ADDRESS__)
#define ORRERY_COUNTS_ALLOCATIONS 1
// Declared by hand to work without the clang header, so the signature has to agree with the
// sanitizer runtime. C linkage is needed for the linker to find the symbol. The first callback
// runs on allocations and the second on frees; a result of 0 means the hooks were not installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

#include "script_test_support.hpp"

using namespace scripttest;

namespace {

// Carries the arguments out of the Lua call to the test. The tests hold references to this one
// object, so each further capture overwrites what an earlier reference shows.
LuaArgs captured;
// The stack height left after reading. lua_gettop never gives -1, so that value means the
// capturing function was not reached.
int capturedTop = -1;

// The height is taken after reading, because getArgs is expected to take the arguments off the
// stack.
int captureArgs(lua_State* L) {
    captured = Script::getArgs(L);
    capturedTop = lua_gettop(L);
    return 0;
}

int captureMethodArgs(lua_State* L) {
    captured = Script::getMethodArgs(L);
    capturedTop = lua_gettop(L);
    return 0;
}

// Runs captureArgs(arguments), or the function named, and returns what getArgs (getMethodArgs) gave.
const LuaArgs& capture(const std::string& arguments, const std::string& function = "captureArgs") {
    // The functions are added on the first capture only, whichever test makes it, so a test can
    // also run alone.
    static bool registered = false;
    if (!registered) {
        host()->add("captureArgs", captureArgs);
        host()->add("captureMethodArgs", captureMethodArgs);
    }
    registered = true;
    // Both are reset so that a call that fails before it reaches the capturing function cannot
    // pass with the values of the call before.
    captured.clear();
    capturedTop = -1;
    // The text "1, 'a'" is run as captureArgs(1, 'a'). The checks are EXPECT and not ASSERT
    // because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(host()->run(function + "(" + arguments + ")")) << lastMessage();
    EXPECT_EQ(capturedTop, 0);
    return captured;
}

// Finds a child stored under a numeric key: its name is empty and the key is in intKey. The first
// match wins, although two children may have the same intKey; null means there is none.
const LuaType* childWithKey(const LuaType& table, int key) {
    for (const LuaType* c : table.children)
        if (c->name.empty() && c->intKey == key) return c;
    return nullptr;
}

}  // namespace

TEST(ScriptArgs, NoArgumentsGiveAnEmptyArray) { EXPECT_TRUE(capture("").empty()); }

TEST(ScriptArgs, BasicTypesGetTheirCodes) {
    const LuaArgs& args = capture("1, 'a', true, {x = 2}");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].type, LuaType::NUMBER);
    EXPECT_EQ(args[0].value.number, 1.0);
    EXPECT_EQ(args[1].type, LuaType::STRING);
    EXPECT_EQ(args[1].text, "a");
    EXPECT_EQ(args[2].type, LuaType::BOOL);
    EXPECT_TRUE(args[2].value.boolean);
    EXPECT_EQ(args[3].type, LuaType::TABLE);
    ASSERT_EQ(args[3].children.size(), 1u);
    EXPECT_EQ(args[3].children[0]->name, "x");
    EXPECT_EQ(args[3].children[0]->type, LuaType::NUMBER);
    EXPECT_EQ(args[3].children[0]->value.number, 2.0);
    // The lookup by name gives the stored child itself, not a copy.
    EXPECT_EQ(args[3].child("x"), args[3].children[0]);
    EXPECT_EQ(args[3].parent, nullptr);
}

// A value without a code still takes its place in the array, so the arguments after it keep their
// positions. The text '12' stays a string, although Lua itself would convert it to a number where
// one is needed.
TEST(ScriptArgs, ValuesWithoutACodeAndNumericStrings) {
    const LuaArgs& args = capture("nil, 5, print, '12', 'a\\0b'");
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0].type, LuaType::NONE);
    EXPECT_EQ(args[1].type, LuaType::NUMBER);
    EXPECT_EQ(args[1].value.number, 5.0);
    EXPECT_EQ(args[2].type, LuaType::NONE);  // a function argument has no code
    EXPECT_EQ(args[3].type, LuaType::STRING);
    EXPECT_EQ(args[3].text, "12");
    EXPECT_EQ(args[4].text, "a");  // up to the first zero byte
}

// Numeric keys become ints: the fraction is cut towards zero, so 1.5 gives 1 and -1.5 gives -1
// (rounding down would give -2), and 1e300 is held at INT_MAX. Lua walks a table in no fixed
// order, so the children are looked up by key and not by position.
TEST(ScriptArgs, TableKeysAndValues) {
    const LuaArgs& args = capture("{10, 20, [1.5] = 'h', [-1.5] = 'm', [1e300] = 'big', [true] = 1, f = print}");
    ASSERT_EQ(args.size(), 1u);
    const LuaType& table = args[0];
    ASSERT_EQ(table.children.size(), 7u);
    ASSERT_NE(childWithKey(table, 2), nullptr);
    EXPECT_EQ(childWithKey(table, 2)->value.number, 20.0);
    EXPECT_EQ(childWithKey(table, -1)->text, "m");
    EXPECT_EQ(childWithKey(table, INT_MAX)->text, "big");
    int ones = 0, unnamed = 0;
    for (const LuaType* c : table.children) {
        // The keys 1 and 1.5 both end up as 1. Neither child replaces the other, which is why they
        // are counted here instead of being fetched with childWithKey.
        if (c->intKey == 1 && c->name.empty() && c->type != LuaType::NONE) ++ones;  // 10 and 'h'
        if (c->type == LuaType::NONE) {
            ++unnamed;
            EXPECT_TRUE(c->name.empty());
            EXPECT_EQ(c->intKey, 0);
        }
    }
    EXPECT_EQ(ones, 2);
    EXPECT_EQ(unnamed, 1);  // the boolean key
    ASSERT_NE(table.child("f"), nullptr);
    // Inside a table a function does have a code, unlike a function passed directly as an
    // argument.
    EXPECT_EQ(table.child("f")->type, LuaType::FUNCTION);
}

// Twelve numbers, 10 to 120, and a string make thirteen arguments, more than the eight that the
// allocation test covers.
TEST(ScriptArgs, ManyArgumentsKeepTheirOrder) {
    std::string list;
    for (int i = 1; i <= 12; ++i) list += (i > 1 ? ", " : "") + std::to_string(i * 10);
    const LuaArgs& args = capture(list + ", 'last'");
    ASSERT_EQ(args.size(), 13u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(args[i].value.number, (i + 1) * 10.0) << i;
    EXPECT_EQ(args[12].text, "last");
    // This empties the object that args refers to, so args must not be read after it. That the
    // source is empty afterwards is a rule of LuaArgs; C++ does not promise it for moved objects
    // in general.
    LuaArgs moved = std::move(captured);
    EXPECT_EQ(moved.size(), 13u);
    EXPECT_TRUE(captured.empty());
    EXPECT_EQ(moved[12].text, "last");
}

#if ORRERY_COUNTS_ALLOCATIONS
namespace {

int allocations = 0;
// The hook sees the allocations of the whole process; this flag limits the count to the time spent
// reading arguments.
bool counting = false;

// Must not allocate anything itself, since that would call the hook again.
void countAllocation(const volatile void*, size_t) {
    if (counting) ++allocations;
}
void ignoreFree(const volatile void*) {}

// Reads its arguments as every Lua-facing function does, counting the heap blocks taken meanwhile.
int countArgsAllocations(lua_State* L) {
    allocations = 0;
    counting = true;
    {
        // The inner block destroys the arguments while counting is still on, so their clean-up is
        // measured too. A wrong number of arguments sets -1, which keeps a call that read too
        // little from passing as one without allocations.
        LuaArgs args = Script::getArgs(L);
        if (args.size() != 8) allocations = -1;
    }
    counting = false;
    return 0;
}

}  // namespace

TEST(ScriptArgs, EightPlainArgumentsNeedNoHeap) {
    // Static, so that repeating the test in one process does not install the hooks a second time.
    static bool hooked = __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree) != 0;
    ASSERT_TRUE(hooked);
    host()->add("countArgsAllocations", countArgsAllocations);
    ASSERT_TRUE(host()->run("countArgsAllocations(1, 'short text', true, nil, 2.5, -3, 'x', false)")) << lastMessage();
    EXPECT_EQ(allocations, 0);
}
#endif

TEST(ScriptArgs, NestedTablesAtAnyDepth) {
    const LuaArgs& args = capture("{a = {b = {c = 'deep'}}}");
    ASSERT_EQ(args.size(), 1u);
    const LuaType* c = args[0].child("a")->child("b")->child("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text, "deep");
}

TEST(ScriptArgs, BoundTablePassesLiveValues) {
    // Static because the host's table keeps the address after the test has ended. The value
    // changes from 4 to 9 after binding, and the 9 seen below shows that it is read when the call
    // is made.
    static float speed = 4;
    LuaType* table = host()->add("argsBound");
    host()->add("name", "ship", table);
    host()->add("speed", &speed, table);
    speed = 9;
    const LuaArgs& args = capture("argsBound");
    ASSERT_EQ(args.size(), 1u);
    ASSERT_EQ(args[0].children.size(), 2u);
    EXPECT_EQ(args[0].child("name")->text, "ship");
    EXPECT_EQ(args[0].child("speed")->value.number, 9.0);
}

// Of a leading table only a string under "name" is kept: other = 1 is dropped and name = 5 gives
// no record at all. The lookup goes through __index, and an error raised there is reported while
// the arguments after the table are still read in full.
TEST(ScriptArgs, MethodArgsReadOnlyTheNameOfTheTableCalledOn) {
    // Bound as an element table binds its name.
    static String shipName("ship");
    static float speed = 4;
    LuaType* table = host()->add("methodBound");
    host()->add(String("name"), &shipName, table);
    host()->add("speed", &speed, table);
    struct Case {
        const char* self;
        const char* name;  // null: no name record
        const char* message;
    } cases[] = {
        {"methodBound", "ship", ""},
        {"{name = 'raw', other = 1}", "raw", ""},
        {"{name = 5}", nullptr, ""},
        {"{}", nullptr, ""},
        {"setmetatable({}, {__index = function(t, k) return 'looked up' end})", "looked up", ""},
        {"setmetatable({}, {__index = function(t, k) error('index failed') end})", nullptr, "index failed"},
    };
    for (const Case& c : cases) {
        clearConsole();
        const LuaArgs& args = capture(std::string(c.self) + ", 7, {x = 1}", "captureMethodArgs");
        ASSERT_EQ(args.size(), 3u) << c.self;
        EXPECT_EQ(args[0].type, LuaType::TABLE) << c.self;
        ASSERT_EQ(args[0].children.size(), c.name ? 1u : 0u) << c.self;
        if (c.name) {
            EXPECT_EQ(args[0].children[0]->name, "name");
            EXPECT_EQ(args[0].children[0]->type, LuaType::STRING);
            EXPECT_EQ(args[0].children[0]->text, c.name) << c.self;
        }
        EXPECT_EQ(args[1].value.number, 7.0) << c.self;
        ASSERT_NE(args[2].child("x"), nullptr) << c.self;
        if (*c.message) {
            EXPECT_NE(lastMessage().find(c.message), std::string::npos) << lastMessage();
        }
    }
    // Anything but a table first is read as getArgs reads it.
    const LuaArgs& plain = capture("'text', {a = 1}", "captureMethodArgs");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].text, "text");
    EXPECT_EQ(plain[1].child("a")->value.number, 1.0);
    EXPECT_TRUE(capture("", "captureMethodArgs").empty());
}

// A __next function gets the table and the last key, nil at the start, and returns the next key
// and value, or nil at the end. It decides what is seen, so "hidden" does not appear. If it fails,
// the entries read so far stay and the next argument is still read. A __next that is not a
// function is ignored.
TEST(ScriptArgs, NextMetamethodIsHonouredAndItsErrorsReported) {
    host()->run(R"lua(
        argsCustom = setmetatable({hidden = 1}, {__next = function(t, k)
          if k == nil then return "shown", 2 end
          return nil
        end})
        argsFailing = setmetatable({}, {__next = function(t, k)
          if k == nil then return "one", 1 end
          error("next failed")
        end})
        argsNotFunction = setmetatable({plain = 3}, {__next = 5})
    )lua");
    const LuaArgs& custom = capture("argsCustom");
    ASSERT_EQ(custom[0].children.size(), 1u);
    EXPECT_EQ(custom[0].children[0]->name, "shown");

    clearConsole();
    const LuaArgs& failing = capture("argsFailing, 7");
    ASSERT_EQ(failing.size(), 2u);
    ASSERT_EQ(failing[0].children.size(), 1u);
    EXPECT_EQ(failing[0].children[0]->name, "one");
    EXPECT_NE(lastMessage().find("next failed"), std::string::npos) << lastMessage();
    EXPECT_EQ(failing[1].value.number, 7.0);

    const LuaArgs& plain = capture("argsNotFunction");
    ASSERT_EQ(plain[0].children.size(), 1u);
    EXPECT_EQ(plain[0].children[0]->name, "plain");

    // A metatable without __next leaves the table read entry by entry.
    const LuaArgs& indexed = capture("setmetatable({own = 4}, {__index = {inherited = 5}})");
    ASSERT_EQ(indexed[0].children.size(), 1u);
    EXPECT_EQ(indexed[0].child("own")->value.number, 4.0);
}

// A table that is met again inside itself becomes a child without a type, so argsLoop still has
// its three children and the walk ends.
TEST(ScriptArgs, SelfContainingAndVeryDeepTablesEndWithAMessage) {
    host()->run("argsLoop = {name = 'loop'} argsLoop.self = argsLoop argsLoop.again = argsLoop");
    clearConsole();
    const LuaArgs& loop = capture("argsLoop");
    ASSERT_EQ(loop.size(), 1u);
    EXPECT_EQ(loop[0].children.size(), 3u);
    EXPECT_EQ(loop[0].child("self")->type, LuaType::NONE);
    EXPECT_EQ(loop[0].child("name")->text, "loop");
    EXPECT_EQ(lastMessage(), "Error, a table argument contains itself");

    // Shared (not cyclic) tables are read at each place.
    const LuaArgs& shared = capture("(function() local s = {1} return {a = s, b = s} end)()");
    EXPECT_EQ(shared[0].child("a")->type, LuaType::TABLE);
    EXPECT_EQ(shared[0].child("b")->type, LuaType::TABLE);

    // Builds a chain of 5000 tables, each in the "next" field of the one before. Reading stops at
    // a limit, but the argument itself is still delivered.
    host()->run("argsDeep = {} local t = argsDeep for i = 1, 5000 do t.next = {} t = t.next end");
    clearConsole();
    const LuaArgs& deep = capture("argsDeep");
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(lastMessage(), "Error, a table argument is nested too deeply");
}

TEST(ScriptArgs, HostileTablesEndWithAMessage) {
    struct Case {
        const char* name;
        const char* argument;
        const char* message;  // the start of the console line
    };
    // The endless __next yields 1, 2, 3 and so on at a single level, and the shared table is only
    // 40 levels deep, so a limit on depth alone would stop neither: the total amount read is
    // bounded too, with the same message. In the last case the second step falls back to plain
    // iteration with the key 'absent', which Lua rejects. A nil key simply ends the table without
    // a message.
    const Case cases[] = {
        {"a __next that gives a value without a key", "setmetatable({}, {__next = function() return nil, 1 end})",
         nullptr},
        {"a __next that never ends", "setmetatable({}, {__next = function(t, k) return (k or 0) + 1, 1 end})",
         "Error, a table argument is nested too deeply"},
        {"a table shared at every level, 2^40 places",
         "(function() local t = {} for i = 1, 40 do t = {a = t, b = t} end return t end)()",
         "Error, a table argument is nested too deeply"},
        {"a __next that takes itself away after naming a key the table lacks",
         "setmetatable({}, {__next = function(t) setmetatable(t, nil) return 'absent', 1 end})",
         "invalid key to 'next'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearConsole();
        // The 7 after each table shows that a table cut short does not disturb the arguments
        // behind it.
        const LuaArgs& args = capture(std::string(c.argument) + ", 7");
        ASSERT_EQ(args.size(), 2u);
        EXPECT_EQ(args[0].type, LuaType::TABLE);
        EXPECT_EQ(args[1].value.number, 7.0);
        if (c.message)
            EXPECT_EQ(lastMessage().rfind(c.message, 0), 0u) << lastMessage();
        else
            EXPECT_TRUE(console()->messages.empty()) << lastMessage();
    }
}

namespace {

// Pushes one value for each overload; the 6 returned has to equal the number of pushes. The
// literal needs an overload of its own, as C++ would sooner turn a pointer into a bool than into a
// String.
int resultValues(lua_State* L) {
    Script::getArgs(L);
    Script::result(L, 1.5f);
    Script::result(L, 7);
    Script::result(L, 2.25);
    Script::result(L, String("text"));
    Script::result(L, "literal");
    Script::result(L, true);
    return 6;
}

// Results with a key go into the innermost open table. Each resultStartTable needs its
// resultEndTable, which returns to the enclosing table, while the outermost one stays open as the
// single return value: {x = 1.5, y = 2, [1] = "first", fn, inner = {z = 3, innermost = {[2] =
// "second"}}}.
int resultTables(lua_State* L) {
    Script::getArgs(L);
    Script::resultTable(L);
    Script::result(L, "x", 1.5f);
    Script::result(L, "y", 2.0f);
    Script::result(L, 1, String("first"));
    Script::result(L, "fn", resultValues);
    Script::resultStartTable(L, "inner");
    Script::result(L, "z", 3.0f);
    Script::resultStartTable(L, "innermost");
    Script::result(L, 2, String("second"));
    Script::resultEndTable(L);
    Script::resultEndTable(L);
    return 1;
}

}  // namespace

// The count is checked before the types; a null line writes nothing.
TEST(ScriptArgs, CheckArgsSaysWhichFaultItFound) {
    struct Case {
        const char* arguments;
        const char* types;
        bool passes;
        const char* line;
    };
    // One letter stands for each argument: t table, s string, n number, b boolean, and a dot
    // accepts any type. The text '1' does not pass as a number.
    const Case cases[] = {
        {"{}, 'a', 1, true", "tsnb", true, ""},
        {"{}, 'a', 1, true", "....", true, ""},
        {"", "", true, ""},
        {"{}", "tt", false, "count"},
        {"{}, 1", "t", false, "count"},
        {"'a'", "t", false, "type"},
        {"{}, '1'", "tn", false, "type"},
        {"{}, 1", "t.", true, ""},
        {"true, false", "bs", false, "type"},
    };
    for (const Case& c : cases) {
        const LuaArgs& args = capture(c.arguments);
        // Cleared after the capture, so that only the line written by checkArgs is compared.
        clearConsole();
        EXPECT_EQ(checkArgs(args, c.types, "count", "type"), c.passes) << c.arguments << " as " << c.types;
        EXPECT_EQ(lastMessage(), c.line) << c.arguments << " as " << c.types;
        clearConsole();
        EXPECT_EQ(checkArgs(args, c.types, nullptr, nullptr), c.passes);
        EXPECT_TRUE(console()->messages.empty());
    }
}

TEST(ScriptArgs, ResultFamily) {
    host()->add("resultValues", resultValues);
    host()->add("resultTables", resultTables);
    clearConsole();
    // The boolean goes through tostring because Lua raises an error when a boolean is
    // concatenated.
    ASSERT_TRUE(host()->run(R"lua(
        local a, b, c, d, e, f = resultValues()
        resultFlat = a .. "," .. b .. "," .. c .. "," .. d .. "," .. e .. "," .. tostring(f)
        local t = resultTables()
        resultKeyed = t.x .. "," .. t.y .. "," .. t[1] .. "," .. type(t.fn)
        resultNested = t.inner.z .. "," .. t.inner.innermost[2]
    )lua"))
        << lastMessage();
    EXPECT_EQ(eval("resultFlat"), "1.5,7,2.25,text,literal,true");
    EXPECT_EQ(eval("resultKeyed"), "1.5,2,first,function");
    EXPECT_EQ(eval("resultNested"), "3,second");
}

TEST(ScriptArgs, NextStepsPlainAndMetamethodTables) {
    lua_State* L = host()->state;
    // The other tests use the same state, so the stack is emptied first; the height checked at the
    // end relies on it.
    lua_settop(L, 0);
    host()->run("argsStep = setmetatable({}, {__next = function(t, k) if k == nil then return 'only', 1 end end})");
    lua_getglobal(L, "argsStep");
    lua_pushnil(L);
    // Works on the stack as lua_next does: the key is replaced by the next key and its value, so
    // table, nil becomes table, 'only', 1. Popping the value leaves the key for the next step,
    // which returns 0 and removes the key, so only the table remains.
    ASSERT_EQ(Script::next(-2, L), 1);
    EXPECT_STREQ(lua_tostring(L, -2), "only");
    lua_pop(L, 1);
    EXPECT_EQ(Script::next(-2, L), 0);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
}
