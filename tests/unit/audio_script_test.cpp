// The Lua table audio and the methods of the sound tables.
#include <gtest/gtest.h>

#include "audio_test_support.hpp"

using namespace audiotest;
using scripttest::clearConsole;
using scripttest::ConsoleLine;
using scripttest::consoleLines;
using scripttest::eval;
using scripttest::host;
using scripttest::resources;
using scripttest::writeFile;

namespace {

// Runs small chunks of Lua against the audio table and the sound tables it returns, and checks the
// console lines, the values the getters give and, where Lua has no getter, the C++ source behind
// the table. SetUp registers the Lua side, writes two WAV files and loads them into the globals s
// and st, which the tests work on. device_ is built before SetUp and empties the manager, which is
// why the ids start at 0 in each test.
class SoundTables : public testing::Test {
protected:
    void SetUp() override {
        // A local static is initialised on the first call only, so scriptInit runs once here
        // although SetUp runs before each test; the stored result is checked again each time.
        static bool registered = audio.scriptInit();
        ASSERT_TRUE(registered);
        ASSERT_TRUE(device_.ready());
        writeFile(resources() + "script_m.wav", toneWav(440, 0.25));
        // 800 zero bytes at 4 bytes per frame make 200 silent frames of two channels. The tests
        // need a stereo file for the directional call that is refused.
        writeFile(resources() + "script_st.wav",
                  riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16)) + chunk("data", std::string(800, '\0'))));
        ASSERT_TRUE(host()->run("s = audio.load('script_m.wav') st = audio.load('script_st.wav')"));
        // GettersAndSetters reaches s as audio.sources[0], so its id has to be 0.
        ASSERT_EQ(eval("s.id"), "0");
        ASSERT_EQ(eval("st.id"), "1");
        clearConsole();
    }

    // The console lines a chunk of Lua leaves.
    std::vector<std::string> linesOf(const std::string& code) {
        // Clearing first leaves only this chunk's lines. The result of run is ignored, so a chunk
        // that fails still gives back what it wrote.
        clearConsole();
        host()->run(code);
        std::vector<std::string> lines;
        for (const ConsoleLine& line : consoleLines(*console())) lines.push_back(line.text);
        return lines;
    }

    LoopbackDevice device_;
};

}  // namespace

