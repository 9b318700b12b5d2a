// Binding engine variables, constants and functions to Lua tables, and the generated glue.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "script_test_support.hpp"

using namespace scripttest;

namespace {

// The result is a set, so the order of the parts and repeats are lost, which suits lists whose
// order is not fixed. A trailing comma adds no empty part, but two commas in a row do: "a,,b"
// gives "", "a" and "b". Empty text gives an empty set.
std::set<std::string> split(const std::string& text) {
    std::set<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        parts.insert(text.substr(start, end - start));
        // After the last part this steps past the end of the text, which is what ends the loop.
        start = end + 1;
    }
    return parts;
}

}  // namespace

TEST(ScriptBindings, FloatFieldIsLiveBothWays) {
    // Static because the binding works through the variable's address and the test leaves the
    // table bound when it returns. A local would leave the record pointing at a dead stack slot.
    static float speed = 1.0f;
    LuaType* table = host()->add("bindTbl");
    LuaType* field = host()->add("speed", &speed, table);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, LuaType::FLOAT_VAR);
    EXPECT_EQ(field->parent, table);

    EXPECT_EQ(eval("bindTbl.speed"), "1");
    speed = 2.5f;
    EXPECT_EQ(eval("bindTbl.speed"), "2.5");
    EXPECT_TRUE(host()->run("bindTbl.speed = 3"));
    EXPECT_EQ(speed, 3.0f);

    clearConsole();
    // A bad type is reported on the console and not raised as a Lua error, so run still succeeds
    // and the second statement in the chunk is carried out.
    EXPECT_TRUE(host()->run("bindTbl.speed = 'x'  bindAfterBadType = true"));
    EXPECT_EQ(speed, 3.0f);
    EXPECT_EQ(lastMessage(), "Error, tried to set variable 'speed' to a bad type.");
    EXPECT_EQ(eval("bindAfterBadType"), "true");

    clearConsole();
    // Lua would turn '4' into a number in arithmetic, but a float binding refuses strings
    // outright, even numeric ones.
    EXPECT_TRUE(host()->run("bindTbl.speed = '4'"));
    EXPECT_EQ(speed, 3.0f);
    EXPECT_EQ(lastMessage(), "Error, tried to set variable 'speed' to a bad type.");
    // Neither the accepted write nor the refused ones may leave a raw entry in the table. Lua asks
    // the metatable only when the raw key is absent, so such an entry would hide the variable from
    // then on.
    EXPECT_EQ(eval("rawget(bindTbl, 'speed')"), "nil");
}

// The glue's metamethods are reachable from scripts through getmetatable: called by hand with
// the value, or the key too, left out, a bound name reads the missing value as nil.
TEST(ScriptBindings, GlueCalledByHandWithMissingArgumentsActsOnNil) {
    static float speed = 1.0f;
    static String label = "kept";
    LuaType* table = host()->add("byHandTbl");
    host()->add("speed", &speed, table);
    host()->add("label", &label, table);

    clearConsole();
    EXPECT_TRUE(host()->run("getmetatable(byHandTbl).__newindex(byHandTbl, 'speed')"));
    EXPECT_EQ(speed, 1.0f);
    EXPECT_EQ(lastMessage(), "Error, tried to set variable 'speed' to a bad type.");
    // Strings differ from numbers here: nil is a valid value for a String binding and empties it,
    // so "kept" becomes "", while the float above kept its 1.
    EXPECT_TRUE(host()->run("getmetatable(byHandTbl).__newindex(byHandTbl, 'label')"));
    EXPECT_EQ(label, "");
    EXPECT_FALSE(host()->run("getmetatable(byHandTbl).__newindex(byHandTbl)"));  // Lua's "table index is nil"
    // The refused write must not fall through to the table itself, or the next read would no
    // longer come from the variable.
    EXPECT_EQ(eval("rawget(byHandTbl, 'speed')"), "nil");
    EXPECT_EQ(eval("byHandTbl.speed"), "1");
}

// Each numeric kind has its own rule for values it cannot hold: int clamps, unsigned wraps and
// clamps far outside its range, float goes to infinity. Lua numbers are doubles, so all of these
// can reach a binding from a script.
TEST(ScriptBindings, SetFuncConvertsPerTypeCode) {
    static double d = 0;
    static float f = 0;
    static int i = 0;
    static unsigned int u = 0;
    static bool b = false;
    static String s = "start";
    LuaType* table = host()->add("typesTbl");
    host()->add("d", &d, table);
    host()->add("f", &f, table);
    host()->add("i", &i, table);
    host()->add("u", &u, table);
    host()->add("b", &b, table);
    host()->add("s", &s, table);

    struct IntCase {
        const char* lua;
        int expected;
    };
    // Fractions are cut toward zero (2.9 gives 2, -2.9 gives -2), values beyond the range stop at
    // INT_MAX or INT_MIN, infinities do the same, and NaN gives 0. A bare C++ cast of the
    // out-of-range values or NaN would be undefined behaviour.
    for (const IntCase& c : std::initializer_list<IntCase>{{"2.9", 2},
                                                           {"-2.9", -2},
                                                           {"2147483647", INT_MAX},
                                                           {"1e100", INT_MAX},
                                                           {"-1e100", INT_MIN},
                                                           {"1/0", INT_MAX},
                                                           {"-1/0", INT_MIN},
                                                           {"0/0", 0},
                                                           {"-2147483648.5", INT_MIN}}) {
        // No case expects 7, so a write that silently did nothing shows up as a failure instead of
        // passing on the previous case's value.
        i = 7;
        EXPECT_TRUE(host()->run(std::string("typesTbl.i = ") + c.lua));
        EXPECT_EQ(i, c.expected) << c.lua;
    }

    struct UnsignedCase {
        const char* lua;
        unsigned int expected;
    };
    // Moderate values wrap modulo 2^32: -1 gives 4294967295, 4294967296 + 5 gives 5, and
    // -4294967297, one below -2^32, gives 4294967295 again. Values as large as 1e300 stop at the
    // nearer end of the range instead, so -1e300 gives 0, and NaN gives 0 as well.
    for (const UnsignedCase& c : std::initializer_list<UnsignedCase>{{"-1", 4294967295u},
                                                                     {"2.9", 2u},
                                                                     {"4294967296 + 5", 5u},
                                                                     {"-4294967297", 4294967295u},
                                                                     {"1e300", 4294967295u},
                                                                     {"-1e300", 0u},
                                                                     {"1/0", 4294967295u},
                                                                     {"0/0", 0u}}) {
        u = 7;
        EXPECT_TRUE(host()->run(std::string("typesTbl.u = ") + c.lua));
        EXPECT_EQ(u, c.expected) << c.lua;
    }

    struct BoolCase {
        const char* lua;
        bool expected;
    };
    // Truth follows Lua and not C++: 0, the empty string and an empty table all count as true, and
    // just nil and false are false.
    for (const BoolCase& c : std::initializer_list<BoolCase>{
             {"0", true}, {"''", true}, {"{}", true}, {"nil", false}, {"false", false}, {"true", true}}) {
        // Starting from the opposite value makes each case prove that the write took place.
        b = !c.expected;
        EXPECT_TRUE(host()->run(std::string("typesTbl.b = ") + c.lua));
        EXPECT_EQ(b, c.expected) << c.lua;
    }

    // The double 0.1 is rounded to the nearest float on the way in, hence the comparison with
    // 0.1f. 1e300 is too big for a float and becomes infinity, not the largest float.
    EXPECT_TRUE(host()->run("typesTbl.f = 0.1"));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(host()->run("typesTbl.f = 1e300"));
    EXPECT_TRUE(std::isinf(f) && f > 0);
    EXPECT_TRUE(host()->run("typesTbl.d = 0.1"));
    EXPECT_EQ(d, 0.1);

    EXPECT_TRUE(host()->run("typesTbl.s = 'abc'"));
    EXPECT_EQ(s, "abc");
    // A number written to a String binding is dropped without a console message, unlike a string
    // written to a number. Nil is accepted and empties the string.
    clearConsole();
    EXPECT_TRUE(host()->run("typesTbl.s = 5"));
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(console()->messages.empty());
    EXPECT_TRUE(host()->run("typesTbl.s = nil"));
    EXPECT_EQ(s, "");

    // The four numeric kinds share the refusal of numeric strings, and the message names the field
    // as the script knows it.
    for (const char* field : {"d", "f", "i", "u"}) {
        clearConsole();
        EXPECT_TRUE(host()->run(std::string("typesTbl.") + field + " = '12'"));
        EXPECT_EQ(lastMessage(), std::string("Error, tried to set variable '") + field + "' to a bad type.");
    }

    // Reads give each kind back in its Lua type.
    i = -3;
    // This value lies above INT_MAX. Read back through a signed int it would come out as
    // -294967296, so the check below shows that unsigned fields keep their own type code.
    u = 4000000000u;
    b = true;
    s = "text";
    EXPECT_EQ(eval("typesTbl.i"), "-3");
    EXPECT_EQ(eval("typesTbl.u"), "4000000000");
    EXPECT_EQ(eval("type(typesTbl.b)"), "boolean");
    EXPECT_EQ(eval("typesTbl.s"), "text");
}

