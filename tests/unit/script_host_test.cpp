// The script host: running source text and script files (source, luac output, "KXS1"),
// the engine's print/track/dofile/pathhack/io.output, reload and the sync timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "conf.hpp"
#include "script_prelude.hpp"
#include "script_test_support.hpp"
#include "timeingMac.hpp"

using namespace scripttest;

namespace {

// Points HOME at another folder for as long as the object lives, then puts the old state back. The
// environment belongs to the whole process, so each test keeps the object in a small inner block
// and checks leftovers after it closes.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& home) {
        const char* old = std::getenv("HOME");
        had = old != nullptr;
        // The text is copied before setenv runs, because a later change to the environment may
        // invalidate the pointer getenv returned.
        if (had) previous = old;
        setenv("HOME", home.c_str(), 1);
    }
    // An absent HOME is removed again rather than set to an empty string, since getenv tells those
    // two states apart.
    ~ScopedHome() {
        if (had)
            setenv("HOME", previous.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    bool had;
    std::string previous;
};

// mkdtemp overwrites the six X characters in place and creates the folder, so it needs a writable
// buffer, and pattern holds the real path afterwards. A failure gives an empty string. The caller
// removes the folder.
std::string tempFolder(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}

// Builds a compiled script in memory: 4 bytes of magic plus 256 header bytes make 260, and the
// chunk starts right after. The chunk may be Lua source or luac bytes. The 260 has to match the
// header size named in the loader's "shorter than" message.
std::string kxs(const std::string& chunk) { return std::string("KXS1") + std::string(256, '\0') + chunk; }

// Compiles source to Lua 5.1 bytecode by running the luac5.1 tool, which must be on the PATH. Both
// scratch files have fixed names in the resource folder and are deleted before returning, so calls
// may follow one another but not overlap. A failed command is recorded as a test failure and the
// function still carries on.
std::string luacOutput(const std::string& source) {
    std::string in = resources() + "script_test_luac_in.lua";
    std::string out = resources() + "script_test_luac_out.luac";
    writeFile(in, source);
    // The single quotes keep a resource path with spaces in it as one shell argument.
    std::string command = "luac5.1 -o '" + out + "' '" + in + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes = readFile(out);
    std::remove(in.c_str());
    std::remove(out.c_str());
    return bytes;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ScriptHost, FailingChunkReportsWithChunkNameAndKeepsEarlierGlobals) {
    clearConsole();
    EXPECT_FALSE(host()->run("hostKept = 5\nerror('boom')"));
    // "line" is the chunk name run gives its text, and the 2 is the line of the error call after
    // the newline.
    EXPECT_EQ(lastMessage(), "[string \"line\"]:2: boom");
    EXPECT_EQ(eval("hostKept"), "5");

    EXPECT_FALSE(host()->run("x = = 1"));
    // The 17 characters are exactly [string "line"]:1, so the check covers the chunk name and line
    // and leaves the parser's wording open.
    EXPECT_EQ(lastMessage().substr(0, 17), "[string \"line\"]:1");

    // The error value here is a table, which has no string form, so the host falls back to its
    // fixed text.
    EXPECT_FALSE(host()->run("error({})"));
    EXPECT_EQ(lastMessage(), "script error, unknown err (NULL)");

    EXPECT_TRUE(host()->run("hostKept = hostKept + 1"));
    EXPECT_EQ(eval("hostKept"), "6");
    // Failed runs must leave the Lua stack as balanced as successful ones, because every test
    // shares this state and leftovers would pile up.
    EXPECT_EQ(lua_gettop(host()->state), 0);
}

// The console shows Lua's message as it is; the script log also gets the stack it came from.
TEST(ScriptHost, AnErrorLeavesItsTracebackInTheScriptLog) {
    // The functions sit on separate lines of one chunk so that their frames can be told apart by
    // line number. Neither body uses return before its call: that would be a tail call, and Lua
    // would drop the caller's frame from the traceback.
    ASSERT_TRUE(
        host()->run("function tracebackInner() error('deep boom') end\n"
                    "function tracebackOuter() tracebackInner() end"));
    clearConsole();
    EXPECT_FALSE(host()->run("tracebackOuter()"));
    EXPECT_EQ(lastMessage(), "[string \"line\"]:1: deep boom");
    std::string log = channelLog("script");
    // The script log gathers text from the whole process, so the search runs from the end to find
    // the newest traceback, and the frame searches below start from there.
    size_t traceback = log.rfind("stack traceback:\n");
    ASSERT_NE(traceback, std::string::npos) << log;
    size_t inner = log.find("\t[string \"line\"]:1: in function 'tracebackInner'\n", traceback);
    size_t outer = log.find("\t[string \"line\"]:2: in function 'tracebackOuter'\n", traceback);
    EXPECT_NE(inner, std::string::npos) << log.substr(traceback);
    EXPECT_NE(outer, std::string::npos) << log.substr(traceback);
    // Lua lists the innermost call first.
    EXPECT_LT(inner, outer);
    EXPECT_EQ(lua_gettop(host()->state), 0);

    // An error raised again from the same place (each frame, say) is traced once.
    EXPECT_FALSE(host()->run("tracebackOuter()"));
    // The last traceback still starts at the same offset, which shows that the repeated error
    // added no second one.
    EXPECT_EQ(channelLog("script").rfind("stack traceback:\n"), traceback);

    // A runaway recursion keeps its own message, and its traceback only its ends.
    EXPECT_FALSE(host()->run("function tracebackDeep() return 1 + tracebackDeep() end tracebackDeep()"));
    // The "1 +" in the script matters: a plain return of the call would be a tail call, which
    // reuses its frame and would loop forever instead of overflowing.
    EXPECT_TRUE(contains(lastMessage(), "stack overflow")) << lastMessage();
    log = channelLog("script");
    traceback = log.rfind("stack traceback:\n");
    ASSERT_NE(traceback, std::string::npos);
    std::string frames = log.substr(traceback);
    EXPECT_TRUE(contains(frames, "\t...\n")) << frames;
    // The recursion runs thousands of levels deep, so a count under 30 lines can only hold if the
    // middle was cut out at the "..." line.
    EXPECT_LT(std::count(frames.begin(), frames.end(), '\n'), 30) << frames;
}

TEST(ScriptHost, InitWritesItsLogLines) {
    host();
    std::string log = channelLog("script");
    size_t start = log.find("]: Script::init\n");
    ASSERT_NE(start, std::string::npos) << log;
    // Searching from start also checks the order: the "done" line has to come after the opening
    // one.
    EXPECT_NE(log.find("]: Script::init done\n", start), std::string::npos) << log;
}

TEST(ScriptHost, RunTakesTextUpToFirstZeroByte) {
    // The explicit length is needed because a string built from the bare literal would end at the
    // embedded zero. 26 is 12 characters, the zero, 12 more and the literal's own terminator. Had
    // run read past the first zero, hostZero would not be 1.
    EXPECT_TRUE(host()->run(String(std::string("hostZero = 1\0hostZero = 2", 26))));
    EXPECT_EQ(eval("hostZero"), "1");
}

TEST(ScriptHost, SyncTimersRecordSuccessfulAndFailedRuns) {
    host();
    // Earlier runs in this process leave entries behind, so both are erased before counting.
    engineTime.elapsed.erase("syncto");
    engineTime.elapsed.erase("syncfrom");
    host()->run("error('x')");
    EXPECT_EQ(engineTime.elapsed.count("syncto"), 1u);
    // A failed run records "syncto" but not "syncfrom"; the second entry appears once a run
    // succeeds.
    EXPECT_EQ(engineTime.elapsed.count("syncfrom"), 0u);
    host()->run("local a = 1");
    EXPECT_EQ(engineTime.elapsed.count("syncfrom"), 1u);
}

TEST(ScriptHost, MissingFileRaisesAlertAndLogsWithoutConsole) {
    host();
    clearConsole();
    testing::internal::CaptureStderr();
    // The alert goes to stderr, so the capture has to be open before runFile and closed before the
    // checks read it.
    EXPECT_FALSE(host()->runFile(Path("script_test_missing.lua")));
    std::string alert = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(alert, "error, script 'script_test_missing.lua' doesn't exist!")) << alert;
    EXPECT_TRUE(contains(channelLog("script"), "error, script file 'script_test_missing.lua' not found"));
    EXPECT_TRUE(console()->messages.empty());
}