// s:f(x) passes s as the first argument and s.f(x) does not, so s.fade({}) hands over a table
// without an id. Play, pause, stop and loop stay quiet on such a table; the other methods tried
// with one report a bad id once their remaining arguments pass.
TEST_F(SoundTables, MisuseLines) {
    struct Case {
        const char* call;
        const char* line;  // "" for a call that writes nothing
    };
    const Case cases[] = {
        {"s.play()", "audio error: bad arguments"},
        {"s.play(5)", "audio error: bad arguments"},
        {"s.play({})", ""},
        {"s.pause({})", ""},
        {"s.stop({})", ""},
        {"s.rewind()", ""},
        {"s.rewind(5)", "audio error: bad arguments"},
        {"s.fade()", "audio error: bad arguments"},
        {"s.fade({})", "audio error(internal): bad id"},
        {"s:fade('x')", "loop error: bad arguments, should be a number"},
        {"s:offset('x')", "loop error: bad arguments, should be a number"},
        {"s:volume('x')", "loop error: bad arguments, should be a number"},
        {"s.volume({})", "audio error(internal): bad id"},
        {"s:loop(true, 1)", "loop error: bad number of arguments"},
        {"s:loop(1)", "loop error: bad arguments"},
        {"s.loop(5)", "loop error: bad arguments, must be accessed as a class"},
        {"s.loop({})", ""},
        {"s:directional(1)", "audio error: bad arguments, should be BOOL"},
        {"s:directional(true, 1)", "audio error: bad arguments"},
        {"s.directional(5)", "audio error: bad arguments, must be accessed as a class"},
        {"st:directional(true)", "audio error [script_st.wav]: stereo sound files can't be directional."},
        {"s:range('x')", "audio error: bad arguments, should be a number"},
        {"s.range({}, 'x')", "audio error: bad arguments, should be a number"},
        {"s.range({})", "audio error(internal): bad id"},
        {"s:range(1, 2)", "loop error: bad number of arguments"},
        {"s:pitch()", "audio error: bad arguments"},
        {"s:pitch('x')", "audio error: bad arguments, should be number"},
        {"s.pitch({}, 'x')", "audio error: bad arguments, should be number"},
        {"s.pitch({}, 2)", "audio error(internal): bad id"},
        {"s.pitch(5, 2)", "audio error: bad arguments, must be accessed as a class"},
        {"s:pos(1, 2)", "audio error: bad arguments, must be accessed as a class, and (x,y,z)"},
        {"s:pos(1, 'a', 3)", "loop error: bad arguments, should be a number"},
        {"s.pos(5)", "audio error: bad arguments"},
        {"s.pos({})", "audio error(internal): bad id"},
        {"s:length(1)", "loop error: bad number of arguments"},
        {"s.length({})", "audio error(internal): bad id"},
        {"s:state(1)", "audio error: bad arguments"},
        {"s.state(5)", "audio error: bad arguments"},
        // An id that names no loaded sound touches nothing.
        {"s.play({id = 7})", "audio error(internal): bad id"},
        {"s.loop({id = -1}, false)", "audio error(internal): bad id"},
        {"s.volume({id = 2.5})", "audio error(internal): bad id"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        // An empty text gives an empty expected list, so a quiet call fails the comparison if it
        // writes anything.
        if (*c.line) expected.push_back(c.line);
        EXPECT_EQ(linesOf(c.call), expected) << c.call;
    }
    // The refused calls must have changed nothing: s:pos(1, 'a', 3) set no y, and s.loop({id =
    // -1}, false) did not turn off the looping of s.
    EXPECT_EQ(eval("s:pos().y"), "0");
    EXPECT_EQ(eval("s:loop()"), "true");
    EXPECT_EQ(eval("st:directional()"), "false");
}

// Later rows build on earlier ones: the offset is set on the sound the play row started, and pause
// needs it playing. Reordering the rows changes the results.
TEST_F(SoundTables, GettersAndSetters) {
    struct Case {
        const char* set;  // run first
        const char* get;
        const char* value;
    };
    // Nothing here calls render, so the loopback device does not advance and s:offset() reads back
    // exactly the 0.125 just set.
    const Case cases[] = {
        {"", "s:state()", ""},
        {"", "s.state(s)", ""},
        {"", "s:length()", "0"},
        {"", "s:fade()", "0"},
        {"", "s:volume()", "1"},
        {"", "s:range()", "0"},
        {"", "s:directional()", "false"},
        {"s:pos(1, 2, 3)", "s:pos().y", "2"},
        {"s.pos(s, 4, 5, 6)", "s:pos().z", "6"},
        {"s:range(10)", "s:range()", "10"},
        {"s:loop(false)", "s:loop()", "false"},
        {"s:directional(true)", "s:directional()", "true"},
        {"s:pitch(1.5)", "s:length()", "0"},
        {"s:play()", "s:state()", "playing"},
        {"s:offset(0.125)", "s:offset()", "0.125"},
        {"s:pause()", "s.state(s)", "paused"},
        {"s:stop()", "s:state()", "stopped"},
    };
    for (const Case& c : cases) {
        // The first rows run an empty chunk, which succeeds, so they read the values of a freshly
        // loaded sound.
        ASSERT_TRUE(host()->run(c.set)) << c.set;
        EXPECT_EQ(eval(c.get), c.value) << c.set << " " << c.get;
    }
    // Read from the source because s:pitch() without a number is an error, not a getter.
    EXPECT_FLOAT_EQ(audio.sources[0]->pitch, 1.5f);

    // With a fade time the volume fades, while the getter reads the target at once.
    ASSERT_TRUE(host()->run("s:fade(2) s:volume(0.5)"));
    EXPECT_EQ(eval("s:volume()"), "0.5");
    // No frame runs in this test, so volumeNow has not yet taken a step away from 1.
    EXPECT_FLOAT_EQ(audio.sources[0]->volumeNow, 1.0f);
    EXPECT_FLOAT_EQ(audio.sources[0]->volumeTarget, 0.5f);
}

TEST_F(SoundTables, LoadAndListActive) {
    ASSERT_TRUE(writeOggTone(resources() + "script.ogg", 2, 44100, 0.5));
    ASSERT_TRUE(host()->run("o = audio.load('script.ogg')"));
    // The WAV sound gives 0 for its length, while an Ogg sound gives the real one.
    EXPECT_NEAR(std::stod(eval("o:length()")), 0.5, 0.01);
    // A number is taken as its text; the loader's line comes first.
    EXPECT_EQ(linesOf("audio.load(5)"),
              (std::vector<std::string>{"audio error: file '5' doesn't exist", "error loading"}));
    // A table is not converted as the number was: the chunk itself fails.
    EXPECT_FALSE(host()->run("audio.load({})"));

    EXPECT_EQ(linesOf("audio.listActive()"), std::vector<std::string>{});
    // st is loaded too but never played, so it is not listed. Both sounds stay playing for the
    // next check, since nothing is mixed in between.
    EXPECT_EQ(linesOf("s:play() o:play() audio.listActive()"),
              (std::vector<std::string>{"1 script_m.wav", "1 script.ogg"}));
    EXPECT_EQ(linesOf("s:pause() audio.listActive()"), (std::vector<std::string>{"1 script.ogg"}));
}
