/*
 * Checks the text that each log channel leaves on disk, by writing through the logging classes and
 * reading the files back as lines without their time stamps. The process-wide logs() is used only
 * inside death-test children, whose files the parent reads after they exit. The other file tests
 * build their own logs in this process, under a temporary home that has to be set in the
 * environment before a log is constructed.
 */
#include "Log.hpp"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace fs = std::filesystem;

namespace {

// Indexed by channel number up to logChannelCount, so a new channel needs a name here or the loop
// runs past the end.
const char* const channels[] = {"main", "renderer", "audio", "text", "script", "video"};

// A home of its own for logs built in this process.
class LogFileTest : public ::testing::Test {
protected:
    // Declared first because the members below are initialised from it, in order.
    TempFolder home;
    ScopedEnv setHome{"HOME", home.path.c_str()};
    // A set XDG_DATA_HOME would win over HOME, and the folder below would be the wrong one.
    ScopedEnv noXdg{"XDG_DATA_HOME", nullptr};
    std::string folder = home / ".local/share/org.orrery.engine/logs";
    std::string mainLog = folder + "/main.log";
};

}  // namespace

TEST(LogsSingleton, AFreshHomeGetsAllSixLogs) {
    // In this style the child starts the test program again and runs this test from its top, so
    // the lines before EXPECT_EXIT run in both processes. Both must arrive at the same folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedHome home;
    EXPECT_EXIT(
        {
            logs()[logMain].write("start engine");
            *logs() << "count " << 3 << endLine;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");

    std::string folder = home / ".local/share/org.orrery.engine/logs";
    // What is streamed to *logs() ends up in main.log, like the line written through logMain.
    EXPECT_EQ(logLineTexts(folder + "/main.log"),
              (std::vector<std::string>{"Logfile started...", "start engine", "count 3"}));
    for (const char* channel : channels)
        EXPECT_EQ(logLineTexts(folder + "/" + channel + ".log").at(0), "Logfile started...") << channel;
}

TEST(LogsSingleton, XdgDataHomeOverridesTheHome) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedTempFolder root;
    std::string data = root / "data";
    ScopedEnv setHome("HOME", (root / "home").c_str());
    ScopedEnv setXdg("XDG_DATA_HOME", data.c_str());
    EXPECT_EXIT(
        {
            logs()[logVideo].write("no source");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(logLineTexts(data + "/org.orrery.engine/logs/video.log"),
              (std::vector<std::string>{"Logfile started...", "no source"}));
    // The home is only a path here; that it still does not exist shows that the child wrote
    // nothing there.
    EXPECT_FALSE(fs::exists(root / "home"));
}

TEST(LogTimeStamp, HasNoLeadingZeros) {
    std::tm local{};
    local.tm_sec = 3;
    local.tm_min = 5;
    local.tm_hour = 9;
    local.tm_mday = 7;
    // tm_mon counts from 0, so 2 is printed as 3; tm_year counts from 1900, so 131 is printed as
    // 2031.
    local.tm_mon = 2;
    local.tm_year = 2031 - 1900;
    EXPECT_EQ(logTimeStamp(local), "[3/7/2031 9:5:3]: ");
    local = std::tm{};
    local.tm_sec = 59;
    local.tm_min = 59;
    local.tm_hour = 23;
    local.tm_mday = 31;
    local.tm_mon = 11;
    local.tm_year = 1999 - 1900;
    EXPECT_EQ(logTimeStamp(local), "[12/31/1999 23:59:59]: ");
}

TEST_F(LogFileTest, EveryChannelStartsItsFile) {
    Logs local;
    for (int k = 0; k < logChannelCount; ++k)
        EXPECT_EQ(logLineTexts(folder + "/" + channels[k] + ".log"), (std::vector<std::string>{"Logfile started..."}))
            << channels[k];
}

template <typename Channel>
void startsItsFile(const std::string& file) {
    // The log is still open when the file is read, so a line must reach the file without waiting
    // for the destructor.
    Channel log;
    log.write("own line");
    EXPECT_EQ(logLineTexts(file), (std::vector<std::string>{"Logfile started...", "own line"})) << file;
}

TEST_F(LogFileTest, EachChannelClassNamesItsFile) {
    startsItsFile<MainLogFile>(folder + "/main.log");
    startsItsFile<RendererLogFile>(folder + "/renderer.log");
    startsItsFile<AudioLogFile>(folder + "/audio.log");
    startsItsFile<TextLogFile>(folder + "/text.log");
    startsItsFile<ScriptLogFile>(folder + "/script.log");
    startsItsFile<VideoLogFile>(folder + "/video.log");
}

TEST_F(LogFileTest, WriteAndStreamFormatValuesTheirOwnWays) {
    Logs local;
    LogFile& log = local.channels[logMain];
    log.write(std::string("text"));
    log.write(String("string"));
    log.write("chars");
    log.write(-12);
    log.write(7u);
    log.write(0.5f);
    log.write(0.25);
    log.write(FloatVector2d(1.5f, 2));
    // write gives vector parts in the short stream form, so 2500000 becomes 2.5e+06, while <<
    // gives them six decimals.
    log.write(FloatVector3d(1.5f, 2, 2500000));
    IntVector2d cell;
    cell.x = 3;
    cell.y = -4;
    log.write(cell);
    log << "a" << 7u << endLine;
    // Only unsigned int gets the (uint) prefix; the unsigned long 7 is printed bare.
    log << -12 << " " << 7ul << " " << 0.5f << " " << true << " " << false << endLine;
    log << FloatVector2d(1.5f, 2) << endLine;
    log << FloatVector3d(1.5f, 2, -3) << endLine;
    log << String("s") << std::string("t") << 2.5 << endLine;
    EXPECT_EQ(logLineTexts(mainLog),
              (std::vector<std::string>{"Logfile started...", "text", "string", "chars", "-12", "(uint)7", "0.500000",
                                        "0.250000", "[x] 1.5[y] 2", "[x] 1.5[y] 2[z] 2.5e+06", "[x] 3[y] -4",
                                        "a(uint)7", "-12 7 0.500000 true false", "[x] 1.500000 [y] 2.000000",
                                        "[x] 1.500000 [y] 2.000000 [z] -3.000000", "st2.500000"}));
}

TEST_F(LogFileTest, PendingLinesAndPlainWritesDoNotMix) {
    Logs local;
    LogFile& log = local.channels[logScript];
    // Streamed text waits for endLine, so the plain write below reaches the file first.
    log << "pending ";
    log.write("at once");
    log << "line" << endLine;
    // With nothing pending, endLine still writes an empty line.
    log << endLine;
    // The newline splits the text over two file lines; the second comes back from the reading
    // helper with a leading exclamation mark.
    log.write("two\nlines");
    EXPECT_EQ(logLineTexts(folder + "/script.log"),
              (std::vector<std::string>{"Logfile started...", "at once", "pending line", "", "two", "!lines"}));
}

TEST_F(LogFileTest, EachRunRewritesTheFiles) {
    {
        Logs first;
        first.channels[logAudio].write("first run");
    }
    Logs second;
    second.channels[logAudio].write("second run");
    EXPECT_EQ(logLineTexts(folder + "/audio.log"), (std::vector<std::string>{"Logfile started...", "second run"}));
}

TEST_F(LogFileTest, AFailedOpenIsSaidOnceAndTriedAgainAtTheNextLine) {
    // A folder in the file's place makes the open fail.
    fs::create_directories(mainLog);
    // Capture starts before the logs are built, since their first line already tries to open the
    // file.
    testing::internal::CaptureStderr();
    Logs local;
    LogFile& log = local.channels[logMain];
    log.write("lost");
    log.write("lost too");
    // Said once, on standard error, where the user would look for the log.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "orrery: the log file '" + mainLog + "' cannot be written\n");
    fs::remove(mainLog);
    log.write("kept");
    log << "and " << 1 << endLine;
    // Lines lost while the open failed are not written later, not even the starting line.
    EXPECT_EQ(logLineTexts(mainLog), (std::vector<std::string>{"kept", "and 1"}));
}