TEST(ScriptHost, RunsSourcePrecompiledAndCompiledFiles) {
    struct Case {
        const char* file;
        // A std::string keeps its length, so bytecode with zero bytes in it reaches the file
        // whole.
        std::string bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"script_test_source.lua", "fileRan = 'source'", "source"},
        {"script_test_luac.lua", luacOutput("fileRan = 'luac'"), "luac"},
        {"script_test_kxs.kxs", kxs("fileRan = 'kxs source'"), "kxs source"},
        {"script_test_kxs_luac.kxs", kxs(luacOutput("fileRan = 'kxs luac'")), "kxs luac"},
        // The magic decides, not the extension.
        {"script_test_kxs_named.lua", kxs("fileRan = 'kxs named lua'"), "kxs named lua"},
    };
    for (const Case& c : cases) {
        // Clearing the global first stops a file that silently did nothing from passing on the
        // value left by the case before.
        host()->run("fileRan = nil");
        writeFile(resources() + c.file, c.bytes);
        EXPECT_TRUE(host()->runFile(Path(c.file))) << c.file;
        EXPECT_EQ(eval("fileRan"), c.expected) << c.file;
        std::remove((resources() + c.file).c_str());
    }
    EXPECT_TRUE(contains(channelLog("script"), "loading 'script_test_source.lua'"));
}

