#pragma once

// Shared set-up of the sound tests: a manager emptied for each test, a
// loopback device that mixes only when asked (so playback is deterministic),
// WAV bytes made by hand, Ogg Vorbis files encoded on the spot, and a
// recording stand-in for the device start and the listener.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Audio.hpp"
#include "AudioDevice.hpp"
#include "AudioSource.hpp"
#include "hardware.hpp"
#include "script_test_support.hpp"

namespace audiotest {

// ---- the manager -------------------------------------------------------------------

// Forgets every sound and slot (the sounds' memory goes with them; their OpenAL
// names die with the test's context).
inline void emptyManager() {
    for (AudioSource* sound : audio.sources) {
        if (sound->file != nullptr) ov_clear(&sound->vorbisFile);
        delete sound;
    }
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

// ---- files ---------------------------------------------------------------------------

inline void put16(std::string& b, unsigned v) {
    b += char(v & 0xff);
    b += char((v >> 8) & 0xff);
}
inline void put32(std::string& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
inline std::string chunk(const char* id, const std::string& content, uint32_t size) {
    std::string b(id, 4);
    put32(b, size);
    b += content;
    return b;
}
inline std::string chunk(const char* id, const std::string& content) {
    std::string b = chunk(id, content, uint32_t(content.size()));
    if (content.size() % 2) b += '\0';
    return b;
}
// A "fmt " chunk's content.
inline std::string fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned blockAlign, unsigned bits) {
    std::string b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * blockAlign);
    put16(b, blockAlign);
    put16(b, bits);
    return b;
}
// RIFF header and chunks; the RIFF size counts the form type and the chunks unless given.
inline std::string riff(const std::string& chunks, int64_t riffSize = -1) {
    std::string b = "RIFF";
    put32(b, riffSize < 0 ? uint32_t(chunks.size() + 4) : uint32_t(riffSize));
    return b + "WAVE" + chunks;
}
// A 16-bit mono PCM file of a sine tone.
inline std::string toneWav(double frequency, double seconds, int rate = 44100, double amplitude = 0.5) {
    std::string samples;
    int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i)
        put16(samples, unsigned(int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / rate)))));
    return riff(chunk("fmt ", fmt(1, 1, uint32_t(rate), 2, 16)) + chunk("data", samples));
}

// Encodes an Ogg Vorbis file of a sine tone on every channel; false when the encoder refuses.
inline bool writeOggTone(const std::string& path, int channels, int rate, double seconds, double frequency = 440,
                         double amplitude = 0.5) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string out;
    ogg_page page;
    ogg_packet packet;
    auto flushPages = [&](bool all) {
        while (all ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
            out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
            out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
        }
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    flushPages(true);

    long frames = long(seconds * rate), done = 0;
    while (true) {
        long count = frames - done < 1024 ? frames - done : 1024;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i) {
                float value = float(amplitude * std::sin(2 * M_PI * frequency * double(done + i) / rate));
                for (int c = 0; c < channels; ++c) buffer[c][i] = value;
            }
            done += count;
        }
        vorbis_analysis_wrote(&dsp, int(count));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flushPages(false);
            }
        }
        if (count == 0) break;
    }
    flushPages(true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    scripttest::writeFile(path, out);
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
    double view[16] = {};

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
        calls.cameraView = [](Camera*, double* m) {
            for (int i = 0; i < 16; ++i) m[i] = FakeDevice::get().view[i];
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
