#include "AudioSource.hpp"

#include <cstring>

#include "Audio.hpp"
#include "AudioDevice.hpp"
#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "timeingMac.hpp"

namespace {

// The duration of the last frame in seconds: every clock and fade step.
float frameSeconds() { return engineTime.timeScale / 60.0f; }

DoubleVector3d cameraPosition() {
    const Camera* camera = currentCamera();
    return camera ? camera->pos : DoubleVector3d();
}

}  // namespace

AudioSource::AudioSource() { std::memset(&vorbisFile, 0, sizeof vorbisFile); }

AudioSource::~AudioSource() {
    if (file != nullptr) ov_clear(&vorbisFile);
}

bool AudioSource::withinPool() const { return slot >= 0 && size_t(slot) < audio.slotSources.size(); }

void AudioSource::setSlotUse(float use) {
    if (withinPool()) audio.slotUse[slot] = use;
}

void AudioSource::acquireAlSource() {
    if (hasAlSource) return;
    al().getError();
    int best = -1;
    float bestUse = 1e11f;
    for (size_t i = 0; i < audio.slotUse.size(); ++i) {
        if (audio.slotUse[i] < bestUse) {
            bestUse = audio.slotUse[i];
            best = int(i);
        }
    }
    if (best == -1 || bestUse == 1) console()->write("ERROR: out of AL sources!");
    if (best == -1) return;

    alSource = audio.slotSources[best];
    // The source may still be sounding for its former holder, and a playing
    // source keeps its buffer: it is stopped before it changes hands.
    al().sourceStop(alSource);
    if (!streaming) {
        al().sourcei(alSource, AL_BUFFER, ALint(buffer));
        al().sourcei(alSource, AL_LOOPING, loop);
    }
    audio.slotUse[best] = 1;
    slot = best;
    int owner = audio.slotOwner[best];
    if (owner >= 0 && size_t(owner) < audio.sources.size()) audio.sources[owner]->hasAlSource = false;
    audio.slotOwner[best] = id;
    hasAlSource = true;
    if (al().getError() != AL_NO_ERROR) console()->write("ALerror while acquireing source");
    if (streaming) al().sourcei(alSource, AL_BUFFER, 0);
}

void AudioSource::play() {
    if (deviceLess()) {
        playState = PlayState::playing;
        return;
    }
    if (isPlaying() || finished) return;
    if (withinPool()) acquireAlSource();
    playState = PlayState::playing;
    streamEnded = false;
    if (fadeTime > 0) {
        // The sound was silent: a fade-out left unfinished is dropped and the fade-in starts from nothing.
        if (!(fadeIn > 0)) fadeIn = 1;
        fadeOutPause = 0;
        fadeOutStop = 0;
    }
    // The source keeps the gain it was last given (full after loading, the
    // end of the last run, another sound's): it starts at this frame's.
    if (hasAlSource) applyFrameSettings();
    // Played, the sound claims its slot, out of range or not, until its next step.
    setSlotUse(1);
    if (type == 1 && streaming) {
        startStream();
    } else {
        al().sourcePlay(alSource);
    }
}

void AudioSource::pause() {
    if (deviceLess()) {
        playState = PlayState::idle;
        return;
    }
    setSlotUse(0);
    if (beginFadeOut(fadeOutPause)) return;
    rewindRequest = false;
    pauseNow();
}

bool AudioSource::beginFadeOut(float& fadeOut) {
    if (!(fadeTime > 0)) return false;
    // A running fade turns into this one from the gain it had reached.
    float progress = fadeIn > 0 ? 1 - fadeIn : fadeOutPause > 0 ? fadeOutPause : fadeOutStop > 0 ? fadeOutStop : 1;
    fadeIn = fadeOutPause = fadeOutStop = 0;
    fadeOut = progress > 0 ? progress : 0;
    return fadeOut > 0;
}

void AudioSource::pauseNow() {
    playState = PlayState::paused;
    fadeOutPause = 0;
    if (!hasAlSource) return;
    if (streaming) seekDecoderToOffset();
    al().sourcePause(alSource);
}

void AudioSource::stop() {
    if (deviceLess()) {
        playState = PlayState::idle;
        fakeOffset = 0;
        return;
    }
    if (playState == PlayState::stopped) return;
    if (beginFadeOut(fadeOutStop)) return;
    stopNow();
}

void AudioSource::stopNow() {
    setSlotUse(0);
    playState = PlayState::stopped;
    fadeOutStop = 0;
    rewindRequest = true;
    if (hasAlSource) al().sourceStop(alSource);
}

void AudioSource::rewind() {
    if (deviceLess()) fakeOffset = 0;
    if (getOffset() == 0 && isPlaying()) playState = PlayState::idle;
    finished = false;
    rewindRequest = true;
    lastOffset = 0;
    if (deviceLess() || !hasAlSource) return;
    al().sourceRewind(alSource);
    // A sound that goes on playing starts again from the beginning (a stream through its refill step).
    if (isPlaying() && !streaming) al().sourcePlay(alSource);
}