// A release compiles every script of a game, the modules it requires too.
TEST(ScriptHost, RequireLoadsSourceAndCompiledModules) {
    const std::string folder = resources() + "script_test_modules/";
    std::filesystem::create_directories(folder + "deep");
    struct Case {
        const char* module;
        const char* file;
        std::string bytes;
        const char* expected;
    };
    // In the last row the dot in the module name becomes a folder separator, so deep.compiled_mod
    // is looked up as deep/compiled_mod.lua.
    const Case cases[] = {
        {"source_mod", "source_mod.lua", "return 'source'", "source"},
        {"compiled_mod", "compiled_mod.lua", kxs("return 'compiled'"), "compiled"},
        {"compiled_luac_mod", "compiled_luac_mod.lua", kxs(luacOutput("return 'compiled luac'")), "compiled luac"},
        {"deep.compiled_mod", "deep/compiled_mod.lua", kxs("return 'deep compiled'"), "deep compiled"},
    };
    // The path is replaced rather than extended, so modules resolve through this one folder. The
    // old value waits in a Lua global until the end of the test, as the state is shared with later
    // tests.
    host()->run("savedPath = package.path package.path = " + luaQuote(folder + "?.lua"));
    for (const Case& c : cases) {
        writeFile(folder + c.file, c.bytes);
        // require caches each loaded module by name in package.loaded, so a name used twice in
        // this process would return the first result without reading the file.
        EXPECT_EQ(eval("require('" + std::string(c.module) + "')"), c.expected) << c.module;
    }

    // Failures read as Lua's own.
    writeFile(folder + "short_mod.lua", "KXS1xx");
    // The file holds 6 bytes, well under 260. pcall returns false and then the message, and
    // select(2, ...) picks the message out.
    EXPECT_EQ(eval("select(2, pcall(require, 'short_mod'))"),
              "error loading module 'short_mod' from file '" + folder + "short_mod.lua':\n\t" + folder +
                  "short_mod.lua: compiled script shorter than its 260-byte header");
    EXPECT_TRUE(contains(eval("select(2, pcall(require, 'missing_mod'))"), "no file '" + folder + "missing_mod.lua'"));
    host()->run("package.path = savedPath");
    std::filesystem::remove_all(folder);
}

