#pragma once

// Sound files for tests, made on the spot: RIFF/WAVE bytes put together by
// hand (odd files included) and tones written by the asset tools' sound-file
// writer. Needs nothing of the engine, so test tools can use it too.

#include <cmath>
#include <cstdint>
#include <string>

#include "../../tools/sound_files.hpp"

namespace audiotest {

using soundfile::fmt;
using soundfile::put32;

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
// RIFF header and chunks; the RIFF size counts the form type and the chunks unless given.
inline std::string riff(const std::string& chunks, int64_t riffSize = -1) {
    std::string b = "RIFF";
    put32(b, riffSize < 0 ? uint32_t(chunks.size() + 4) : uint32_t(riffSize));
    return b + "WAVE" + chunks;
}
// A 16-bit mono PCM file of a sine tone.
inline std::string toneWav(double frequency, double seconds, int rate = 44100, double amplitude = 0.5) {
    return soundfile::pcm16Wav(1, rate, long(seconds * rate), [&](long i, int) {
        return float(amplitude * std::sin(2 * M_PI * frequency * double(i) / rate));
    });
}

// An Ogg Vorbis stream of a sine tone on every channel; false when the encoder refuses.
inline bool oggTone(std::string& out, int channels, int rate, double seconds, double frequency = 440,
                    double amplitude = 0.5, int serial = 7) {
    return soundfile::vorbis(
        out, channels, rate, long(seconds * rate),
        [&](long i, int) { return float(amplitude * std::sin(2 * M_PI * frequency * double(i) / rate)); }, 0.4f,
        serial);
}

}  // namespace audiotest