float AudioSource::getOffset() {
    if (deviceLess()) return fakeOffset;
    al().getError();
    acquireAlSource();
    if (streaming && type == 1) return streamOffset();
    float seconds = 0;
    al().getSourcef(alSource, AL_SEC_OFFSET, &seconds);
    ALenum error = al().getError();
    if (error != AL_NO_ERROR)
        console()->write("audio offset error (" + path.getRelative() + "): '" + String(al().getString(error)) + "'");
    return seconds;
}

void AudioSource::setOffset(float seconds) {
    if (deviceLess()) {
        fakeOffset = seconds;
        return;
    }
    if (streaming) {
        seekRequest = seconds;
        lastOffset = seconds;
        return;
    }
    if (hasAlSource) al().sourcef(alSource, AL_SEC_OFFSET, seconds);
}

String AudioSource::getState() {
    switch (playState) {
        case PlayState::playing:
            return "playing";
        case PlayState::stopped:
            return "stopped";
        case PlayState::paused:
            return "paused";
        default:
            return "";
    }
}

void AudioSource::advanceClock(float step) {
    if (!isPlaying()) return;
    fakeOffset += step;
    if (fakeOffset > fakeLength) {
        if (!loop) playState = PlayState::idle;
        fakeOffset = 0;
    }
}

float AudioSource::placeAndRange() {
    DoubleVector3d camera = cameraPosition();
    float distance = float((camera - DoubleVector3d(pos)).magnitude());
    if (directional && range > 0) {
        // OpenAL attenuates by distance; the range only decides who holds the slot.
        al().source3f(alSource, AL_POSITION, pos.x, pos.y, pos.z);
        al().source3f(alSource, AL_VELOCITY, 0, 0, 0);
        al().sourcei(alSource, AL_SOURCE_RELATIVE, AL_FALSE);
        al().sourcef(alSource, AL_ROLLOFF_FACTOR, 1);
        al().sourcef(alSource, AL_REFERENCE_DISTANCE, 0);
        al().sourcef(alSource, AL_MAX_DISTANCE, range);
        if (1 - distance / range < 0) {
            setSlotUse(0);
        } else {
            acquireAlSource();
            setSlotUse(1);
        }
        return 1;
    }
    float gain = 1;
    if (range > 0) {
        float remaining = 1 - distance / range;
        if (remaining < 0) {
            setSlotUse(0);
            gain = 0;
        } else {
            acquireAlSource();
            setSlotUse(1);
            gain = remaining < 1 ? remaining : 1;
        }
    }
    // Heard at the listener: the range gain alone says how loud.
    al().source3f(alSource, AL_VELOCITY, 0, 0, 0);
    al().source3f(alSource, AL_POSITION, float(camera.x), float(camera.y), float(camera.z));
    al().sourcei(alSource, AL_SOURCE_RELATIVE, AL_FALSE);
    return gain;
}

float AudioSource::frameGain(float rangeGain) const {
    if (fadeOutPause > 0) return rangeGain * fadeOutPause * volume;
    if (fadeOutStop > 0) return rangeGain * fadeOutStop * volume;
    if (fadeIn > 0) return rangeGain * (1 - fadeIn) * volume;
    // A volume fade stands in for the volume.
    if (volumeTarget != -1) return rangeGain * volumeNow;
    return rangeGain * volume;
}

void AudioSource::applyFrameSettings() {
    float gain = placeAndRange();
    al().sourcef(alSource, AL_PITCH, pitch);
    if (!streaming) al().sourcei(alSource, AL_LOOPING, loop);
    if (volume < 0) volume = 0;
    if (volume > 1) volume = 1;
    al().sourcef(alSource, AL_GAIN, frameGain(gain));
}

void AudioSource::stepFades(float step) {
    if (fadeOutPause > 0) {
        fadeOutPause -= step / fadeTime;
        // Steps that add up to the whole fade exactly (at 16 or 64 frames per second each
        // is a power of two) leave it at 0, which ends it too: left at 0 it would neither
        // fade nor end, and the sound would play on at full gain.
        if (fadeOutPause <= 0) pauseNow();
    } else if (fadeOutStop > 0) {
        fadeOutStop -= step / fadeTime;
        if (fadeOutStop <= 0) stopNow();
    } else if (fadeIn > 0) {
        fadeIn -= step / fadeTime;
        if (fadeIn <= 0) fadeIn = 0;
    } else if (volumeTarget != -1) {
        bool done = volumeTarget == volumeNow;
        if (volumeTarget > volumeNow) {
            volumeNow += step / fadeTime;
            done = volumeNow >= volumeTarget;
        } else if (volumeNow > volumeTarget) {
            volumeNow -= step / fadeTime;
            done = volumeNow <= volumeTarget;
        }
        if (done) volumeTarget = volumeNow = -1;
    }
}

void AudioSource::perFrame() {
    float step = frameSeconds();
    if (deviceLess()) {
        advanceClock(step);
        return;
    }
    if (!hasAlSource) return;
    if (playRequest) {
        al().sourcePlay(alSource);
        playRequest = false;
    }
    if (streaming) {
        if (isPlaying())
            update();
        else if (playState == PlayState::stopped || playState == PlayState::paused)
            stopAndDetach();
    }
    if (!isPlaying()) return;
    applyFrameSettings();
    stepFades(step);
}