// loadfile reads a compiled script as dofile and require do; failures answer nil and Lua's message.
TEST(ScriptHost, LoadfileLoadsSourceAndCompiledFiles) {
    const std::string folder = resources() + "script_test_loadfile/";
    std::filesystem::create_directories(folder);
    struct Case {
        const char* file;
        std::string bytes;
        std::string expected;
    };
    // In the failing rows the expected text starts with "nil ", which the wrapper function below
    // puts in front of loadfile's message.
    const Case cases[] = {
        {"source.lua", "return 'source'", "source"},
        {"compiled.lua", kxs("return 'compiled'"), "compiled"},
        {"compiled_luac.lua", kxs(luacOutput("return 'compiled luac'")), "compiled luac"},
        {"short.lua", "KXS1xx", "nil " + folder + "short.lua: compiled script shorter than its 260-byte header"},
        {"broken.lua", "x = = 1", "nil " + folder + "broken.lua:1: unexpected symbol near '='"},
    };
    for (const Case& c : cases) {
        writeFile(folder + c.file, c.bytes);
        // The inline function receives both results of loadfile. With a chunk it calls it and
        // returns its value; without one it joins "nil " and the message. This works because each
        // good chunk returns a string: a nil or false result would fall through to the message
        // branch.
        EXPECT_EQ(
            eval("(function(f, e) return f and f() or 'nil ' .. e end)(loadfile(" + luaQuote(folder + c.file) + "))"),
            c.expected)
            << c.file;
    }
    EXPECT_TRUE(contains(eval("select(2, loadfile(" + luaQuote(folder + "missing.lua") + "))"), "cannot open"));
    std::filesystem::remove_all(folder);
}

TEST(ScriptHost, CompiledFileOfExactlyHeaderSizeRunsEmptyChunk) {
    // This is the lower bound of a valid file: 260 bytes of header and an empty chunk, which is
    // legal Lua. The next test covers 259.
    writeFile(resources() + "script_test_empty.kxs", kxs(""));
    EXPECT_TRUE(host()->runFile(Path("script_test_empty.kxs")));
    std::remove((resources() + "script_test_empty.kxs").c_str());
}

TEST(ScriptHost, ShortCompiledFileTakesTheLoadErrorPath) {
    // The sizes run from the bare magic (4) to one byte short of a full header (259). The magic is
    // whole each time, so the file is recognised as compiled and fails on its length.
    for (size_t size : {4u, 7u, 100u, 259u}) {
        std::string bytes = "KXS1" + std::string(size - 4, 'x');
        writeFile(resources() + "script_test_short.kxs", bytes);
        clearConsole();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(host()->runFile(Path("script_test_short.kxs"))) << size;
        std::string alert = testing::internal::GetCapturedStderr();
        // This has to stop the test when it fails, because front() on an empty list is undefined.
        ASSERT_FALSE(console()->messages.empty());
        EXPECT_EQ(console()->messages.front().text, "READ ERROR");
        EXPECT_TRUE(contains(alert, "script error:")) << alert;
    }
    std::remove((resources() + "script_test_short.kxs").c_str());
}

TEST(ScriptHost, FileErrorsGoThroughTheAlert) {
    // A compiled chunk that fails to load: "READ ERROR", then the alert.
    writeFile(resources() + "script_test_bad.kxs", kxs("this is not lua"));
    clearConsole();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host()->runFile(Path("script_test_bad.kxs")));
    std::string alert = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lastMessage(), "READ ERROR");
    // The chunk name is the path as passed to runFile, without the resource folder.
    EXPECT_TRUE(contains(alert, "script error:[string \"script_test_bad.kxs\"]:1:")) << alert;

    // A compiled chunk that raises: only the alert.
    writeFile(resources() + "script_test_bad.kxs", kxs("error('kxs boom')"));
    clearConsole();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host()->runFile(Path("script_test_bad.kxs")));
    alert = testing::internal::GetCapturedStderr();
    // "READ ERROR" marks a chunk that could not be loaded. This one loads and fails while running,
    // so the console stays empty.
    EXPECT_TRUE(console()->messages.empty());
    EXPECT_TRUE(contains(alert, "script error:")) << alert;
    EXPECT_TRUE(contains(alert, "kxs boom")) << alert;

    // A source file that raises: the alert, then the message alone on the console.
    writeFile(resources() + "script_test_bad.lua", "error('source boom')");
    clearConsole();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host()->runFile(Path("script_test_bad.lua")));
    alert = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(contains(alert, "script error:")) << alert;
    EXPECT_TRUE(contains(lastMessage(), "source boom"));
    // The "script error:" prefix belongs to the alert; the console gets the message without it.
    EXPECT_EQ(lastMessage().find("script error:"), std::string::npos);

    std::remove((resources() + "script_test_bad.kxs").c_str());
    std::remove((resources() + "script_test_bad.lua").c_str());
}

