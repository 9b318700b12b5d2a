// The Lua prelude: math additions, next/pairs with __next, and the serialisers.
#include <gtest/gtest.h>

#include "script_test_support.hpp"

using namespace scripttest;

// Each row goes through eval(), which wraps the expression in tostring(( )), so only the first
// result counts and every comparison is between texts. Numbers therefore appear as Lua prints
// them, with 14 significant digits: e is 2.7182818284590 at that length and loses its last zero. A
// row that fails to load or raises an error reads "<error>".
TEST(ScriptPrelude, ExpressionsGiveThePartsResults) {
    struct Case {
        const char* expression;
        const char* expected;
    };
    // The rows fix the edge cases. Halves round upwards, so 2.5 gives 3 but -2.5 gives -2. A
    // vector without z yields a result without z, while normalising a zero vector yields NaN, the
    // one value that differs from itself. explode() hands back a bare string instead of a table
    // when there is a single piece, and nil for an empty text. Of two adjacent separators only the
    // first cuts: 'a,,b' becomes "a" and ",b".
    const Case cases[] = {
        {"math.round(2.5)", "3"},
        {"math.round(-2.5)", "-2"},
        {"math.round(1.2345, 2)", "1.23"},
        {"math.sinDegrees(90)", "1"},
        {"math.cosDegrees(180)", "-1"},
        {"math.e", "2.718281828459"},
        {"math.multiply(2, {x = 1, y = 2}).y", "4"},
        {"math.multiply(2, {x = 1, y = 2}).z", "nil"},
        {"math.multiply(2, {x = 1, y = 2, z = 3}).z", "6"},
        {"math.multiply({x = 1, y = 2, z = 3}, 2).y", "4"},
        {"math.multiply({x = 1, y = 2}, 2)", "<error>"},
        {"math.multiply(2, {})", "nil"},
        {"math.subtract({x = 5, y = 5}, {x = 1, y = 2}).y", "3"},
        {"math.subtract({x = 5, y = 5}, {x = 1, y = 2}).z", "nil"},
        {"math.add({x = 1, y = 2, z = 3}, {x = 1, y = 1, z = 1}).z", "4"},
        {"math.cross({x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0}).z", "1"},
        {"math.dot({x = 1, y = 2, z = 3}, {x = 4, y = 5, z = 6})", "32"},
        {"math.square(3)", "9"},
        {"math.invert({x = 1, y = -2, z = 3}).y", "2"},
        {"math.normalize({x = 3, y = 0, z = 4}).z", "0.8"},
        {"math.normalize({x = 0, y = 3}).y", "1"},
        {"(function() local v = math.normalize({x = 0, y = 0, z = 0}) return v.x ~= v.x end)()", "true"},
        {"math.magnitude({x = 3, y = 4})", "5"},
        {"math.magnitude({x = 1})", "nil"},
        {"table.concat(explode(',', 'a,b'), '|')", "a|b"},
        {"explode(',', 'abc')", "abc"},
        {"explode(',', ',abc')", "abc"},
        {"explode(',', '')", "nil"},
        {"table.concat(explode(',', 'a,,b'), '|')", "a|,b"},
        {"table.concat(explode('::', 'a::b::c'), '|')", "a|b|c"},
        {"table.concat(explode('.', 'a.b'), '|')", "a|b"},
        {"#explode('', 'abc')", "4"},
        {"returnSerialize(nil)", "nil"},
        {"returnSerialize('a\"b')", "\"a\\\"b\""},
        {"returnSerialize({})", "{\n}"},
        {"returnSerialize({a = 1})", "{\n     [\"a\"] = 1,\n}"},
        {"returnSerialize({[1] = {true}})", "{\n     [1] = {\n          [1] = true,\n     },\n}"},
        {"returnSerialize(print)", "function"},
        {"returnSerialize(coroutine.create(function() end))", ""},
        {"returnSerialize(0.1)", "0.1"},
    };
    host();
    // The expression is streamed into the failure text because every row fails on this same line.
    for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.expected) << c.expression;
}