// Constants are stored in the Lua table as raw entries, while bound variables exist only behind
// the metatable. A plain walk would miss the bound ones, so pairs has to visit both groups.
TEST(ScriptBindings, PairsListsRawFieldsThenBoundNamesOnce) {
    static float a = 1, b = 2;
    static bool c = true;
    LuaType* table = host()->add("pairsTbl");
    host()->add("first", 10, table);
    host()->add("second", "two", table);
    host()->add("a", &a, table);
    host()->add("b", &b, table);
    host()->add("c", &c, table);

    // Positions 1 and 2 must hold the raw keys and 3 to 5 the bound ones. Order within a group is
    // not checked here, so each part is joined with commas and compared as a set. The count of 5
    // catches a name that is visited twice.
    std::string code = R"lua(
        local order, values = {}, {}
        for k, v in pairs(pairsTbl) do order[#order + 1] = k values[k] = tostring(v) end
        pairsRawPart = order[1] .. "," .. order[2]
        pairsBoundPart = order[3] .. "," .. order[4] .. "," .. order[5]
        pairsCount = #order
        pairsValues = values.first .. values.second .. values.a .. values.b .. values.c
    )lua";
    // Changed after binding, so the walk must hand out the current 5 and not the 1 the variable
    // held when it was bound.
    a = 5;
    ASSERT_TRUE(host()->run(code)) << lastMessage();
    EXPECT_EQ(eval("pairsCount"), "5");
    EXPECT_EQ(split(eval("pairsRawPart")), (std::set<std::string>{"first", "second"}));
    EXPECT_EQ(split(eval("pairsBoundPart")), (std::set<std::string>{"a", "b", "c"}));
    // The pieces are 10, two, 5, 2 and true, joined without separators.
    EXPECT_EQ(eval("pairsValues"), "10two52true");
}

TEST(ScriptBindings, IteratingNeverTouchesAGlobalX) {
    static float v = 1;
    LuaType* table = host()->add("xTbl");
    host()->add("v", &v, table);
    // Two names may share one variable. The second name makes the walk take more than one step
    // through the bound part, where a stray global assignment would show.
    host()->add("w", &v, table);
    ASSERT_TRUE(host()->run("x = 'mine' for k in pairs(xTbl) do end"));
    EXPECT_EQ(eval("x"), "mine");
}

// Adding a table again differs by level. At the top level the existing record comes back and the
// Lua table keeps its contents; under a parent a new record is made and a fresh table replaces the
// old one, while the old record stays in the parent's list, giving two children.
TEST(ScriptBindings, AddNameTwiceGivesOneRecordAndOneTable) {
    LuaType* first = host()->add("onceTbl");
    host()->run("onceTbl.kept = 1");
    LuaType* second = host()->add("onceTbl");
    EXPECT_EQ(first, second);
    EXPECT_EQ(eval("onceTbl.kept"), "1");

    LuaType* childA = host()->add("sub", first);
    host()->run("onceTbl.sub.mark = 1");
    LuaType* childB = host()->add("sub", first);
    EXPECT_EQ(eval("onceTbl.sub.mark"), "nil");  // the second add left a fresh table
    EXPECT_NE(childA, childB);
    EXPECT_EQ(first->children.size(), 2u);
}

// Values passed directly are copied into Lua as constants of the matching type, in contrast to
// pointers, which stay live. The test also nests records three levels deep, with an integer key in
// the path.
TEST(ScriptBindings, ConstantsFunctionsAndNestedTables) {
    LuaType* table = host()->add("constTbl");
    host()->add("i", -4, table);
    host()->add("u", 4000000000u, table);
    host()->add("b", false, table);
    host()->add("s", String("text"), table);
    LuaType* nested = host()->add("inner", table);
    // An integer key gives a record of type INT_TABLE with the number in intKey. The Lua side must
    // use the number 3 too, since inner[3] and inner['3'] are different entries.
    LuaType* numbered = host()->add(3, nested);
    EXPECT_EQ(numbered->type, LuaType::INT_TABLE);
    EXPECT_EQ(numbered->intKey, 3);
    host()->add("deep", "yes", numbered);
    host()->add(
        "fn",
        [](lua_State* L) -> int {
            // A C function called by Lua pushes its results and returns how many there are; result
            // does the pushing, and the 1 tells Lua to take that value.
            Script::result(L, 42);
            return 1;
        },
        numbered);
    static float bound = 6;
    host()->add("bound", &bound, numbered);

    EXPECT_EQ(eval("constTbl.i"), "-4");
    EXPECT_EQ(eval("constTbl.u"), "4000000000");
    EXPECT_EQ(eval("constTbl.b"), "false");
    EXPECT_EQ(eval("constTbl.s"), "text");
    EXPECT_EQ(eval("constTbl.inner[3].deep"), "yes");
    EXPECT_EQ(eval("constTbl.inner[3].fn()"), "42");
    // Adding a constant, a function and a variable below the record must not change its kind,
    // because its type tells whether its key is a number or a name.
    EXPECT_EQ(numbered->type, LuaType::INT_TABLE);
    EXPECT_EQ(eval("constTbl.inner[3].bound"), "6");
    // A cleared pending means the table really was created in Lua; compare the child of a parent
    // that is not a table, which stays pending.
    EXPECT_FALSE(nested->pending);

    // Without a parent the function becomes a global.
    host()->add("constGlobalFn", [](lua_State* L) -> int {
        Script::result(L, String("global"));
        return 1;
    });
    EXPECT_EQ(eval("constGlobalFn()"), "global");
}

