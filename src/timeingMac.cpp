/*
 * Turns readings of one microsecond clock into the engine's frame rate, movement factor, smoothed
 * frame duration and profiling times. perFrame updates the measuring window first, because
 * timeScale is worked out from the fps it leaves. Named timers go from startTimer through endTimer
 * to getTimerAvg, and getTimerPercent reads the average stored there.
 */
#include "timeingMac.hpp"

#include "Clock.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"

#include <algorithm>
#include <cmath>

EngineTime engineTime;

namespace {

double clockMicroseconds() { return static_cast<double>(microsecondClock()); }

double clockSeconds() { return clockMicroseconds() * 0.000001; }

}  // namespace

void EngineTime::calculateFps() {
    double now = clockSeconds();
    windowFrames += 1;
    double d = now - windowStart;
    frameTime = static_cast<float>(d);
    if (d > 0.25 && d < 1) {
        windowStart = now;
        // Windows close just past a quarter second, hence the factor: 15 frames counted give 60.
        fps = static_cast<float>(windowFrames * 4);
        windowFrames = 0;
    } else if (d > 1) {
        // A frame too long to measure: keep the last rate and start a new window.
        if (conf == nullptr || conf->logDroppedFrames) console()->write("DROPPEDFRAME");
        windowStart = now;
        windowFrames = 0;
    }
}

void EngineTime::perFrame() {
    calculateFps();
    // At 30 fps with a target of 60 this is 2. Until a window has set fps it is 0, and the lower
    // bound of 1 prevents a division by zero.
    timeScale = targetFps / std::max(1.0f, fps);
    frame += 1;
    frameCount += 1;
    double c = clockMicroseconds();
    frameDuration = c - lastClock;
    // Zero means no average yet. The first call has no earlier clock reading, so the second one
    // seeds the average.
    if (smoothedFrameDuration != 0)
        smoothedFrameDuration = frameDuration * 0.05 + smoothedFrameDuration * 0.95;
    else if (lastClock != 0)
        smoothedFrameDuration = frameDuration;
    lastClock = c;
}

void EngineTime::startTimer(const String& name) { starts[name] = clockMicroseconds(); }

void EngineTime::endTimer(const String& name, bool accumulate) {
    double d = clockMicroseconds() - starts[name];
    if (accumulate)
        elapsed[name] += d;
    else
        elapsed[name] = d;
}

void EngineTime::clearTimer(const String& name) {
    starts[name] = 0;
    elapsed[name] = 0;
}

double EngineTime::getTimer(const String& name) { return elapsed[name]; }

double EngineTime::getTimerAvg(const String& name) {
    double& average = averages[name];
    double last = elapsed[name];
    // An average of 100 and a last duration of 200 give 105.
    average = average != 0 ? last * 0.05 + average * 0.95 : last;
    return average;
}

double EngineTime::getTimerPercent(const String& name) {
    return std::ceil(averages[name] / smoothedFrameDuration * 100);
}

void EngineTime::startTimerSingle(const String& name) { singles[name] = clockMicroseconds(); }

double EngineTime::getTimerSingle(const String& name) { return (clockMicroseconds() - singles[name]) * 0.000001; }

void EngineTime::skipNextFrame() {}

double EngineTime::frameLimitWait(float rate) const {
    // Written as a negation so that NaN also means no limit.
    if (!(rate > 0)) return 0;
    double remaining = 1000000.0 / rate - (clockMicroseconds() - lastFrameEnd);
    return std::max(0.0, remaining);
}

void EngineTime::frameEnded() { lastFrameEnd = clockMicroseconds(); }