// Two tables are reported on the console and give nil, but the script itself goes on, so run()
// still returns true. That differs from the two-component table placed before a number above,
// which raises an error.
TEST(ScriptPrelude, MultiplyOfTwoTablesPrintsAnError) {
    clearConsole();
    // The product goes into a global because eval() loads a separate chunk, which could not see a
    // local of this one.
    EXPECT_TRUE(host()->run("preludeProduct = math.multiply({x = 1}, {x = 2})"));
    EXPECT_EQ(lastMessage(), "multiply error");
    EXPECT_EQ(eval("preludeProduct"), "nil");
}

// Unlike returnSerialize, serialize() writes to the console, one message per line, and has its own
// layout: plain keys without brackets or quotes, and a space after the value where returnSerialize
// puts a comma.
TEST(ScriptPrelude, SerializePrintsLines) {
    clearConsole();
    EXPECT_TRUE(host()->run("serialize({a = true})"));
    // ASSERT stops the test here if the count is wrong, since the indexing below would otherwise
    // read past the end of the messages.
    ASSERT_EQ(console()->messages.size(), 3u);
    EXPECT_EQ(console()->messages[0].text, "{");
    EXPECT_EQ(console()->messages[1].text, "     a = true ");
    EXPECT_EQ(console()->messages[2].text, "}");

    clearConsole();
    EXPECT_TRUE(host()->run("serialize('q') serialize(2.5)"));
    ASSERT_EQ(console()->messages.size(), 2u);
    // A string on its own keeps the trailing space, a number does not.
    EXPECT_EQ(console()->messages[0].text, "\"q\" ");
    EXPECT_EQ(console()->messages[1].text, "2.5");

    // A value that cannot be serialised leads the next printed line.
    clearConsole();
    EXPECT_TRUE(host()->run("serialize(nil) serialize(1)"));
    EXPECT_EQ(lastMessage(), "cannot serialize a nil1");
}

TEST(ScriptPrelude, TablesThatContainThemselvesAreWrittenOnce) {
    // The loop is met twice, yet reported once; a table merely shared is written at each place.
    clearConsole();
    // Both t.a.back and t.again lead back to t, which makes the two loops. The table s is reached
    // through s1 and s2 but never contains itself, so it must not count as a loop.
    EXPECT_TRUE(host()->run("local s = {} local t = {a = {}, s1 = s, s2 = s} t.a.back = t t.again = t serialize(t)"))
        << lastMessage();
    size_t lines = console()->messages.size();
    // Only an upper bound: it shows that the walk stopped at the loops instead of descending
    // through them again and again.
    EXPECT_LT(lines, 20u);
    size_t reports = 0;
    for (const ConsoleMessage& m : console()->messages)
        if (m.text == "serialize error: a table contains itself") ++reports;
    EXPECT_EQ(reports, 1u);

    clearConsole();
    // The serialised text is an expression, so 'return ' in front makes it a chunk that loadstring
    // can compile and the final () can run.
    EXPECT_TRUE(host()->run("local t = {n = 1} t.self = t selfCopy = loadstring('return ' .. returnSerialize(t))()"))
        << lastMessage();
    EXPECT_EQ(lastMessage(), "serialize error: a table contains itself");
    EXPECT_EQ(eval("selfCopy.n"), "1");
    // The looping entry is left out of the copy, while its neighbour n survives. The text stays
    // loadable even though an error was reported.
    EXPECT_EQ(eval("selfCopy.self"), "nil");
}

TEST(ScriptPrelude, FileSerializeWritesExactlyTheText) {
    // The arguments are the value, the file name within the resource folder, and the variable name
    // that is put before the text as "t=".
    EXPECT_TRUE(host()->run("fileSerialize({1}, 'script_test_t.lua', 't')"));
    EXPECT_EQ(readFile(resources() + "script_test_t.lua"), "t={\n     [1] = 1,\n}");
    // The same text also stays readable in a global after the file is written.
    EXPECT_EQ(eval("fileSerializeBuffer"), "t={\n     [1] = 1,\n}");
    // The folder may be one chosen through ORRERY_RESOURCES, which the exit clean-up does not
    // remove, so the test deletes its own file.
    std::remove((resources() + "script_test_t.lua").c_str());
}

