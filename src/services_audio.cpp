/*
 * Opens the default OpenAL device, makes a context current and accepts version 1.1 alone, and
 * registers the script table. The device and context pointers are not stored: later OpenAL calls
 * work on the current context.
 */
#include "services_audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include "Log.hpp"
#include "script.hpp"

Audio audio;

namespace {

// "major.minor" of an open device.
String alcVersionText(ALCdevice* device) {
    ALCint major = 0, minor = 0;
    alcGetIntegerv(device, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(device, ALC_MINOR_VERSION, 1, &minor);
    return String(std::to_string(major) + "." + std::to_string(minor));
}

}  // namespace

bool Audio::init() {
    LogFile& log = logs()[logAudio];
    log.write("[Audio] init");
    // A machine without sound hardware has no default device: the engine runs silent.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        log.write("device not found!");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The null test comes first because alcMakeContextCurrent accepts null, as a request to have
    // no current context.
    if (context == nullptr || !alcMakeContextCurrent(context)) {
        log.write("bad context!");
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    String version = alcVersionText(device);
    log.write("HARDWAREVERSION:'" + version + "'");
    if (version != "1.1") {
        log.write("Error, openal not version 1.1");
        // The context is detached before it is destroyed, and the device closes last.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alDopplerFactor(100.0f);
    // One check covers both settings above, since OpenAL keeps an error until it is read.
    initialized = alGetError() == AL_NO_ERROR;
    return initialized;
}

bool Audio::scriptInit() {
    script()->add(String("audio"));
    return true;
}

void Audio::perFrame() {}
