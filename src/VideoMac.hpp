#pragma once

#include "HelperLibString.hpp"

#include <cstdint>

// The frame source behind a slot of a video panel: a movie file or a capture device. This platform has
// neither a movie decoder nor a capture back end, so every operation is a stub with a fixed answer: movie
// files never open, capture devices report success and never deliver a frame.
class VideoSource {
public:
    String source;
    float frameRate = -1.0f;  // unknown until a back end opens a source, or a panel sets one
    // The frame the panel uploads after every getFrame: width x height pixels of 4 bytes (blue, green, red,
    // alpha). Empty (0 x 0, no pixels) until a back end delivers one.
    unsigned int texture = 0;  // the panel's GL texture name
    bool autoplay = true;      // set by the panel
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    float frame = 0;     // the current frame, set by the panel
    int frameIndex = 0;  // the same, truncated toward zero
    int frameCount = 0;
    int deviceIndex = -1;
    int streamIndex = -1;
    bool assigned = false;  // set by the panel once it made the source for a slot

    VideoSource();
    ~VideoSource();

    bool sourceAvi(String file);       // false: no movie decoder here
    bool sourceCapture(short device);  // true: records the device as deviceIndex, opens nothing
    bool getFrame();                   // true: fetches nothing, changes nothing
    bool getFrame(int frame);
    bool preload();
    // One line each in the video log.
    void note(String text);
    void error(String text);
};

// The capture-device listing.
class Video {
public:
    bool listCaptureSources();  // true: lists nothing
};

extern Video video;
extern std::int32_t currentVideoSource;

// Rounds a texture side up to a power of two from 2 to 1024; 0 stays 0, anything else gives 0.
int makePowerOf2(int n);
