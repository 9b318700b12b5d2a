#pragma once

// The OpenAL calls of the sound code, gathered in one table so that tests can
// replace them (a recording device, a device reporting another version), and
// the quieting of the sound libraries' own output.

#include <AL/al.h>
#include <AL/alc.h>

struct AlCalls {
    ALenum (*getError)();
    const ALchar* (*getString)(ALenum);

    ALCdevice* (*openDevice)(const ALCchar*);
    ALCcontext* (*createContext)(ALCdevice*, const ALCint*);
    ALCboolean (*makeContextCurrent)(ALCcontext*);
    ALCcontext* (*getCurrentContext)();
    void (*getIntegerv)(ALCdevice*, ALCenum, ALCsizei, ALCint*);
    void (*destroyContext)(ALCcontext*);
    ALCboolean (*closeDevice)(ALCdevice*);

    void (*distanceModel)(ALenum);
    void (*dopplerFactor)(ALfloat);

    void (*genBuffers)(ALsizei, ALuint*);
    void (*genSources)(ALsizei, ALuint*);
    void (*bufferData)(ALuint, ALenum, const ALvoid*, ALsizei, ALsizei);
    void (*sourcei)(ALuint, ALenum, ALint);
    void (*sourcef)(ALuint, ALenum, ALfloat);
    void (*source3f)(ALuint, ALenum, ALfloat, ALfloat, ALfloat);
    void (*getSourcei)(ALuint, ALenum, ALint*);
    void (*getSourcef)(ALuint, ALenum, ALfloat*);
    void (*sourcePlay)(ALuint);
    void (*sourcePause)(ALuint);
    void (*sourceStop)(ALuint);
    void (*sourceRewind)(ALuint);
    void (*sourceQueueBuffers)(ALuint, ALsizei, const ALuint*);
    void (*sourceUnqueueBuffers)(ALuint, ALsizei, ALuint*);

    void (*listenerf)(ALenum, ALfloat);
    void (*listener3f)(ALenum, ALfloat, ALfloat, ALfloat);
    void (*listenerfv)(ALenum, const ALfloat*);
};

// The calls in use: OpenAL's own until a test puts others in.
AlCalls& al();
// OpenAL's own calls.
const AlCalls& openAl();

// Keeps OpenAL Soft and alsa-lib from writing to standard error: OpenAL Soft
// logs nothing unless ALSOFT_LOGLEVEL asks for it, and alsa-lib's messages go
// to the audio log. Runs before the first device is opened; once is enough.
void quietSoundLibraries();