// Since tables share the closure, a published method cannot remember which table it belongs to. It
// has to find its object through argument 1, which the colon call fills in.
TEST(ScriptBindings, TablesPublishingOneMethodShareItsClosureAndEachCallTakesItsSelf) {
    // A method reads its element from self: the name field of the table it is called on.
    auto nameOfSelf = [](lua_State* L) -> int {
        lua_getfield(L, 1, "name");
        return 1;
    };
    auto other = [](lua_State*) -> int { return 0; };
    for (const char* name : {"shareA", "shareB"}) {
        LuaType* table = host()->add(name);
        host()->add("name", String(name), table);
        host()->add("whoAmI", nameOfSelf, table);
        host()->add("other", other, table);
    }
    // The closure is one and the same, so the two different answers can come just from self.
    EXPECT_EQ(eval("shareA:whoAmI() .. ' ' .. shareB:whoAmI()"), "shareA shareB");
    EXPECT_EQ(eval("rawequal(shareA.whoAmI, shareB.whoAmI)"), "true");
    // Sharing goes by C function: two different functions on one table must not end up as one
    // closure.
    EXPECT_EQ(eval("rawequal(shareA.whoAmI, shareA.other)"), "false");
}

// Without a parent the binding applies to the globals table itself. Names that are not bound, such
// as a new plain global or the standard print, must go on working as before.
TEST(ScriptBindings, TopLevelVariablesBindGlobals) {
    static float gf = 1.5f;
    static String gs = "hello";
    host()->add("bindGlobalFloat", &gf);
    host()->add("bindGlobalString", &gs);
    EXPECT_EQ(eval("bindGlobalFloat"), "1.5");
    EXPECT_TRUE(host()->run("bindGlobalFloat = 4 bindGlobalString = 'bye' plainGlobalAfterBinding = 3"));
    EXPECT_EQ(gf, 4.0f);
    EXPECT_EQ(gs, "bye");
    EXPECT_EQ(eval("plainGlobalAfterBinding"), "3");
    EXPECT_EQ(eval("type(print)"), "function");
}

// A removed name keeps being answered by the glue: reads give nil, and writes reach neither the
// old variable nor the table. The neighbour g is unaffected.
TEST(ScriptBindings, RemovedRecordsReadNilAndIgnoreWrites) {
    static float f = 8;
    static float g = 9;
    LuaType* table = host()->add("removeTbl");
    LuaType* field = host()->add("f", &f, table);
    host()->add("g", &g, table);
    EXPECT_TRUE(host()->remove(field));
    EXPECT_EQ(eval("removeTbl.f"), "nil");
    EXPECT_TRUE(host()->run("removeTbl.f = 1"));
    EXPECT_EQ(f, 8.0f);
    // The ignored write of 1 must not have landed in the table as a raw entry, which a plain Lua
    // assignment to an unbound name would do.
    EXPECT_EQ(eval("rawget(removeTbl, 'f')"), "nil");
    EXPECT_EQ(eval("removeTbl.g"), "9");

    static float top = 3;
    LuaType* global = host()->add("removeGlobalFloat", &top);
    EXPECT_TRUE(host()->deleteGlobal(global));
    EXPECT_EQ(eval("removeGlobalFloat"), "nil");
    EXPECT_FALSE(host()->deleteGlobal(table->children[0]));  // not a top-level record

    // Removing a table clears every record below it.
    EXPECT_TRUE(host()->remove(table));
    EXPECT_EQ(eval("removeTbl.g"), "nil");
    // Scripts can call cGetFunc with whatever they like. A number far past the list, a negative
    // one, a string and NaN must each give nil and not be used as an index.
    EXPECT_EQ(eval("cGetFunc(1e9)"), "nil");
    EXPECT_EQ(eval("cGetFunc(-5)"), "nil");
    EXPECT_EQ(eval("cGetFunc('x')"), "nil");
    EXPECT_EQ(eval("cGetFunc(0/0)"), "nil");
}

TEST(ScriptBindings, RenameMovesTheTable) {
    static float f = 2;
    LuaType* table = host()->add("renameFrom");
    host()->add("f", &f, table);
    host()->run("renameFrom.raw = 1");

    clearConsole();
    // Renaming to the same name changes nothing but still returns the record, so a caller cannot
    // tell it from success by the result; the console message is the sign.
    EXPECT_EQ(host()->rename(table, "renameFrom"), table);
    EXPECT_EQ(lastMessage(), "ERROR: attemping to rename a variable to its original name");

    // The record stays the same object, so pointers to it remain valid. Raw values and bindings
    // both answer under the new name, and the old global is left as an empty table.
    EXPECT_EQ(host()->rename(table, "renameTo"), table);
    EXPECT_EQ(table->name, "renameTo");
    EXPECT_EQ(eval("renameTo.raw"), "1");
    EXPECT_EQ(eval("renameTo.f"), "2");
    EXPECT_EQ(eval("next(renameFrom)"), "nil");
    host()->run("renameTo.f = 5");
    EXPECT_EQ(f, 5.0f);
    // Binding after the rename proves that the record's path was updated, not just the Lua side:
    // the new field has to appear under renameTo.
    static float later = 7;
    host()->add("later", &later, table);
    EXPECT_EQ(eval("renameTo.later"), "7");
}