TEST(ScriptHost, PrintShowsOnlyItsFirstArgument) {
    clearConsole();
    EXPECT_TRUE(host()->run("print('first', 'second')"));
    EXPECT_EQ(lastMessage(), "first");
    EXPECT_TRUE(host()->run("print(12)"));
    EXPECT_EQ(lastMessage(), "12");
    // Unlike Lua's own print, this one rejects nil as a bad argument, while a number such as 12 is
    // accepted and shown as text.
    EXPECT_FALSE(host()->run("print(nil)"));
    EXPECT_TRUE(contains(lastMessage(), "bad argument #1 to 'print'")) << lastMessage();
}

TEST(ScriptHost, TrackRegistersEachExpressionOnce) {
    clearConsole();
    // hostTracked does not exist yet, so this passes only because track stores the expression's
    // text without evaluating it.
    EXPECT_TRUE(host()->run("track('hostTracked.value')"));
    EXPECT_EQ(lastMessage(), "'hostTracked.value' is now being tracked");
    size_t count = console()->messages.size();
    EXPECT_TRUE(host()->run("track('hostTracked.value')"));
    // A repeated track call still succeeds but adds no second console message.
    EXPECT_EQ(console()->messages.size(), count);
    EXPECT_EQ(trackedExpressions.count("hostTracked.value"), 1u);
    EXPECT_EQ(trackedExpressions["hostTracked.value"], 1);

    // The console evaluates a tracked expression like this.
    host()->run("hostTracked = {value = 7}");
    EXPECT_TRUE(host()->run("trackEval(returnSerialize(hostTracked.value))"));
    EXPECT_EQ(trackedResult, "7");
    // value is the number 7, and indexing a number raises an error before trackEval is called, so
    // trackedResult keeps its earlier text.
    EXPECT_FALSE(host()->run("trackEval(returnSerialize(hostTracked.value.missing))"));
    EXPECT_EQ(trackedResult, "7");
}

TEST(ScriptHost, DofileRunsRelativeAndHomeFilesAndDropsResults) {
    writeFile(resources() + "script_test_dofile.lua", "dofileRan = 'resource' return 5");
    EXPECT_TRUE(host()->run("dofileResult = dofile('script_test_dofile.lua')"));
    EXPECT_EQ(eval("dofileRan"), "resource");
    // The file returns 5, yet the assignment gets nil: the engine's dofile discards results, where
    // Lua's own would hand them on.
    EXPECT_EQ(eval("dofileResult"), "nil");
    std::remove((resources() + "script_test_dofile.lua").c_str());

    std::string home = tempFolder("orrery-home");
    writeFile(home + "/x.lua", "dofileRan = 'home'");
    {
        // The ~ is resolved from HOME while the call runs, so both calls that use it must happen
        // before this object goes out of scope.
        ScopedHome scoped(home);
        EXPECT_TRUE(host()->run("dofile('~/x.lua')"));
        EXPECT_EQ(eval("pathhack('~/x.lua')"), home + "/x.lua");
    }
    EXPECT_EQ(eval("dofileRan"), "home");
    // A path without a leading ~ comes back unchanged.
    EXPECT_EQ(eval("pathhack('levels/x.lua')"), "levels/x.lua");
    std::filesystem::remove_all(home);
}