TEST(ScriptPrelude, ReturnSerializeLoadsBackToAnEqualTable) {
    // equal() compares contents, since == on two tables only tests identity. The first loop finds
    // entries that are lost or changed, the second finds keys that only the copy has. The raw
    // literal leaves \n, \0 and \" for Lua to interpret, so the zero byte first exists inside the
    // Lua string.
    std::string code = R"lua(
        local function equal(a, b)
          if type(a) ~= type(b) then return false end
          if type(a) ~= "table" then return a == b end
          for k, v in pairs(a) do if not equal(v, b[k]) then return false end end
          for k in pairs(b) do if a[k] == nil then return false end end
          return true
        end
        local original = {1, 2.5, -3, "text", true, false,
          name = "a \"quoted\" \\ name\nwith lines\0and zero",
          nested = {x = 1, y = {deep = "yes", [10] = 1e-7}},
          ["key with spaces"] = "v", ["\n"] = "newline key", [""] = "empty key"}
        local copy = loadstring("return " .. returnSerialize(original))()
        roundTripEqual = equal(original, copy)
    )lua";
    // Cleared so that lastMessage() in a failure text can only show what this run printed.
    clearConsole();
    EXPECT_TRUE(host()->run(code)) << lastMessage();
    EXPECT_EQ(eval("roundTripEqual"), "true");
}

TEST(ScriptPrelude, StringKeysCannotInjectCode) {
    // Written without escaping, this key would end its own string and turn one entry into three,
    // with the keys a, 1 and b, the second calling a function on load. The global is set to nil
    // before dofile so that the table checked can only come from the file.
    std::string code = R"lua(
        local key = 'a"] = 1, [1] = (function() serializeInjected = true end)(), ["b'
        fileSerialize({[key] = 2}, 'script_test_inject.lua', 'injectedTable')
        injectedTable = nil
        dofile('script_test_inject.lua')
        injectKeyKept = injectedTable[key] == 2
        local count = 0
        for k in pairs(injectedTable) do count = count + 1 end
        injectCount = count
    )lua";
    clearConsole();
    EXPECT_TRUE(host()->run(code)) << lastMessage();
    EXPECT_EQ(eval("serializeInjected"), "nil");
    EXPECT_EQ(eval("injectKeyKept"), "true");
    // One key means that the whole text came back as a single string.
    EXPECT_EQ(eval("injectCount"), "1");
    std::remove((resources() + "script_test_inject.lua").c_str());
}

TEST(ScriptPrelude, PairsAndNextFollowNext) {
    // The field raw is what an ordinary walk would find, and __next never mentions it, so the
    // results show which route was taken. The table plain has a metatable without __next and must
    // still be walked normally. rawnext passes over the metamethod.
    std::string code = R"lua(
        local custom = setmetatable({raw = 1}, {__next = function(t, k)
          if k == nil then return "first", 10 end
          if k == "first" then return "second", 20 end
          return nil
        end})
        local seen = ""
        for k, v in pairs(custom) do seen = seen .. k .. "=" .. v .. ";" end
        pairsCustom = seen
        nextCustom = next(custom)
        local plain = setmetatable({a = 1}, {__index = {}})
        local count = 0
        for k, v in pairs(plain) do count = count + v end
        pairsPlain = count
        pairsRaw = rawnext(custom)
    )lua";
    clearConsole();
    EXPECT_TRUE(host()->run(code)) << lastMessage();
    // The order can be compared exactly because __next dictates it; an ordinary table walk
    // promises none.
    EXPECT_EQ(eval("pairsCustom"), "first=10;second=20;");
    EXPECT_EQ(eval("nextCustom"), "first");
    EXPECT_EQ(eval("pairsPlain"), "1");
    EXPECT_EQ(eval("pairsRaw"), "raw");
}
