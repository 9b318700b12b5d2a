/*
 * Gives the sound code one replaceable table of OpenAL calls and redirects alsa-lib's messages to
 * the audio log. Callers reach OpenAL through al(), whose table starts as a copy of the library's
 * own functions. quietSoundLibraries() has to run before the first device is opened, as the
 * libraries may report while opening it.
 */
#include "AudioDevice.hpp"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Log.hpp"

namespace {

// Filled by position, so the order must match the fields of AlCalls. Swapping two entries of the
// same type, such as alSourcePlay and alSourcePause, would still compile.
const AlCalls openAlCalls = {
    alGetError,
    alGetString,
    alcOpenDevice,
    alcCreateContext,
    alcMakeContextCurrent,
    alcGetCurrentContext,
    alcGetIntegerv,
    alcDestroyContext,
    alcCloseDevice,
    alDistanceModel,
    alDopplerFactor,
    alGenBuffers,
    alGenSources,
    alBufferData,
    alSourcei,
    alSourcef,
    alSource3f,
    alGetSourcei,
    alGetSourcef,
    alSourcePlay,
    alSourcePause,
    alSourceStop,
    alSourceRewind,
    alSourceQueueBuffers,
    alSourceUnqueueBuffers,
    alListenerf,
    alListener3f,
    alListenerfv,
};

// alsa-lib reports from whichever thread meets the problem; only the main
// thread's reports (the device start) reach the log, which is not shared.
std::thread::id quietingThread;

void alsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (std::this_thread::get_id() != quietingThread) return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    // Cuts a message to 511 characters and the terminator.
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    char text[768];
    std::snprintf(text, sizeof text, "ALSA lib %s:%d:(%s) %s", file ? file : "", line, function ? function : "",
                  message);
    logs()[logAudio].write(text);
}

typedef void (*AlsaErrorHandler)(const char*, int, const char*, int, const char*, ...);

}  // namespace

AlCalls& al() {
    // A copy, so replacing entries leaves the table behind openAl() intact for restoring them.
    static AlCalls calls = openAlCalls;
    return calls;
}

const AlCalls& openAl() { return openAlCalls; }

void quietSoundLibraries() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a missing library is not looked for again.
    done = true;
    // The last argument 0 keeps a level the user has already set.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads alsa-lib by this name: loading it first gives both the same handler.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (alsa == nullptr) return;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler == nullptr) return;
    // Must precede setHandler(), because alsaMessage() drops reports from threads other than this
    // one.
    quietingThread = std::this_thread::get_id();
    setHandler(alsaMessage);
}
