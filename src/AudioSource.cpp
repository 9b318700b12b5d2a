#include "AudioSource.hpp"

#include <cstring>

#include "timeingMac.hpp"

namespace {

// The duration of the last frame in seconds: every clock and fade step.
float frameSeconds() { return engineTime.timeScale / 60.0f; }

}  // namespace

AudioSource::AudioSource() { std::memset(&vorbisFile, 0, sizeof vorbisFile); }

void AudioSource::perFrame() {
    if (deviceLess()) {
        if (!playing) return;
        fakeOffset += frameSeconds();
        if (fakeOffset > fakeLength) {
            if (!loop) playing = false;
            fakeOffset = 0;
        }
        return;
    }
    if (!hasAlSource) return;
}
