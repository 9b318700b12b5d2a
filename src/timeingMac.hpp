#pragma once

#include "Containers.hpp"
#include "HelperLibString.hpp"

#include <cstdint>

// The engine's clock: frame rate over short measuring windows, the movement factor, the frame counter, a
// smoothed frame duration and named profiling timers. Reads the platform's microsecond clock, whose source
// tests can replace.
class EngineTime {
public:
    // Per timer name, in microseconds: last measured (or summed) duration, clock at its start, smoothed duration.
    Map<String, double> elapsed;
    Map<String, double> starts;
    Map<String, double> averages;
    // Per one-shot timer: the clock at its start, in microseconds (read as a
    // difference of whole microseconds, a timer's seconds are exact to the
    // microsecond however long the engine has run).
    Map<String, double> singles;

    double lastClock = 0;      // clock at the previous perFrame, microseconds
    double frameDuration = 0;  // microseconds between the last two perFrame calls
    double smoothedFrameDuration = 0;
    float targetFps = 60;  // the rate at which timeScale is 1
    float fps = 0;         // Lua fps
    float timeScale = 1;   // Lua time: targetFps / max(1, fps)
    float frameTime = 0;   // Lua frameTime: seconds since the current measuring window began
    float frame = 0;       // Lua engine.frame
    // The frames counted exactly, for the engine's own once-per-frame checks: frame, a float, stops growing at
    // 2^24 (some hours at an unlimited rate).
    uint64_t frameCount = 0;

    // The measuring window: frames counted so far and its start in seconds. It starts at clock 0, so the
    // first frame finds a long window and reports a dropped frame.
    double windowFrames = 0;
    double windowStart = 0;

    // The first step of every frame.
    void perFrame();
    // The measuring-window step; called by perFrame.
    void calculateFps();

    void startTimer(const String& name);
    void endTimer(const String& name, bool accumulate);
    void clearTimer(const String& name);
    double getTimer(const String& name);
    // Moves the average towards the last duration on every call.
    double getTimerAvg(const String& name);
    // The timer's average as a share of the smoothed frame, in whole percent rounded up.
    double getTimerPercent(const String& name);
    void startTimerSingle(const String& name);
    double getTimerSingle(const String& name);
    void skipNextFrame();

    // Frame limiter: microseconds left of one period at `rate` frames per second after the time taken since
    // the last frameEnded(); 0 when nothing remains or the rate sets no limit (0 or less).
    double frameLimitWait(float rate) const;
    // Marks the end of a frame, after the limiter's sleep.
    void frameEnded();

private:
    double lastFrameEnd = 0;  // microseconds
};

extern EngineTime engineTime;