TEST(ScriptHost, IoOutputOpensInResourceOrHomeFolder) {
    // Other tests in this process may have moved the folder the host was built with.
    ASSERT_TRUE(host()->runRaw(ioOutputOverride(resources())));
    // io.close flushes and closes the default output. Without it the text could still sit in the
    // buffer when readFile looks.
    EXPECT_TRUE(host()->run("io.output('script_test_out.txt') io.write('saved') io.close()"));
    EXPECT_EQ(readFile(resources() + "script_test_out.txt"), "saved");
    std::remove((resources() + "script_test_out.txt").c_str());

    std::string home = tempFolder("orrery-home");
    {
        ScopedHome scoped(home);
        clearConsole();
        EXPECT_TRUE(host()->run("io.output('~/save.txt') io.write('home') io.close()"));
        // Opening the file also prints its full path to the console.
        EXPECT_EQ(lastMessage(), home + "/save.txt");
    }
    EXPECT_EQ(readFile(home + "/save.txt"), "home");
    std::filesystem::remove_all(home);

    // Plain Lua accepts a call with no argument or with a file handle; this replacement raises an
    // error for both.
    EXPECT_FALSE(host()->run("io.output()"));
    EXPECT_FALSE(host()->run("io.output(io.stdout)"));
    EXPECT_TRUE(host()->run("hostOutputResult = io.output('script_test_out2.txt')"));
    EXPECT_EQ(eval("hostOutputResult"), "nil");
    // The previous line left the file open as the default output, so it is closed before being
    // removed.
    host()->run("io.close()");
    std::remove((resources() + "script_test_out2.txt").c_str());
}

TEST(ScriptHost, IoOutputOverrideTakesAnyFolderTextAsData) {
    // A folder whose name holds quotes, a backslash, a newline, a control byte and Lua code.
    std::string parent = tempFolder("orrery-weird");
    // The name would end a "..." literal as well as a [[...]] one, and the text after it would
    // then run and set ioInjected. The later check for nil shows that the folder stayed plain
    // data. The name holds no slash of its own, so it is one folder level.
    std::string weird = parent + "/q\"]] ..(function() ioInjected = true end)().. \\\n\x01[[\"" + "/";
    ASSERT_TRUE(std::filesystem::create_directory(weird));

    EXPECT_TRUE(host()->runRaw(ioOutputOverride(weird)));
    EXPECT_TRUE(host()->run("io.output('f.txt') io.write('weird') io.close()"));
    EXPECT_EQ(readFile(weird + "f.txt"), "weird");
    EXPECT_EQ(eval("ioInjected"), "nil");

    // The replaced io.output lives in the shared state, so it is pointed back at the resource
    // folder before the odd folder is deleted.
    EXPECT_TRUE(host()->runRaw(ioOutputOverride(os()->resourceFolder)));
    std::filesystem::remove_all(parent);
}

TEST(ScriptHost, ReloadRerunsTheMainScriptAndKeepsBindings) {
    host();
    if (!conf) conf = new Conf;
    String savedScript = conf->scriptFile;
    conf->scriptFile = "script_test_main.lua";

    // Static because the host is handed its address and outlives this test. 1.5 is exact in a
    // float, so it prints back as "1.5".
    static float bound = 1.5f;
    LuaType* table = host()->add("reloadTable");
    host()->add("bound", &bound, table);

    writeFile(resources() + "script_test_main.lua",
              "reloadCount = (reloadCount or 0) + 1\nfunction reloadFn() return 1 end");
    clearConsole();
    EXPECT_TRUE(host()->reload());
    EXPECT_EQ(lastMessage(), "reloading script 'script_test_main.lua'");
    writeFile(resources() + "script_test_main.lua",
              "reloadCount = (reloadCount or 0) + 1\nfunction reloadFn() return 2 end");
    EXPECT_TRUE(host()->reload());
    // The script adds 1 to whatever count it finds, so 2 after two reloads shows that globals
    // survive: a fresh state would give 1 again. Functions are simply defined anew, hence
    // reloadFn() gives 2 as well.
    EXPECT_EQ(eval("reloadCount"), "2");
    EXPECT_EQ(eval("reloadFn()"), "2");
    EXPECT_EQ(eval("reloadTable.bound"), "1.5");

    // A compiled main script reloads through the same loader as any script file.
    writeFile(resources() + "script_test_main.lua",
              kxs(luacOutput("reloadCount = (reloadCount or 0) + 1\nfunction reloadFn() return 3 end")));
    EXPECT_TRUE(host()->reload()) << lastMessage();
    EXPECT_EQ(eval("reloadCount"), "3");
    EXPECT_EQ(eval("reloadFn()"), "3");

    writeFile(resources() + "script_test_main.lua", "error('reload boom')");
    EXPECT_FALSE(host()->reload());
    EXPECT_TRUE(contains(lastMessage(), "reload boom"));

    std::remove((resources() + "script_test_main.lua").c_str());
    EXPECT_FALSE(host()->reload());
    // Unlike runFile with a missing file, reload does put this message on the console.
    EXPECT_EQ(lastMessage(), "error, script file 'script_test_main.lua' not found");
    conf->scriptFile = savedScript;
}

