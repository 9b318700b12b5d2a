#include "timeingMac.hpp"

#include "Clock.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint64_t fakeNow = 0;
uint64_t fakeClock() { return fakeNow; }

// Drives the engine's clock by hand; the system clock comes back afterwards. The clock starts well after
// zero, as the system's does, since the first measuring window begins at clock 0.
class EngineTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeNow = 10000000;
        setMicrosecondSource(fakeClock);
    }
    void TearDown() override { setMicrosecondSource(nullptr); }

    // Marks the console so that the lines a test causes can be told from earlier ones.
    static void markConsole() { console()->write("enginetime_test: mark"); }
    static const String& newestConsoleLine() { return console()->messages.back().text; }

    EngineTime t;
};

// Runs frames `step` microseconds apart until the first measuring window after the start has closed.
void runUntilWindowCloses(EngineTime& t, uint64_t step) {
    t.perFrame();  // the start: the window began at clock 0
    for (int i = 0; i < 100 && t.fps == 0; i++) {
        fakeNow += step;
        t.perFrame();
    }
}

}  // namespace

TEST_F(EngineTimeTest, StartsAtRest) {
    EXPECT_EQ(t.fps, 0.0f);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.targetFps, 60.0f);
    EXPECT_EQ(t.frameTime, 0.0f);
    EXPECT_EQ(t.frame, 0.0f);
    EXPECT_EQ(t.smoothedFrameDuration, 0.0);
    EXPECT_TRUE(t.elapsed.empty());
}

TEST_F(EngineTimeTest, FirstFrameIsDroppedAndSixtyHertzGivesTimeScaleOne) {
    markConsole();
    t.perFrame();
    EXPECT_EQ(newestConsoleLine(), "DROPPEDFRAME");
    EXPECT_EQ(t.fps, 0.0f);
    EXPECT_EQ(t.timeScale, 60.0f);  // no rate measured yet

    // 1/60 s apart: the 15th frame closes the window just past 0.25 s.
    for (int i = 1; i <= 15; i++) {
        fakeNow += 16667;
        t.perFrame();
        if (i < 15) {
            EXPECT_EQ(t.fps, 0.0f) << i;
        }
    }
    EXPECT_EQ(t.fps, 60.0f);
    EXPECT_EQ(t.timeScale, 1.0f);
    EXPECT_EQ(t.frame, 16.0f);
}

TEST_F(EngineTimeTest, RateIsTheWindowCountTimesFour) {
    const struct {
        uint64_t step;  // microseconds between frames
        float fps;
    } cases[] = {
        {16667, 60},   // 15 frames close the window
        {33334, 32},   // 30 Hz: 8 frames
        {100000, 12},  // 10 Hz: 3 frames
        {333334, 4},   // 3 Hz: each frame closes a window of one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EngineTime clock;
        runUntilWindowCloses(clock, c.step);
        EXPECT_EQ(clock.fps, c.fps);
        EXPECT_FLOAT_EQ(clock.timeScale, 60.0f / c.fps);
    }
}

TEST_F(EngineTimeTest, SlowFramesAreDroppedAndKeepTheRate) {
    runUntilWindowCloses(t, 100000);
    ASSERT_EQ(t.fps, 12.0f);
    for (int i = 0; i < 3; i++) {
        markConsole();
        fakeNow += 1500000;
        t.perFrame();
        EXPECT_EQ(newestConsoleLine(), "DROPPEDFRAME");
        EXPECT_EQ(t.fps, 12.0f);
        EXPECT_FLOAT_EQ(t.frameTime, 1.5f);
    }
}

TEST_F(EngineTimeTest, DroppedFramesAreNotReportedWhenSwitchedOff) {
    Conf settings;
    settings.logDroppedFrames = false;
    Conf* saved = conf;
    conf = &settings;
    markConsole();
    t.perFrame();
    conf = saved;
    EXPECT_EQ(newestConsoleLine(), "enginetime_test: mark");
}

TEST_F(EngineTimeTest, FrameTimeIsTheAgeOfTheMeasuringWindow) {
    t.perFrame();
    fakeNow += 100000;
    t.perFrame();
    EXPECT_FLOAT_EQ(t.frameTime, 0.1f);
    fakeNow += 100000;
    t.perFrame();
    EXPECT_FLOAT_EQ(t.frameTime, 0.2f);
    fakeNow += 100000;
    t.perFrame();  // closes the window
    EXPECT_FLOAT_EQ(t.frameTime, 0.3f);
    fakeNow += 100000;
    t.perFrame();
    EXPECT_FLOAT_EQ(t.frameTime, 0.1f);
}

