/*
 * Gives video panels constant answers in place of decoding or capture; only the device number, the
 * log lines and the texture-side rounding do any work.
 */
#include "VideoMac.hpp"

#include "Log.hpp"

Video video;
std::int32_t currentVideoSource = 0;

VideoSource::VideoSource() = default;

VideoSource::~VideoSource() = default;

bool VideoSource::sourceAvi(String file) { return false; }

bool VideoSource::sourceCapture(short device) {
    deviceIndex = device;
    return true;
}

bool VideoSource::getFrame() { return true; }

bool VideoSource::getFrame(int frame) { return true; }

bool VideoSource::preload() { return true; }

void VideoSource::note(String text) { logs()[logVideo].write(text); }

// Written exactly as note does, so the log entry carries no error mark.
void VideoSource::error(String text) { logs()[logVideo].write(text); }

bool Video::listCaptureSources() { return true; }

int makePowerOf2(int n) {
    // The upper bound also keeps the doubling below from overflowing int.
    if (n <= 0 || n > 1024) return 0;
    // Starting at 2 turns a side of 1 into 2; 300 doubles past 256 to 512.
    int side = 2;
    while (side < n) side *= 2;
    return side;
}
