// Streamed Ogg Vorbis playback: two OpenAL buffers take turns in the source's
// queue, each refilled from the decoder once the source has played it.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Audio.hpp"
#include "AudioDevice.hpp"
#include "AudioOgg.hpp"
#include "AudioSource.hpp"
#include "AudioWav.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"

namespace {

const int fillBytes = 131072;

}  // namespace

int AudioSource::doStream(ALuint into) {
    if (rewindRequest) {
        ov_raw_seek(&vorbisFile, 0);
        rewindRequest = false;
        decoderTime = 0;
    }
    if (seekRequest >= 0) {
        ov_time_seek(&vorbisFile, seekRequest);
        decoderTime = seekRequest;
        seekRequest = -1;
    }
    char area[fillBytes];
    int filled = 0;
    bool fromStart = false;  // a loop restart that has given nothing yet
    int passStart = -1;      // where the stream began again at the last loop restart
    while (filled < fillBytes) {
        long got = readFrames(&vorbisFile, area + filled, fillBytes - filled);
        if (got > 0) {
            filled += int(got);
            fromStart = false;
        } else if (got < 0) {
            // Stale samples are not queued: the stream ends here.
            if (!decodeErrorLogged)
                logs()[logAudio].write("[AudioObject] decoding error in file:" + path.getRelative());
            decodeErrorLogged = true;
            return -1;
        } else if (loop && !fromStart) {
            if (passStart >= 0 && repeatPass(area, passStart, filled)) break;
            // The loop is closed inside the buffer, so there is no gap at the loop point.
            if (ov_raw_seek(&vorbisFile, 0) != 0) break;
            fromStart = true;
            passStart = filled;
        } else {
            break;
        }
    }
    frontStartTime = backStartTime;
    backStartTime = decoderTime;
    decoderTime = float(ov_time_tell(&vorbisFile));
    if (filled == 0) return 0;
    al().bufferData(into, format, area, filled, ALsizei(vorbisInfo ? vorbisInfo->rate : 44100));
    return 1;
}

bool AudioSource::repeatPass(char* area, int passStart, int& filled) {
    // Sample frames of one size throughout: a single stream.
    if (ov_streams(&vorbisFile) != 1) return false;
    const int bytes = frameBytes(format);
    const int pass = filled - passStart;
    if (pass <= 0 || pass % bytes != 0) return false;
    int last = pass;
    while (filled < fillBytes) {
        last = std::min(pass, fillBytes - filled);
        std::memcpy(area + filled, area + passStart, size_t(last));
        filled += last;
    }
    // The decoder goes on where the last copy ends.
    ov_pcm_seek(&vorbisFile, last == pass ? 0 : last / bytes);
    return true;
}

bool AudioSource::startStream() {
    // Stopped or paused in this frame, the source still holds its buffers, which cannot be filled again
    // while they are queued.
    stopAndDetach();
    lastOffset = -1;
    // Times count from where the decoder stands: a resumed stream goes on from its pause.
    frontStartTime = backStartTime = decoderTime = float(ov_time_tell(&vorbisFile));
    if (doStream(streamBuffers[0]) != 1) return false;
    if (doStream(streamBuffers[1]) == 1) {
        al().sourceQueueBuffers(alSource, 2, streamBuffers);
    } else {
        singleBuffer = true;
        al().sourceQueueBuffers(alSource, 1, streamBuffers);
        streamEnded = true;
    }
    playRequest = true;
    return true;
}

void AudioSource::stopAndDetach() {
    al().sourceStop(alSource);
    al().sourcei(alSource, AL_BUFFER, 0);
}

void AudioSource::restartStream() {
    stopAndDetach();
    frontStartTime = backStartTime = decoderTime = 0;
    doStream(streamBuffers[0]);
    doStream(streamBuffers[1]);
    al().sourceQueueBuffers(alSource, 2, streamBuffers);
    al().sourcePlay(alSource);
}

void AudioSource::finish() {
    singleBuffer = false;
    playState = PlayState::stopped;
    finished = true;
    stopAndDetach();
}

bool AudioSource::update() {
    // The decoder loops a stream, never OpenAL.
    ALint value = 0;
    al().getSourcei(alSource, AL_LOOPING, &value);
    al().sourcei(alSource, AL_LOOPING, AL_FALSE);

    ALint queued = 0, state = 0;
    al().getSourcei(alSource, AL_BUFFERS_QUEUED, &queued);
    al().getSourcei(alSource, AL_SOURCE_STATE, &state);
    if (isPlaying() && !streamEnded && (state == AL_STOPPED || state == AL_PAUSED)) {
        // The queue ran dry before a refill: go on from where it stopped.
        al().sourcePlay(alSource);
        al().sourcef(alSource, AL_SEC_OFFSET, lastAlOffset);
        restartPending = true;
    } else {
        al().getSourcef(alSource, AL_SEC_OFFSET, &lastAlOffset);
    }
    if (rewindRequest && state == AL_INITIAL && !streamEnded) al().sourcePlay(alSource);
    if (rewindRequest && state == AL_PLAYING) restartStream();
    if (seekRequest >= 0 && state == AL_PLAYING) restartStream();

    ALint processed = 0;
    al().getSourcei(alSource, AL_BUFFERS_PROCESSED, &processed);
    if (singleBuffer && state == AL_INITIAL) al().sourcePlay(alSource);
    if (singleBuffer && state == AL_STOPPED) finish();
    if (queued == 1 && streamEnded && state == AL_STOPPED) finish();

    bool filled = true;
    for (ALint i = 0; i < processed; ++i) {
        ALuint played = 0;
        al().sourceUnqueueBuffers(alSource, 1, &played);
        filled = doStream(played) == 1;
        if (filled) {
            al().sourceQueueBuffers(alSource, 1, &played);
        } else {
            // The last buffer plays out alone; then the sound ends.
            streamEnded = true;
            setSlotUse(0);
        }
    }
    return filled;
}

float AudioSource::streamOffset() {
    if (playState != PlayState::playing && playState != PlayState::paused) return 0;
    float seconds = 0;
    al().getError();
    al().getSourcef(alSource, AL_SEC_OFFSET, &seconds);
    if (al().getError() != AL_NO_ERROR) seconds = 0;
    if (lastAlOffset > seconds && restartPending) {
        // Just restarted after running dry: hold the offset seen before, once.
        if (heldOffset != -1 && heldOffset > seconds) {
            restartPending = false;
            heldOffset = seconds;
        } else {
            seconds = lastAlOffset;
            heldOffset = lastAlOffset;
        }
    } else {
        lastAlOffset = seconds;
        restartPending = false;
        heldOffset = -1;
    }
    float total = seconds + frontStartTime;
    // A looping stream's buffers run on across its end: the offset goes back to the start at each loop.
    bool wrapped = false;
    if (loop && length > 0) {
        total = std::fmod(total, length);
        wrapped = lastOffset != -1 && lastOffset - total > length / 2;
    }
    // Otherwise the offset of a playing stream never goes backwards.
    if (lastOffset != -1 && lastOffset > total && isPlaying() && !wrapped) total = lastOffset;
    lastOffset = total;
    return total;
}

void AudioSource::seekDecoderToOffset() { ov_time_seek(&vorbisFile, getOffset()); }

void AudioSource::empty() {
    al().getError();
    ALint queued = 0;
    al().getSourcei(alSource, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        al().sourceUnqueueBuffers(alSource, 1, &buffer);
        ALenum error = al().getError();
        if (error != AL_NO_ERROR)
            console()->write("audio error (" + path.getRelative() + "): '" + String(al().getString(error)) + "'");
    }
}