// The clock counts from the machine's start, so after weeks of uptime its microseconds are large: the
// window's age, the rate and a one-shot timer must still come out as they do just after a boot.
TEST_F(EngineTimeTest, ALateClockMeasuresAsAnEarlyOne) {
    const uint64_t starts[] = {10000000, 8640000000000ull /* 100 days */, 315360000000000ull /* 10 years */};
    for (uint64_t start : starts) {
        SCOPED_TRACE(start);
        fakeNow = start;
        EngineTime clock;
        runUntilWindowCloses(clock, 16667);
        EXPECT_EQ(clock.fps, 60.0f);
        fakeNow += 100000;
        clock.perFrame();
        fakeNow += 100000;
        clock.perFrame();
        EXPECT_FLOAT_EQ(clock.frameTime, 0.2f);
        EXPECT_EQ(clock.frameDuration, 100000.0);
        clock.startTimerSingle("load");
        fakeNow += 1;
        EXPECT_DOUBLE_EQ(clock.getTimerSingle("load"), 0.000001);
    }
}

TEST_F(EngineTimeTest, SmoothedFrameDuration) {
    t.perFrame();
    EXPECT_EQ(t.smoothedFrameDuration, 0.0);  // the first frame has nothing to measure
    fakeNow += 20000;
    t.perFrame();
    EXPECT_EQ(t.frameDuration, 20000.0);
    EXPECT_EQ(t.smoothedFrameDuration, 20000.0);
    fakeNow += 40000;
    t.perFrame();
    EXPECT_DOUBLE_EQ(t.smoothedFrameDuration, 40000 * 0.05 + 20000 * 0.95);
}

TEST_F(EngineTimeTest, FrameCounterIsAFloat) {
    t.frame = 16777216.0f;  // 2^24
    t.perFrame();
    EXPECT_EQ(t.frame, 16777216.0f);
}

TEST_F(EngineTimeTest, UnknownTimersReadZeroAndAreInserted) {
    EXPECT_EQ(t.getTimer("nothing"), 0.0);
    EXPECT_EQ(t.elapsed.count("nothing"), 1u);
    EXPECT_EQ(t.getTimerAvg("nothing"), 0.0);
    EXPECT_EQ(t.averages.count("nothing"), 1u);
    // Ending a timer never started measures from clock 0.
    t.endTimer("unstarted", false);
    EXPECT_EQ(t.getTimer("unstarted"), 10000000.0);
}

TEST_F(EngineTimeTest, TimersMeasureAndAccumulate) {
    t.startTimer("render");
    fakeNow += 250;
    t.endTimer("render", false);
    EXPECT_EQ(t.getTimer("render"), 250.0);

    t.clearTimer("syncto");
    t.startTimer("syncto");
    fakeNow += 100;
    t.endTimer("syncto", true);
    t.startTimer("syncto");
    fakeNow += 50;
    t.endTimer("syncto", true);
    EXPECT_EQ(t.getTimer("syncto"), 150.0);

    t.clearTimer("syncto");
    EXPECT_EQ(t.getTimer("syncto"), 0.0);
    EXPECT_EQ(t.starts["syncto"], 0.0);
}

TEST_F(EngineTimeTest, AverageMovesOnEveryCall) {
    t.elapsed["script"] = 100;
    EXPECT_EQ(t.getTimerAvg("script"), 100.0);  // the first value is taken as it is
    t.elapsed["script"] = 200;
    EXPECT_DOUBLE_EQ(t.getTimerAvg("script"), 105.0);
    EXPECT_DOUBLE_EQ(t.getTimerAvg("script"), 200 * 0.05 + 105 * 0.95);
}

TEST_F(EngineTimeTest, PercentOfTheSmoothedFrameRoundsUpAndKeepsTheAverage) {
    t.averages["render"] = 105;
    t.elapsed["render"] = 900;
    t.smoothedFrameDuration = 1000;
    EXPECT_EQ(t.getTimerPercent("render"), 11.0);
    EXPECT_EQ(t.averages["render"], 105.0);
    EXPECT_EQ(t.getTimerPercent("never"), 0.0);
}

TEST_F(EngineTimeTest, OneShotTimersCountSeconds) {
    t.startTimerSingle("load");
    fakeNow += 2500000;
    EXPECT_DOUBLE_EQ(t.getTimerSingle("load"), 2.5);
    EXPECT_DOUBLE_EQ(t.getTimerSingle("never"), 12.5);  // from clock 0
}

TEST_F(EngineTimeTest, FrameLimitWaitsForWhatRemainsOfThePeriod) {
    t.frameEnded();
    fakeNow += 10000;
    EXPECT_DOUBLE_EQ(t.frameLimitWait(50), 10000.0);  // 20 ms period, 10 ms taken
    EXPECT_EQ(t.frameLimitWait(0), 0.0);              // no limit
    EXPECT_EQ(t.frameLimitWait(-5), 0.0);
    fakeNow += 15000;
    EXPECT_EQ(t.frameLimitWait(50), 0.0);  // the frame took longer than the period
    t.frameEnded();
    EXPECT_DOUBLE_EQ(t.frameLimitWait(50), 20000.0);
}