TEST(ScriptBindings, NamesWithQuotesBackslashesAndControlCharactersSurvive) {
    // These names would break Lua source if pasted in unescaped: a double quote ends a quoted
    // string, a backslash starts an escape, ]] ends a long string, and a raw newline is not
    // allowed inside quotes. The tail of the field name would then run as code, with -- hiding the
    // rest of the line.
    const std::string tableName = "we\"ird\\ta]]ble\n\x01";
    const std::string fieldName = "fi\"e\\ld\r\t]] x = 1 --";
    static float f = 1;
    LuaType* table = host()->add(String(tableName));
    host()->add(String(fieldName), &f, table);
    // A constant goes to Lua by another route than a bound variable, so it gets an awkward name of
    // its own.
    host()->add(String(fieldName + "2"), "constant", table);

    // Indexing _G with a quoted key is needed because such names cannot be written as Lua
    // identifiers.
    std::string access = "_G[" + luaQuote(tableName) + "][" + luaQuote(fieldName) + "]";
    clearConsole();
    EXPECT_EQ(eval(access), "1") << lastMessage();
    EXPECT_TRUE(host()->run(access + " = 4"));
    EXPECT_EQ(f, 4.0f);
    EXPECT_EQ(eval("_G[" + luaQuote(tableName) + "][" + luaQuote(fieldName + "2") + "]"), "constant");

    // Renaming has to cope with the awkward characters in both the old and the new name. The 4
    // written above must still be readable afterwards.
    EXPECT_NE(host()->rename(table, String(tableName + "\"renamed")), nullptr);
    EXPECT_EQ(eval("_G[" + luaQuote(tableName + "\"renamed") + "][" + luaQuote(fieldName) + "]"), "4");
}

// The record takes over both the address and the type of the new variable. With the float type
// code left in place, the eight bytes of the double would be misread.
TEST(ScriptBindings, ChangePointsARecordAtAnotherVariable) {
    static float a = 1;
    static double b = 2.5;
    LuaType* table = host()->add("changeTbl");
    LuaType* field = host()->add("v", &a, table);
    host()->change(field, &b);
    EXPECT_EQ(field->type, LuaType::DOUBLE_VAR);
    EXPECT_EQ(eval("changeTbl.v"), "2.5");
}

TEST(ScriptBindings, ParentsThatAreNotTablesInLuaSetNothing) {
    LuaType* table = host()->add("pendingTbl");
    // The script replaces the table with a number while the C++ record still describes a table, so
    // the two sides disagree from here on.
    host()->run("pendingTbl = 5");
    clearConsole();
    LuaType* child = host()->add("child", table);
    EXPECT_NE(child, nullptr);
    // The child gets a record but has no counterpart in Lua, which pending marks. The script's 5
    // is left alone, and the failed attempt must leave nothing on the Lua stack.
    EXPECT_TRUE(child->pending);
    EXPECT_EQ(eval("pendingTbl"), "5");
    EXPECT_EQ(lua_gettop(host()->state), 0);
}

TEST(ScriptBindings, StackUtilities) {
    host()->run("function stackUtilityFn() return 11 end");
    // The arguments after the name are the counts of parameters and results. The result stays on
    // the stack for the caller to read and clear.
    EXPECT_TRUE(host()->call("stackUtilityFn", 0, 1));
    EXPECT_EQ(lua_tonumber(host()->state, -1), 11);
    lua_settop(host()->state, 0);
    clearConsole();
    EXPECT_FALSE(host()->call("stackUtilityMissing", 0, 0));
    EXPECT_FALSE(lastMessage().empty());
    lua_settop(host()->state, 0);

    LuaType* table = host()->add("stackTbl");
    LuaType* inner = host()->add("inner", table);
    EXPECT_TRUE(host()->pushOntoStack(inner));
    EXPECT_TRUE(lua_istable(host()->state, -1));
    lua_settop(host()->state, 0);
    // pushOntoStack must go by what Lua holds now, not by the record's type: the record still says
    // table, but the value is a number, and the message names both.
    host()->run("stackTbl.inner = 3");
    clearConsole();
    EXPECT_FALSE(host()->pushOntoStack(inner));
    EXPECT_EQ(lastMessage(), "push onto stack error: bad type on 'inner' number");
    lua_settop(host()->state, 0);
    EXPECT_EQ(host()->searchGlobal(nullptr, nullptr), nullptr);
}

// The path to the inner table runs through the integer key 2. It has to be looked up as a number,
// because the string '2' would find nothing.
TEST(ScriptBindings, PushOntoStackReachesTablesAtIntegerKeys) {
    LuaType* table = host()->add("stackListTbl");
    LuaType* entry = host()->add(2, table);
    LuaType* size = host()->add("size", entry);
    host()->add("x", 640, size);
    lua_State* L = host()->state;
    lua_settop(L, 0);
    clearConsole();
    ASSERT_TRUE(host()->pushOntoStack(size)) << lastMessage();
    lua_getfield(L, -1, "x");
    EXPECT_EQ(lua_tonumber(L, -1), 640);
    lua_settop(L, 0);
}

TEST(ScriptBindings, AScriptMetatableSetBeforeTheBindingsKeepsAnsweringItsNames) {
    static float bound = 1, later = 2;
    struct Case {
        const char* name;
        const char* metatable;  // set on the table before anything is bound
    };
    // A metatable's __index and __newindex may each be a function or a table, and the glue must
    // pass unbound names on to either form. The first case uses functions, the second tables.
    const Case cases[] = {
        {"scriptMetaFn",
         "{__index = function(t, k) return 'read ' .. k end,"
         " __newindex = function(t, k, v) rawset(t, k, 'wrote ' .. v) end}"},
        {"scriptMetaTbl", "{__index = {other = 'read other'}, __newindex = scriptMetaSink}"},
    };
    host()->run("scriptMetaSink = {}");
    for (const Case& c : cases) {
        bound = 1;
        LuaType* table = host()->add(c.name);
        ASSERT_TRUE(host()->run(std::string("setmetatable(") + c.name + ", " + c.metatable + ")"));
        host()->add("bound", &bound, table);
        host()->add("later", &later, table);  // a second glue over the first
        const std::string t = c.name;
        EXPECT_EQ(eval(t + ".bound"), "1") << t;
        EXPECT_EQ(eval(t + ".later"), "2") << t;
        EXPECT_EQ(eval(t + ".other"), "read other") << t;
        ASSERT_TRUE(host()->run(t + ".bound = 5 " + t + ".fresh = 'v'"));
        EXPECT_EQ(bound, 5.0f) << t;
        // Where the unbound write lands depends on the case. The function form stores 'wrote v' in
        // the table itself; the table form sends 'v' to scriptMetaSink, so rawget gives nil and
        // the or picks up the sink's value.
        EXPECT_EQ(eval("rawget(" + t + ", 'fresh') or scriptMetaSink.fresh"), t == "scriptMetaFn" ? "wrote v" : "v");
    }
}

