// The frame limiter: each plain frame sleeps for what remains of the period
// after the time the frame itself took, so the asked rate is reached. The
// clock and the sleep are replaced, so nothing here waits.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Clock.hpp"
#include "conf.hpp"
#include "engine.hpp"
#include "timeingMac.hpp"

namespace {

uint64_t fakeNow = 0;
uint64_t fakeClock() { return fakeNow; }

// Records each wait and lets the fake clock run through it.
std::vector<double> sleeps;
void recordSleep(double microseconds) {
    sleeps.push_back(microseconds);
    fakeNow += static_cast<uint64_t>(microseconds);
}

class FrameLimiter : public ::testing::Test {
protected:
    void SetUp() override {
        savedConf = conf;
        conf = new Conf();
        setMicrosecondSource(fakeClock);
        frameSleeper = recordSleep;
        sleeps.clear();
        fakeNow = 1000000;
        engineTime.frameEnded();  // the previous frame ended at 1 s
    }
    void TearDown() override {
        frameSleeper = sleepMicroseconds;
        setMicrosecondSource(nullptr);
        delete conf;
        conf = savedConf;
    }
    // One frame that took `microseconds`, then the limiter.
    std::vector<double> frameTaking(uint64_t microseconds) {
        sleeps.clear();
        fakeNow += microseconds;
        limitFrameRate();
        return sleeps;
    }
    Conf* savedConf = nullptr;
};

}  // namespace

TEST_F(FrameLimiter, SleepsWhatRemainsOfThePeriod) {
    struct Case {
        bool paused;
        float pauseFps;
        float limitFps;
        uint64_t frame;  // microseconds the frame took
        std::vector<double> waits;
    };
    const Case cases[] = {
        {false, 10, 0, 5000, {}},              // no limit; pauseFps counts only while paused
        {false, 10, 20, 10000, {40000}},       // 50 ms period, 10 ms taken
        {false, 10, 30, 0, {1000000.0 / 30}},  // the whole period
        {false, 10, 20, 60000, {0}},           // the frame took longer: no wait
        {true, 10, 0, 30000, {70000}},         // paused at 10 fps
        {true, 0, 20, 10000, {40000}},         // paused without a pause limit: the plain limit
        {true, 10, 20, 10000, {90000, 0}},     // both limits: the longer period holds
        {false, 10, -5, 10000, {0}},           // a negative limit asks no wait
    };
    for (const Case& c : cases) {
        conf->paused = c.paused;
        conf->pauseFps = c.pauseFps;
        conf->limitFps = c.limitFps;
        std::vector<double> waits = frameTaking(c.frame);
        ASSERT_EQ(waits.size(), c.waits.size()) << c.limitFps << " " << c.frame;
        for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], c.waits[i], 0.01) << c.limitFps;
    }
}

TEST_F(FrameLimiter, TheNextFrameCountsFromTheEndOfTheSleep) {
    conf->limitFps = 20;
    EXPECT_NEAR(frameTaking(10000).at(0), 40000, 0.01);
    // The next frame's period begins where the limiter let the previous one end.
    EXPECT_NEAR(frameTaking(5000).at(0), 45000, 0.01);
    // A hundred frames of 10 ms each take five seconds: 20 frames per second.
    uint64_t start = fakeNow;
    for (int i = 0; i < 100; ++i) frameTaking(10000);
    EXPECT_EQ(fakeNow - start, 5000000u);
}

TEST(SleepMicroseconds, WaitsAtLeastThatLongAndNothingForNoTime) {
    auto start = std::chrono::steady_clock::now();
    sleepMicroseconds(-5);
    sleepMicroseconds(0);
    sleepMicroseconds(20000);
    auto slept = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(slept.count(), 20000);
}
