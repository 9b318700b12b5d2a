#pragma once

// Shared set-up of the sound tests: a manager emptied for each test, a
// loopback device that mixes only when asked (so playback is deterministic),
// the manager's frames at a fixed rate, and a recording stand-in for the
// device start and the listener.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Audio.hpp"
#include "AudioDevice.hpp"
#include "AudioSource.hpp"
#include "audio_fixtures.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "script_test_support.hpp"
#include "timeingMac.hpp"

namespace audiotest {

// ---- the manager -------------------------------------------------------------------

// Forgets every sound and slot (the sounds' memory goes with them; their OpenAL
// names die with the test's context).
inline void emptyManager() {
    for (AudioSource* sound : audio.sources) delete sound;
    audio.sources.clear();
    audio.slotSources.clear();
    audio.slotUse.clear();
    audio.slotOwner.clear();
    audio.masterVolume = 1;
    audio.initialized = false;
    hardware.audio = false;
}

// A loopback device with its context current, 44100 Hz mono 16-bit; sound is
// mixed only by render(). The manager is emptied and marked started on it.
class LoopbackDevice {
public:
    explicit LoopbackDevice(int rate = 44100) : rate_(rate) {
        emptyManager();
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        device_ = open ? open(nullptr) : nullptr;
        ALCint attributes[] = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, rate, 0};
        context_ = device_ ? alcCreateContext(device_, attributes) : nullptr;
        alcMakeContextCurrent(context_);
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        alGetError();
        hardware.audio = context_ != nullptr;
        audio.initialized = context_ != nullptr;
    }
    ~LoopbackDevice() {
        emptyManager();
        alcMakeContextCurrent(nullptr);
        if (context_) alcDestroyContext(context_);
        if (device_) alcCloseDevice(device_);
    }
    LoopbackDevice(const LoopbackDevice&) = delete;
    LoopbackDevice& operator=(const LoopbackDevice&) = delete;

    bool ready() const { return context_ != nullptr && render_ != nullptr; }
    int rate() const { return rate_; }
    // Mixes the next frames and returns them.
    std::vector<int16_t> render(int frames) {
        std::vector<int16_t> samples(size_t(frames), 0);
        render_(device_, samples.data(), frames);
        return samples;
    }

private:
    int rate_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
};

// Frames at exactly 60 per second, and a current level whose camera sits at the origin.
class Frames {
public:
    Frames() : savedScale_(engineTime.timeScale), savedLevel_(level) {
        engineTime.timeScale = 1;
        level = &scene_;
    }
    ~Frames() {
        engineTime.timeScale = savedScale_;
        level = savedLevel_;
    }
    void run(int count) {
        for (int i = 0; i < count; ++i) audio.perFrame();
    }
    // Frames at the given rate from now on.
    void setRate(float fps) { engineTime.timeScale = 60 / fps; }

private:
    float savedScale_;
    Level* savedLevel_;
    Level scene_;
};

// Encodes an Ogg Vorbis file of a sine tone on every channel; false when the encoder refuses.
inline bool writeOggTone(const std::string& path, int channels, int rate, double seconds, double frequency = 440) {
    std::string bytes;
    if (!oggTone(bytes, channels, rate, seconds, frequency)) return false;
    scripttest::writeFile(path, bytes);
    return true;
}

// ---- a stand-in device ------------------------------------------------------------------

// What the stand-in answers and what it saw. Devices are named; the default
// device is "default".
struct FakeDevice {
    std::map<std::string, std::pair<int, int>> versions;  // devices that open, with their versions
    ALenum errorOnceCurrent = AL_NO_ERROR;                // reported by the first error read with a context
    std::vector<std::string> opened;                      // names asked for, in order
    ALCcontext* current = nullptr;
    int listenerCalls = 0;
    float orientation[6] = {0, 0, 0, 0, 0, 0};

    static FakeDevice& get() {
        static FakeDevice fake;
        return fake;
    }
};

// Puts the stand-in's device start and listener in place of OpenAL's; the
// rest stays OpenAL's own. The destructor puts OpenAL back.
class FakeDeviceScope {
public:
    FakeDeviceScope() {
        emptyManager();
        FakeDevice::get() = FakeDevice();
        AlCalls& calls = al();
        calls.openDevice = [](const ALCchar* name) -> ALCdevice* {
            FakeDevice& f = FakeDevice::get();
            std::string key = name ? name : "default";
            f.opened.push_back(key);
            auto found = f.versions.find(key);
            return found == f.versions.end() ? nullptr : reinterpret_cast<ALCdevice*>(&found->second);
        };
        calls.createContext = [](ALCdevice* device, const ALCint*) -> ALCcontext* {
            return reinterpret_cast<ALCcontext*>(device);
        };
        calls.makeContextCurrent = [](ALCcontext* context) -> ALCboolean {
            FakeDevice::get().current = context;
            return ALC_TRUE;
        };
        calls.getCurrentContext = []() -> ALCcontext* { return FakeDevice::get().current; };
        calls.getIntegerv = [](ALCdevice* device, ALCenum what, ALCsizei, ALCint* into) {
            auto* version = reinterpret_cast<std::pair<int, int>*>(device);
            *into = what == ALC_MAJOR_VERSION ? version->first : version->second;
        };
        calls.destroyContext = [](ALCcontext* context) {
            if (FakeDevice::get().current == context) FakeDevice::get().current = nullptr;
        };
        calls.closeDevice = [](ALCdevice*) -> ALCboolean { return ALC_TRUE; };
        calls.getError = []() -> ALenum {
            FakeDevice& f = FakeDevice::get();
            if (f.current == nullptr) return AL_INVALID_OPERATION;
            ALenum e = f.errorOnceCurrent;
            f.errorOnceCurrent = AL_NO_ERROR;
            return e;
        };
        calls.distanceModel = [](ALenum) {};
        calls.dopplerFactor = [](ALfloat) {};
        calls.listenerf = [](ALenum, ALfloat) { FakeDevice::get().listenerCalls++; };
        calls.listener3f = [](ALenum, ALfloat, ALfloat, ALfloat) { FakeDevice::get().listenerCalls++; };
        calls.listenerfv = [](ALenum what, const ALfloat* values) {
            FakeDevice& f = FakeDevice::get();
            f.listenerCalls++;
            if (what == AL_ORIENTATION)
                for (int i = 0; i < 6; ++i) f.orientation[i] = values[i];
        };
    }
    ~FakeDeviceScope() {
        audio.device = nullptr;
        audio.context = nullptr;
        al() = openAl();
        emptyManager();
    }
    FakeDeviceScope(const FakeDeviceScope&) = delete;
    FakeDeviceScope& operator=(const FakeDeviceScope&) = delete;

    FakeDevice& device() { return FakeDevice::get(); }
};

}  // namespace audiotest