// Raw entries come first, in the order a plain table with the same keys gives, then the bound
// names in the order a plain table gets when the names are set in binding order.
TEST(ScriptBindings, PairsWalksRawEntriesThenBoundNamesInAPlainTablesOrder) {
    static float v = 3;
    LuaType* table = host()->add("orderTbl");
    const char* bound[] = {"zeta", "alpha", "mid", "b2", "a1", "omega", "k", "q7"};
    const char* raw[] = {"one", "two", "three", "four", "five"};
    // Raw entries come from constants, so their values are 0 to 4, while each bound name reads 3
    // from the shared variable.
    for (int i = 0; i < 5; ++i) host()->add(raw[i], i, table);
    for (const char* name : bound) host()->add(name, &v, table);
    std::string rawKeys = "{", boundKeys = "{";
    for (const char* name : raw) rawKeys += std::string("'") + name + "',";
    for (const char* name : bound) boundKeys += std::string("'") + name + "',";
    // The expected order is built by Lua itself: plainOrder fills a plain table with the keys and
    // walks it with rawnext, once for the raw names and once for the bound ones. The key lists are
    // spliced in as table constructors, where the trailing comma is legal.
    ASSERT_TRUE(host()->run(R"lua(
        local function plainOrder(keys)
          local t = {}
          for i, k in ipairs(keys) do t[k] = i end
          local order = {}
          for k in rawnext, t do order[#order + 1] = k end
          return order
        end
        local expected = plainOrder()lua" +
                            rawKeys + R"lua(})
        for _, k in ipairs(plainOrder()lua" +
                            boundKeys + R"lua(})) do expected[#expected + 1] = k end
        local got = {}
        for k, value in pairs(orderTbl) do got[#got + 1] = k .. "=" .. tostring(value) end
        orderGot = table.concat(got, " ")
        for i, k in ipairs(expected) do expected[i] = k .. "=" .. tostring(orderTbl[k]) end
        orderExpected = table.concat(expected, " ")
    )lua"))
        << lastMessage();
    EXPECT_EQ(eval("orderGot"), eval("orderExpected"));
    // Guards against an empty pass: if both strings were blank or both held the same error, the
    // comparison above would succeed.
    EXPECT_NE(eval("orderGot").find("zeta=3"), std::string::npos);
}

// Lua consults __index and __newindex only when the raw key is absent. Once a script has put a raw
// entry there, reads and writes stay with it, and the variable keeps its 2.
TEST(ScriptBindings, RawsetShadowsABinding) {
    static float speed = 1;
    LuaType* table = host()->add("shadowTbl");
    host()->add("speed", &speed, table);
    ASSERT_TRUE(host()->run("rawset(shadowTbl, 'speed', 'mine')"));
    speed = 2;
    EXPECT_EQ(eval("shadowTbl.speed"), "mine");
    ASSERT_TRUE(host()->run("shadowTbl.speed = 9"));
    EXPECT_EQ(speed, 2.0f);
    EXPECT_EQ(eval("shadowTbl.speed"), "9");
}

// A binding added after the table's path stopped naming a table reports Lua's message and
// leaves the table the script still holds as it was.
TEST(ScriptBindings, APathThatNoLongerNamesATableKeepsTheOldGlue) {
    static float first = 1, second = 2;
    struct Case {
        const char* breakPath;
        const char* message;
    };
    // The last step of the path decides the message. With the inner table gone, the value found
    // there is handed to setmetatable, which complains; with the outer one gone, indexing it fails
    // before that.
    const Case cases[] = {
        {"lostOuter.inner = nil", "bad argument #1 to 'setmetatable' (table expected, got nil)"},
        {"lostOuter.inner = 5", "bad argument #1 to 'setmetatable' (table expected, got number)"},
        {"lostOuter = nil", "attempt to index field 'lostOuter' (a nil value)"},
        {"lostOuter = true", "attempt to index field 'lostOuter' (a boolean value)"},
    };
    for (const Case& c : cases) {
        LuaType* outer = host()->add("lostOuter");
        LuaType* inner = host()->add("inner", outer);
        host()->add("first", &first, inner);
        // The script keeps its own references to the inner table and its metatable, so both can be
        // inspected after the path to them is cut.
        ASSERT_TRUE(host()->run("lostHeld = lostOuter.inner lostMeta = getmetatable(lostHeld)"));
        ASSERT_TRUE(host()->run(c.breakPath));
        clearConsole();
        host()->add("second", &second, inner);
        EXPECT_EQ(std::string(lastMessage()), c.message) << c.breakPath;
        // The failed binding must not have touched the metatable halfway: first still reads its
        // variable and second was not added.
        EXPECT_EQ(eval("getmetatable(lostHeld) == lostMeta"), "true") << c.breakPath;
        EXPECT_EQ(eval("lostHeld.first"), "1") << c.breakPath;
        EXPECT_EQ(eval("lostHeld.second"), "nil") << c.breakPath;
        EXPECT_EQ(lua_gettop(host()->state), 0);
        // Adding an existing top-level name returns the old record, so the record and the global
        // are both dropped to give the next case a fresh start.
        host()->deleteGlobal(outer);
        host()->run("lostOuter = nil");
    }
}

namespace {

struct Sample {
    String name = "sample";
    bool visible = true;
    float speed = 1;
    FloatVector3d pos{1, 2, 3};
};

int sampleMethod(lua_State*) { return 0; }

// How many glues the table that expression gives holds, each reached from the newer one's
// __index (its second upvalue, which Lua's debug library does not show for C functions).
int glueCount(const std::string& expression) {
    lua_State* L = host()->state;
    const std::string code = "return " + expression;
    // A chunk that fails to compile or run gives -1, which no expected count equals. Zero stands
    // for a table without a C function as its __index.
    if (luaL_loadbuffer(L, code.data(), code.size(), "glueCount") || lua_pcall(L, 0, 1, 0)) return -1;
    int count = 0;
    if (lua_getmetatable(L, -1)) {
        lua_getfield(L, -1, "__index");
        while (lua_iscfunction(L, -1)) {
            ++count;
            // The upvalue is pushed on top and becomes the next __index to examine. The chain ends
            // when there is no second upvalue or it is not a C function.
            if (!lua_getupvalue(L, -1, 2)) break;
        }
    }
    // This empties the whole stack, so callers must not keep values on it across the call.
    lua_settop(L, 0);
    return count;
}

// The same fields in the same order, constants, a method, a sub-table and pointer fields mixed;
// the constant speed is assigned through the binding of speed made just before.
void publishSample(LuaType* parent, const char* name, Sample& s) {
    LuaType* table = host()->add(name, parent);
    host()->add("name", &s.name, table);
    host()->add("count", 3, table);
    host()->add("visible", &s.visible, table);
    host()->add("method", sampleMethod, table);
    LuaType* pos = host()->add("pos", table);
    host()->add("x", &s.pos.x, pos);
    host()->add("y", &s.pos.y, pos);
    host()->add("z", &s.pos.z, pos);
    host()->add("speed", &s.speed, table);
    host()->add("speed", 7, table);
    host()->add("label", "text", table);
}

}  // namespace

// A batch reaches the state that binding field by field ends with, with one glue per table.
TEST(ScriptBindings, ABatchEndsAsFieldByFieldBindingDoesWithOneGlue) {
    static Sample batched, oneByOne;
    LuaType* root = host()->add("batchRoot");
    {
        GlueBatch batch;
        publishSample(root, "batched", batched);
        EXPECT_EQ(eval("getmetatable(batchRoot.batched.pos)"), "nil");  // no glue before the end
    }
    publishSample(root, "oneByOne", oneByOne);
    // Both variables started at 1 and end at 7. In the batch no glue exists yet when the constant
    // 7 is added, and it must still reach the variable that was bound to the name before it.
    EXPECT_EQ(batched.speed, 7.0f);
    EXPECT_EQ(oneByOne.speed, 7.0f);
    // The walk turns a table and its sub-tables into one string in pairs order, so equal strings
    // mean equal keys, values and order. Functions are written as f. The two strings are joined by
    // a space, which occurs in none of the names or values, so the split below is unambiguous.
    ASSERT_TRUE(host()->run(R"lua(
        local function walk(t)
          local parts = {}
          for k, v in pairs(t) do
            parts[#parts + 1] = tostring(k) .. "=" .. (type(v) == "table" and walk(v) or type(v) == "function" and "f" or tostring(v))
          end
          return "{" .. table.concat(parts, ",") .. "}"
        end
        batchWalks = walk(batchRoot.batched) .. " " .. walk(batchRoot.oneByOne)
    )lua"))
        << lastMessage();
    const std::string walks = eval("batchWalks");
    const size_t space = walks.find(' ');
    EXPECT_EQ(walks.substr(0, space), walks.substr(space + 1));
    for (const char* field : {"x=1", "y=2", "z=3", "name=sample", "speed=7", "label=text"})
        EXPECT_NE(walks.find(field), std::string::npos) << field << " in " << walks;
    EXPECT_EQ(glueCount("batchRoot.batched"), 1);
    EXPECT_EQ(glueCount("batchRoot.batched.pos"), 1);
    // Outside a batch each bound variable adds a glue over the previous one: name, visible and
    // speed make three here, and x, y and z make three on pos. Constants, the method and the
    // sub-table add none.
    EXPECT_EQ(glueCount("batchRoot.oneByOne"), 3);
    EXPECT_EQ(glueCount("batchRoot.oneByOne.pos"), 3);
    // The constant speed must have gone into the variable and not into the table, where a raw
    // entry would shadow the binding.
    EXPECT_EQ(eval("rawget(batchRoot.batched, 'speed')"), "nil");
}

namespace {

// glueMapOf(t): the glue map of t, which the glue keys of its __index (upvalue 1) keep in their
// holder's slot 2; scripts have no way to it (Lua's debug library leaves C upvalues alone).
int glueMapOf(lua_State* L) {
    // With no metatable, or no first upvalue on its __index, the function returns no results to
    // Lua.
    if (!lua_getmetatable(L, 1)) return 0;
    lua_getfield(L, -1, "__index");
    if (!lua_getupvalue(L, -1, 1)) return 0;
    lua_getfenv(L, -1);
    lua_rawgeti(L, -1, 2);
    return 1;
}

}  // namespace

// Element tables published alike share one glue map, yet each reads and writes its own
// variables, also once another of the shape is gone; a table laid out otherwise has a map of its
// own.
TEST(ScriptBindings, TablesOfOneShapeShareAMapAndKeepTheirOwnVariables) {
    static Sample samples[3];
    LuaType* root = host()->add("shapeRoot");
    const char* names[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) {
        {
            // One batch for each table gives it a single glue covering all its bound names, so the
            // three samples come out with the same shape.
            GlueBatch batch;
            publishSample(root, names[i], samples[i]);
        }
        // The speeds become 10, 20 and 30 and the x positions 0, 1 and 2, so a table that read a
        // sibling's variable would give a recognisable wrong number.
        samples[i].speed = 10.0f * (i + 1);  // the sample's constant speed went through its binding
        samples[i].pos.x = static_cast<float>(i);
    }
    static float extra = 5;
    {
        // This table binds speed and then name, with a constant between them, whereas a sample
        // binds name, visible and speed. The names overlap, but the layout differs, so the map
        // must not be shared.
        GlueBatch batch;
        LuaType* other = host()->add("other", root);
        host()->add("speed", &extra, other);
        host()->add("gap", 1, other);
        host()->add("name", &samples[0].name, other);
    }
    host()->add("glueMapOf", glueMapOf);
    ASSERT_TRUE(host()->run(R"lua(
        local m = glueMapOf
        shapeShared = rawequal(m(shapeRoot.first), m(shapeRoot.third)) and
          rawequal(m(shapeRoot.first.pos), m(shapeRoot.second.pos)) and
          not rawequal(m(shapeRoot.first), m(shapeRoot.other))
        shapeRoot.second.pos.x = 42
    )lua"))
        << lastMessage();
    EXPECT_EQ(eval("shapeShared"), "true");
    // The script's write through the second table reaches the second sample alone, although all
    // three pos tables use the same map.
    EXPECT_EQ(samples[1].pos.x, 42.0f);
    EXPECT_EQ(samples[0].pos.x, 0.0f);
    EXPECT_EQ(samples[2].pos.x, 2.0f);
    // The shared map must outlive the table that first used it. After the removal and a full
    // collection, the second and third tables still read 20 and 30.
    EXPECT_TRUE(host()->remove(root->child(String("first"))));
    ASSERT_TRUE(host()->run("collectgarbage('collect')"));
    EXPECT_EQ(eval("shapeRoot.second.speed .. ' ' .. shapeRoot.third.speed .. ' ' .. shapeRoot.other.speed"),
              "20 30 5");
    // A table's glue map, changed before the table's first lookup (scripts cannot reach it, C code
    // can): whatever it holds, the name reads nil or a variable of the list, never beyond.
    const char* stored[] = {"2^63", "-2^63", "2^53", "0/0", "1/0", "-1e300", "'x'", "0", "{}"};
    static float spoiled = 8;
    for (size_t i = 0; i < sizeof stored / sizeof stored[0]; ++i) {
        SCOPED_TRACE(stored[i]);
        const std::string field = "s" + std::to_string(i);  // a shape of its own, no index made yet
        LuaType* table = host()->add(String(("spoiled" + field).c_str()), root);
        host()->add(String(field.c_str()), &spoiled, table);
        const std::string path = "shapeRoot.spoiled" + field + "." + field;
        // The entry is overwritten before anything has looked the name up, so the first read below
        // has to cope with the bad value.
        ASSERT_TRUE(host()->run("glueMapOf(shapeRoot.spoiled" + field + ")." + field + " = " + stored[i]))
            << lastMessage();
        EXPECT_EQ(eval(path), "nil");
        ASSERT_TRUE(host()->run(path + " = 9")) << lastMessage();
        // The write of 9 must not have reached the variable, just as the read before it did not.
        EXPECT_EQ(spoiled, 8.0f);
    }
    host()->deleteGlobal(root);
    host()->run("shapeRoot = nil  collectgarbage('collect')");  // the spoiled map goes with its tables
}

// Tables whose bound names have the same lengths, first letters and places, and differ only
// further on, are of different shapes: each reads its own names and not the other's.
TEST(ScriptBindings, NamesAlikeButForLaterLettersMakeShapesOfTheirOwn) {
    static float values[2] = {1, 2};
    LuaType* root = host()->add("alikeRoot");
    // Both names have three letters and share the first and the last, so the middle letter alone
    // tells the two shapes apart.
    const char* names[] = {"pos", "pxs"};
    for (int i = 0; i < 2; ++i) {
        GlueBatch batch;
        LuaType* table = host()->add(String((std::string("t") + names[i]).c_str()), root);
        host()->add(String(names[i]), &values[i], table);
    }
    // The crossed reads come last and must be nil. tostring is needed because Lua raises an error
    // when nil is concatenated.
    EXPECT_EQ(eval("tostring(alikeRoot.tpos.pos) .. ' ' .. tostring(alikeRoot.tpxs.pxs) .. ' ' .. "
                   "tostring(alikeRoot.tpxs.pos) .. ' ' .. tostring(alikeRoot.tpos.pxs)"),
              "1 2 nil nil");
    host()->deleteGlobal(root);
    host()->run("alikeRoot = nil");
}

// Many tables of shapes of their own, all alive: past the glue's list of shapes (1,024, started
// afresh when full) each still reads its own name, so a number is never given to two shapes.
TEST(ScriptBindings, ShapesBeyondTheGluesListKeepTheirOwnMaps) {
    // 2,049 is twice 1,024 plus one, so the list fills up and is started afresh while the tables
    // of the earlier rounds are still in use.
    const int count = 2049;  // a whole list of them, and some more after it
    static float values[count];
    LuaType* root = host()->add("manyShapes");
    for (int i = 0; i < count; ++i) {
        values[i] = static_cast<float>(i);
        GlueBatch batch;
        LuaType* table = host()->add(String("t") + String(i), root);
        // The field name contains the number, so no two tables have the same shape, and the value
        // i shows at once whether a table reads its own variable.
        host()->add(String("s") + String(i), &values[i], table);
    }
    // The comparison runs in one Lua loop that counts mismatches, which avoids compiling a chunk
    // for each of the tables.
    host()->run(
        "function wrongShapes(n) local wrong = 0 for i = 0, n - 1 do "
        "if manyShapes['t' .. i]['s' .. i] ~= i then wrong = wrong + 1 end end return wrong end");
    EXPECT_EQ(eval("wrongShapes(" + std::to_string(count) + ")"), "0");
    host()->deleteGlobal(root);
    host()->run("manyShapes = nil  wrongShapes = nil  collectgarbage('collect')");
}

// Records removed from two tables in turn, in the order they were made, the reverse or neither,
// leave the others in their order and bound; the removed ones read nil.
TEST(ScriptBindings, RecordsRemovedInAnyOrderLeaveTheOthersInOrder) {
    static float values[6] = {10, 11, 12, 13, 14, 15};
    // The orders cover removal from the front, from the back, at random places and from the middle
    // outwards, since each leaves the gaps in the child list somewhere else.
    const struct {
        const char* name;
        std::vector<int> order;
    } cases[] = {{"Made", {0, 1, 2, 3, 4, 5}},
                 {"Reverse", {5, 4, 3, 2, 1, 0}},
                 {"Scattered", {3, 0, 5, 1, 4, 2}},
                 {"MiddleOut", {2, 3, 1, 4, 0, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two tables are emptied in step, so bookkeeping kept for one table's removals is put to
        // the test by a removal from the other in between.
        const String names[2] = {String("removeOrderA") + c.name, String("removeOrderB") + c.name};
        LuaType* tables[2];
        std::vector<LuaType*> fields[2];
        std::vector<int> left[2];
        for (int t = 0; t < 2; ++t) {
            tables[t] = host()->add(names[t]);
            for (int i = 0; i < 6; ++i) {
                fields[t].push_back(host()->add(String("f") + String(i), &values[i], tables[t]));
                left[t].push_back(i);
            }
        }
        for (int i : c.order) {
            for (int t = 0; t < 2; ++t) {
                EXPECT_TRUE(host()->remove(fields[t][i]));
                // left mirrors what should remain. Erasing by value keeps the others in order, so
                // it can be compared directly with the names found in children.
                left[t].erase(std::find(left[t].begin(), left[t].end(), i));
                std::vector<std::string> expected, kept;
                for (int k : left[t]) expected.push_back("f" + std::to_string(k));
                // Null entries in the list are skipped, so a removed record may leave an empty
                // slot behind as long as the order of the live ones holds.
                for (const LuaType* r : tables[t]->children)
                    if (r) kept.push_back(r->name);
                EXPECT_EQ(kept, expected);
                const std::string table(names[t]);
                EXPECT_EQ(eval(table + ".f" + std::to_string(i)), "nil");
                // After each single removal all the remaining fields are read again; field k must
                // still give 10 + k, for example 13 for f3.
                for (int k : left[t]) EXPECT_EQ(eval(table + ".f" + std::to_string(k)), std::to_string(10 + k));
            }
        }
    }
}

// A record added after others were removed from its table goes after the ones left, and the
// table's records stay in order and bound through further removals, the new one's too.
TEST(ScriptBindings, RecordsAddedAfterRemovalsFollowTheOnesLeft) {
    static float values[7] = {20, 21, 22, 23, 24, 25, 26};
    LuaType* table = host()->add("addAfterRemoval");
    std::vector<LuaType*> fields;
    for (int i = 0; i < 6; ++i) fields.push_back(host()->add(String("f") + String(i), &values[i], table));
    // The lambda holds the table's pointer and reads its children afresh on each call, so it
    // reflects the removals made in between.
    auto names = [table] {
        std::vector<std::string> kept;
        for (const LuaType* r : table->children)
            if (r) kept.push_back(r->name);
        return kept;
    };
    EXPECT_TRUE(host()->remove(fields[0]));
    EXPECT_TRUE(host()->remove(fields[2]));
    // With f0 and f2 gone there are free places near the front, but the new record has to come
    // last: f1, f3, f4, f5, g.
    LuaType* added = host()->add(String("g"), &values[6], table);
    EXPECT_EQ(names(), (std::vector<std::string>{"f1", "f3", "f4", "f5", "g"}));
    EXPECT_EQ(eval("addAfterRemoval.g"), "26");
    // Removing an older record and then the new one checks that positions noted before the
    // addition still lead to the right records.
    EXPECT_TRUE(host()->remove(fields[4]));
    EXPECT_TRUE(host()->remove(added));
    EXPECT_FALSE(host()->remove(table->child(String("f2"))));  // gone already: no record by that name
    EXPECT_EQ(names(), (std::vector<std::string>{"f1", "f3", "f5"}));
    for (const char* gone : {"f0", "f2", "f4", "g"}) EXPECT_EQ(eval(std::string("addAfterRemoval.") + gone), "nil");
    for (int k : {1, 3, 5}) EXPECT_EQ(eval("addAfterRemoval.f" + std::to_string(k)), std::to_string(20 + k));
    host()->deleteGlobal(table);
}

// Removing the bindings into an element takes every entry that reaches into it, a field of the
// table itself as well as a table whose fields do, and leaves the entries bound elsewhere.
TEST(ScriptBindings, RemovingBindingsIntoAnElementTakesEveryEntryThatReachesIt) {
    // One struct gives the four floats a single address range, which is what the removal is asked
    // to clear. The two separate variables stand for bindings outside it.
    static struct { float a = 1, b = 2, x = 3, y = 4; } element;
    static float outside = 5, elsewhere = 6;
    LuaType* table = host()->add("intoTbl");
    host()->add("a", &element.a, table);
    host()->add("outside", &outside, table);
    host()->add("b", &element.b, table);
    LuaType* sub = host()->add("sub", table);
    host()->add("x", &element.x, sub);
    host()->add("y", &element.y, sub);
    LuaType* other = host()->add("other", table);
    host()->add("v", &elsewhere, other);
    // The range is the element's address and size. a and b point into it directly, and sub goes as
    // a whole because its fields do. outside and other remain, in their old order.
    host()->removeBindingsInto(table, &element, sizeof element);
    std::vector<std::string> kept;
    for (const LuaType* r : table->children)
        if (r) kept.push_back(r->name);
    EXPECT_EQ(kept, (std::vector<std::string>{"outside", "other"}));
    for (const char* gone : {"intoTbl.a", "intoTbl.b", "intoTbl.sub.x", "intoTbl.sub.y"}) EXPECT_EQ(eval(gone), "nil");
    EXPECT_EQ(eval("intoTbl.outside"), "5");
    EXPECT_EQ(eval("intoTbl.other.v"), "6");
}

// Among many bound names (more than a shared map holds) every key finds its way, twice over: a
// bound name (one built at run time too) reaches its variable, a name only an earlier glue of the
// chain binds is answered there (its variable, or nothing for a removed one), and a number, a
// boolean or an unbound name goes on into the table itself. The names have many lengths, so their
// texts lie scattered in memory and some share a slot of the key index.
TEST(ScriptBindings, EveryKeyFindsItsGlueAmongManyBoundNames) {
    static float names[40], early, gone;
    // Since 7 and 40 have no common factor, i * 7 % 40 takes each value from 0 to 39 once, so the
    // runs of n have lengths 1 to 40. For i = 7 the run is 1 + 49 % 40 = 10 letters, followed by
    // 7.
    auto nameOf = [](int i) { return std::string(1 + i * 7 % 40, 'n') + std::to_string(i); };
    // The same formula in Lua, so that the keys are built at run time there. It has to be kept in
    // step with nameOf.
    const std::string nameInLua = "string.rep('n', 1 + i * 7 % 40) .. i";
    LuaType* earlier = host()->add("manyEarlier");
    host()->add("early", &early, earlier);
    LuaType* table = host()->add("manyTbl");
    // Sharing the metatable of manyEarlier lets manyTbl answer early without a record of its own
    // for it. Later bindings are then stacked on top.
    ASSERT_TRUE(host()->run("setmetatable(manyTbl, getmetatable(manyEarlier))"));  // the chain's first glue
    // Adding and at once removing a field leaves a glue in the chain that still knows the name but
    // has no variable behind it.
    EXPECT_TRUE(host()->remove(host()->add("gone", &gone, table)));                // its second
    {
        GlueBatch batch;  // its newest
        for (int i = 0; i < 40; ++i) host()->add(String(nameOf(i).c_str()), &names[i], table);
    }
    // bound tells whether some glue in the chain claims the key, and variable what stands behind
    // it. 'gone' is claimed with no variable, so a write to it must vanish, while a write to an
    // unclaimed key lands in the table.
    const struct {
        const char* key;
        float* variable;
        bool bound;
    } rows[] = {{"1", nullptr, false},     {"2.5", nullptr, false},       {"true", nullptr, false},
                {"false", nullptr, false}, {"'unbound'", nullptr, false}, {"string.rep('n', 10) .. 7", &names[7], true},
                {"'n0'", &names[0], true}, {"'early'", &early, true},     {"'gone'", nullptr, true}};
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
            const auto& row = rows[i];
            SCOPED_TRACE(std::string(row.key) + " in round " + std::to_string(round));
            const std::string key = row.key, field = "manyTbl[" + key + "]";
            // Each row and round gets numbers of its own, so a value left from elsewhere cannot
            // pass. Row 7 in round 1, for example, uses 1070 before the write and 1071 after it.
            const int before = 1000 * round + 10 * static_cast<int>(i), after = before + 1;
            if (row.variable) *row.variable = before;
            EXPECT_EQ(eval(field), row.variable ? std::to_string(before) : "nil");
            ASSERT_TRUE(host()->run(field + " = " + std::to_string(after))) << lastMessage();
            if (row.variable) {
                EXPECT_EQ(*row.variable, after);
            }
            // A claimed key must leave no raw entry, whether or not it has a variable. An
            // unclaimed one must now hold the value just written.
            EXPECT_EQ(eval("rawget(manyTbl, " + key + ")"), row.bound ? "nil" : std::to_string(after));
            ASSERT_TRUE(host()->run("rawset(manyTbl, " + key + ", nil)"));  // the next round goes through the glue
        }
        // Every variable gets a different start value, and the Lua loop reads and writes each
        // through the glue. In round 1 the last one goes from 139 to 278.
        for (int i = 0; i < 40; ++i) names[i] = static_cast<float>(100 * round + i);
        ASSERT_TRUE(host()->run("for i = 0, 39 do local k = " + nameInLua + " manyTbl[k] = manyTbl[k] * 2 end"))
            << lastMessage();
        for (int i = 0; i < 40; ++i) EXPECT_EQ(names[i], 2 * (100 * round + i)) << nameOf(i);
        // rawnext ignores the glue, so nil shows that none of the bound writes left a raw entry in
        // the table.
        EXPECT_EQ(eval("rawnext(manyTbl)"), "nil");
    }
    // The value written through manyTbl in the last round is visible through the table that made
    // the binding, because both reach the same variable.
    EXPECT_EQ(eval("manyEarlier.early"), "1071");
}
