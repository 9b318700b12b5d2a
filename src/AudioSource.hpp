#pragma once

// One loaded sound: a whole WAV file in one OpenAL buffer, a streamed Ogg
// Vorbis file, or, without a device, a sound that only keeps time. Addressed
// by its id, its index in audio.sources.

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"

class AudioSource {
public:
    float fakeLength = 0;  // seconds; above 0 marks a sound without the device
    float fakeOffset = 0;  // its clock, seconds
    // Stream times (seconds): where the oldest and the newer queued buffer
    // begin, and where the decoder stood after the last fill.
    float frontStartTime = 0;
    float backStartTime = 0;
    float decoderTime = 0;
    ALuint buffer = 0;                 // WAV: all the samples
    ALuint streamBuffers[2] = {0, 0};  // stream: the two buffers that take turns
    ALuint alSource = 0;               // meaningful while hasAlSource
    bool hasAlSource = false;          // holds a pool slot
    int slot = 0;                      // the slot held, or last held
    int id = 0;
    int format = AL_FORMAT_MONO16;
    std::FILE* file = nullptr;  // Ogg: the open file, owned by vorbisFile once it is open
    OggVorbis_File vorbisFile;
    vorbis_info* vorbisInfo = nullptr;
    bool rewindRequest = false;  // the next fill starts from the stream's start
    float seekRequest = -1;      // the next fill starts here (seconds); -1: none
    bool streamEnded = false;    // the decoder has delivered its last data
    bool finished = false;       // played to its end; play waits for a rewind
    float fadeOutStop = 0;       // fade progress, 1 down to 0
    float fadeOutPause = 0;
    float fadeIn = 0;
    float lastOffset = -1;  // stream: the last offset reported; -1: none
    bool singleBuffer = false;
    bool playRequest = false;     // start the source at the next step
    bool restartPending = false;  // restarted after the queue ran dry
    float heldOffset = -1;
    float lastAlOffset = 0;
    float length = 0;         // stream: total seconds
    float volumeTarget = -1;  // volume fade; -1: none
    float volumeNow = -1;
    Path path;
    int type = 0;  // 0 WAV, 1 Ogg Vorbis
    bool stereo = false;
    bool loop = true;
    // Where the transport stands; idle until the first play, and again after a
    // rewind of a sound that had not moved (getState gives "" then).
    enum class PlayState { idle, playing, paused, stopped };
    PlayState playState = PlayState::idle;
    bool streaming = false;
    FloatVector3d pos;
    float fadeTime = 0;  // seconds; 0: no fades
    float volume = 1;
    float pitch = 1;
    bool directional = false;
    float range = 0;  // world units; 0 or less: everywhere at full gain

    bool decodeErrorLogged = false;  // a stream's decoding error reaches the audio log once

    AudioSource();
    // Closes an open decoder, and with it the file. The OpenAL names go with
    // the device's context.
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Takes the pool slot least wanted if the sound holds none.
    void acquireAlSource();
    void play();
    void pause();
    void stop();
    void rewind();
    float getOffset();  // seconds
    void setOffset(float seconds);
    // "playing", "stopped", "paused", or "" for a sound never started.
    String getState();
    // The step Audio::perFrame runs for every sound: clock, stream refill,
    // range, pitch, loop, fades.
    void perFrame();

    // Streaming: fills one OpenAL buffer from the decoder (1 filled, 0 nothing
    // left, -1 decoding error), the refill step run every frame while playing,
    // and the unqueueing of every queued buffer.
    int doStream(ALuint into);
    bool update();
    void empty();

    // True for a sound without the device.
    bool deviceLess() const { return fakeLength > 0; }
    bool isPlaying() const { return playState == PlayState::playing; }

private:
    bool withinPool() const;
    void setSlotUse(float use);
    // Starts a stream: both buffers filled and queued, the source started by
    // the next step; false when the decoder had nothing.
    bool startStream();
    // A looping stream short enough to end twice in one fill: [passStart,
    // filled) of the area holds the whole stream, which is copied over the
    // rest of the area instead of being decoded again, a seek per few
    // samples; the decoder is moved to where the copy ends. False, with
    // nothing done, for a chained stream, whose frames may change size.
    bool repeatPass(char* area, int passStart, int& filled);
    // Stops the source, refills both buffers from the rewind or seek asked
    // for, and starts it again.
    void restartStream();
    void stopAndDetach();
    float streamOffset();
    // A paused stream resumes where it was heard.
    void seekDecoderToOffset();
    // With fades on, starts the fade-out held in fadeOut (fadeOutPause or
    // fadeOutStop); false when the sound is to stop or pause at once.
    bool beginFadeOut(float& fadeOut);
    // Pauses or stops at once (without a fade, and at the end of a fade-out).
    void pauseNow();
    void stopNow();
    // The end of a stream that played out.
    void finish();
    // A device-less sound's clock, run while it plays.
    void advanceClock(float step);
    // Places the source for this frame (at the sound's position for a
    // directional sound with a range, else at the camera) and claims or gives
    // up its slot by the camera's distance; returns the range gain, 1 at the
    // sound and 0 beyond its range.
    float placeAndRange();
    // Sets up the source for this frame: placement and range, pitch, looping
    // and the gain from the range gain, the volume and the running fade as it
    // stands. play runs it before the source starts, so that no part of a
    // first frame sounds at the gain the source was left with.
    void applyFrameSettings();
    // The gain of this frame: the range gain, the volume and the running fade
    // (the fade's value before this frame's step).
    float frameGain(float rangeGain) const;
    // Moves the running fade on by a frame; the end of a fade-out pauses or
    // stops the sound.
    void stepFades(float step);
};
