// The sound manager's per-frame step for 256 playing sounds on a loopback
// device beside the same OpenAL calls made directly, one stream fill beside a
// plain ov_read loop over the same stream, and a fill of a looping stream of a
// few samples beside that fill; the ratios are printed at the end.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/unit/audio_fixtures.hpp"
#include "Audio.hpp"
#include "AudioSource.hpp"
#include "camera.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "ratio.hpp"

namespace {

const int soundCount = 256;

// A loopback context made current once for the whole run.
bool openDevice() {
    static bool open = [] {
        auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
        ALCint attributes[] = {
            ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, 44100, 0};
        ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
        if (!context || !alcMakeContextCurrent(context)) return false;
        static ALCdevice* opened = device;
        std::atexit([] {
            ALCcontext* current = alcGetCurrentContext();
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(current);
            alcCloseDevice(opened);
        });
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        hardware.audio = true;
        audio.initialized = false;  // the sounds' steps only, not the listener
        return true;
    }();
    return open;
}

Path absolute(const std::string& text) {
    Path path;
    path.setAbsolute(text);
    return path;
}

std::string scratchFile(const std::string& suffix, const std::string& bytes) {
    std::string name = "/tmp/orrery-bench-XXXXXX" + suffix;
    int fd = mkstemps(&name[0], int(suffix.size()));
    if (fd < 0) return std::string();
    close(fd);
    std::FILE* file = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return name;
}

// 256 WAV sounds, each in its own slot, playing with a range and a volume.
bool loadSounds() {
    static bool loaded = [] {
        if (!openDevice()) return false;
        std::string path = scratchFile(".wav", audiotest::toneWav(440, 0.5));
        for (int i = 0; i < soundCount; ++i) {
            int id = audio.load(absolute(path));
            if (id < 0) return false;
            AudioSource* sound = audio.sources[id];
            sound->range = 1000;
            sound->volume = 0.5f;
            sound->pos = FloatVector3d(float(i), 0, 0);
            sound->play();
        }
        std::remove(path.c_str());
        return true;
    }();
    return loaded;
}

void BM_SoundSteps(benchmark::State& state) {
    if (!loadSounds()) state.SkipWithError("no loopback device");
    for (auto _ : state) audio.perFrame();
}

// What the step sets for each sound, as direct calls.
void BM_BareCalls(benchmark::State& state) {
    if (!loadSounds()) state.SkipWithError("no loopback device");
    for (auto _ : state) {
        for (int i = 0; i < soundCount; ++i) {
            ALuint source = audio.slotSources[i];
            float gain = 0.5f * (1 - float(i) / 1000);
            alSource3f(source, AL_VELOCITY, 0, 0, 0);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSourcef(source, AL_PITCH, 1);
            alSourcei(source, AL_LOOPING, AL_TRUE);
            alSourcef(source, AL_GAIN, gain);
        }
    }
}

// A looping stream, so that fills never run out.
AudioSource* streamSound() {
    static AudioSource* sound = []() -> AudioSource* {
        if (!openDevice()) return nullptr;
        std::string bytes;
        if (!audiotest::oggTone(bytes, 2, 44100, 5.0)) return nullptr;
        static std::string path = scratchFile(".ogg", bytes);
        int id = audio.load(absolute(path));
        if (id < 0) return nullptr;
        audio.sources[id]->loop = true;
        return audio.sources[id];
    }();
    return sound;
}

void BM_StreamFill(benchmark::State& state) {
    AudioSource* sound = streamSound();
    if (!sound) state.SkipWithError("no stream");
    for (auto _ : state) benchmark::DoNotOptimize(sound->doStream(sound->streamBuffers[0]));
}

// A looping stream of seven samples: a fill closes the loop thousands of times.
void BM_StreamFillFewSamples(benchmark::State& state) {
    static AudioSource* sound = []() -> AudioSource* {
        std::string bytes;
        if (!openDevice() || !soundfile::vorbis(bytes, 1, 44100, 7, [](long i, int) { return float(i + 1) / 10; }))
            return nullptr;
        static std::string path = scratchFile(".ogg", bytes);
        int id = audio.load(absolute(path));
        if (id < 0) return nullptr;
        audio.sources[id]->loop = true;
        return audio.sources[id];
    }();
    if (!sound) state.SkipWithError("no stream");
    for (auto _ : state) benchmark::DoNotOptimize(sound->doStream(sound->streamBuffers[0]));
}

void BM_PlainOvRead(benchmark::State& state) {
    AudioSource* sound = streamSound();
    if (!sound) state.SkipWithError("no stream");
    std::FILE* file = std::fopen(sound->path.getAbsolute().c_str(), "rb");
    OggVorbis_File decoder;
    if (!file || ov_open(file, &decoder, nullptr, 0) < 0) {
        state.SkipWithError("no decoder");
        return;
    }
    static char area[131072];
    for (auto _ : state) {
        int filled = 0, section = 0;
        while (filled < int(sizeof area)) {
            long got = ov_read(&decoder, area + filled, int(sizeof area) - filled, 0, 2, 1, &section);
            if (got > 0)
                filled += int(got);
            else
                ov_raw_seek(&decoder, 0);
        }
        benchmark::DoNotOptimize(area[0]);
    }
    ov_clear(&decoder);
}

BENCHMARK(BM_SoundSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOvRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreamFillFewSamples)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    // The sounds' level, which goes before the run's statics (the logs it writes to as it goes).
    Level scene;
    level = &scene;
    RatioReporter reporter;
    const bool ran = runBenchmarks(argc, argv, reporter);
    level = nullptr;
    if (!ran) return 1;
    double ours = 0, bare = 0;
    if (reporter.times("BM_SoundSteps", "BM_BareCalls", ours, bare))
        std::printf("256 playing sounds: per-frame step %.1f us, bare calls %.1f us, the step takes %.2fx\n",
                    ours * 1e6, bare * 1e6, ours / bare);
    if (reporter.times("BM_StreamFill", "BM_PlainOvRead", ours, bare))
        std::printf("one stream fill %.1f us, plain ov_read loop %.1f us, the fill takes %.2fx\n", ours * 1e6,
                    bare * 1e6, ours / bare);
    if (reporter.times("BM_StreamFillFewSamples", "BM_StreamFill", ours, bare))
        std::printf("one fill of a looping seven-sample stream %.1f us, of a five-second stream %.1f us, %.2fx\n",
                    ours * 1e6, bare * 1e6, ours / bare);
    return 0;
}