TEST(ScriptHost, StandardLibrariesBehaveAsInPlainLua) {
    std::string file = resources() + "script_test_stdlib.txt";
    std::string code = R"lua(
        assert(string.format("%5.2f|%s|%d", 3.14159, "x", 42) == " 3.14|x|42")
        assert(("hello world"):gsub("o", "0") == "hell0 w0rld")
        assert(string.rep("ab", 3) == "ababab" and string.upper("abc") == "ABC")
        assert(select(2, string.find("key=value", "(%w+)=(%w+)")) == 9)
        local words = {}
        for w in string.gmatch("one two three", "%a+") do words[#words + 1] = w end
        assert(table.concat(words, ",") == "one,two,three")
        local list = {5, 2, 9, 1}
        table.sort(list)
        assert(table.concat(list, " ") == "1 2 5 9")
        table.insert(list, 1, 0) table.remove(list)
        assert(#list == 4 and list[1] == 0)
        assert(math.floor(-2.5) == -3 and math.max(1, 7, 3) == 7 and math.abs(-4) == 4)
        assert(math.huge > 1e308 and math.pi > 3.14159)
        local sum = 0
        for i, v in ipairs({1, 2, 3}) do sum = sum + i * v end
        assert(sum == 14)
        local seen = 0
        for k, v in pairs({a = 1, b = 2, 3}) do seen = seen + 1 end
        assert(seen == 3)
        assert(next({}) == nil)
        local f = assert(io.open(STDLIB_FILE, "w"))
        f:write("line one\n", 2, "\n") f:close()
        local lines = {}
        for l in io.lines(STDLIB_FILE) do lines[#lines + 1] = l end
        assert(lines[1] == "line one" and lines[2] == "2")
        local r = assert(io.open(STDLIB_FILE, "r"))
        assert(r:read("*l") == "line one" and r:read("*n") == 2) r:close()
        local co = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) return b * 2 end)
        assert(co(1) == 2 and co(5) == 10)
        local ok, err = pcall(error, "caught")
        assert(not ok and err == "caught")
        local mt = setmetatable({}, {__index = function(t, k) return k .. "!" end})
        assert(mt.hi == "hi!")
        assert(tonumber("0x10") == 16 and tostring(nil) == "nil" and type(print) == "function")
        assert(loadstring("return 1 + 1")() == 2)
        stdlibOk = true
    )lua";
    // The raw string cannot take in a C++ value, so the path is passed through a global, quoted as
    // a Lua literal.
    host()->run("STDLIB_FILE = " + luaQuote(file));
    clearConsole();
    EXPECT_TRUE(host()->run(code)) << lastMessage();
    EXPECT_EQ(eval("stdlibOk"), "true");
    std::remove(file.c_str());
}

TEST(ScriptHost, LuaQuoteRoundTripsEveryByteBetweenEitherQuote) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // The ending puts a digit straight after a non-printing byte, where it could be read as part
    // of a numeric escape, and a backslash last, where an unescaped one would swallow the closing
    // quote.
    all += "9\"'\\";
    lua_State* L = host()->state;
    for (char quote : {'"', '\''}) {
        std::string code = "return " + luaQuote(all, quote);
        // The chunk goes to Lua directly with its length, as run would stop at a zero byte.
        ASSERT_EQ(luaL_loadbuffer(L, code.data(), code.size(), "quote"), 0) << quote;
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << quote;
        size_t length = 0;
        // The length must come from Lua: the first byte is zero, so measuring the text as a C
        // string would give 0.
        const char* back = lua_tolstring(L, -1, &length);
        EXPECT_EQ(std::string(back, length), all) << quote;
        // The pointer in back is only sure to be valid while the value is on the stack, so the
        // comparison comes before this clearing.
        lua_settop(L, 0);
    }
    EXPECT_EQ(luaQuote("speed"), "\"speed\"");
    EXPECT_EQ(luaQuote("it's", '\''), "'it\\'s'");
}
