// Synthesises the sample game's sounds into a folder:
//   make_game_sounds <folder>
// hum.wav    mono, a four-second loop of a soft chord (the singing orb: positioned, with range)
// chime.wav  mono, a struck bell that dies away in two and a half seconds
// music.ogg  stereo Ogg Vorbis, a 24-second loop of slow chords and a plucked
//            arpeggio (streamed)
// Every frequency of a loop makes whole cycles over the loop's length, so the
// loops join without a click.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "sound_files.hpp"

namespace {

const double twoPi = 2 * M_PI;

double midiHz(int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); }

// The nearest frequency that makes whole cycles in a loop of that length.
double wholeCycles(double hz, double loopSeconds) { return std::round(hz * loopSeconds) / loopSeconds; }

float hum(long frame, int rate) {
    const double t = double(frame) / rate;
    // 110, 110.25, 165, 220 and 277.5 Hz: whole cycles in four seconds; the
    // second voice beats against the first once a second.
    const double body = 0.30 * std::sin(twoPi * 110 * t) + 0.18 * std::sin(twoPi * 110.25 * t) +
                        0.16 * std::sin(twoPi * 165 * t) + 0.12 * std::sin(twoPi * 220 * t) +
                        0.08 * std::sin(twoPi * 277.5 * t);
    const double tremolo = 0.8 + 0.2 * std::sin(twoPi * 0.5 * t);
    const double shimmer = 0.05 * (0.5 - 0.5 * std::cos(twoPi * 0.25 * t)) * std::sin(twoPi * 880 * t);
    return float(body * tremolo + shimmer);
}

float chime(long frame, int rate) {
    const double t = double(frame) / rate;
    // A bell's inharmonic partials, the higher ones dying sooner.
    const double ratio[] = {1, 2, 2.76, 5.4, 8.93};
    const double level[] = {0.5, 0.2, 0.25, 0.12, 0.06};
    const double decay[] = {1.6, 2.5, 3, 5, 8};
    double v = 0;
    for (int k = 0; k < 5; ++k) v += level[k] * std::exp(-decay[k] * t) * std::sin(twoPi * 880 * ratio[k] * t);
    const double attack = t < 0.003 ? t / 0.003 : 1;
    return float(0.7 * attack * v);
}

// The music: four chords of six seconds each, fading into one another, and
// a plucked note every half second.
const double musicLoop = 24;
const double chordLength = 6;
const double overlap = 1.5;
const int chords[4][5] = {
    {45, 52, 55, 59, 60},  // A minor ninth
    {41, 48, 52, 57, 64},  // F major seventh
    {48, 55, 59, 64, 67},  // C major seventh
    {43, 50, 59, 62, 64},  // G sixth
};
const int pluckOrder[8] = {1, 3, 4, 2, 3, 4, 1, 2};

// How far a chord sounds at t: rises over the overlap before its start,
// holds, and falls over the overlap after its end, round the loop.
double chordLevel(int chord, double t) {
    double d = std::fmod(t - chord * chordLength + musicLoop / 2, musicLoop);
    if (d < 0) d += musicLoop;
    d -= musicLoop / 2;
    if (d < -overlap || d > chordLength + overlap) return 0;
    if (d < overlap) return 0.5 - 0.5 * std::cos(M_PI * (d + overlap) / (2 * overlap));
    if (d > chordLength - overlap) return 0.5 + 0.5 * std::cos(M_PI * (d - chordLength + overlap) / (2 * overlap));
    return 1;
}

float music(long frame, int channel, int rate) {
    const double t = std::fmod(double(frame) / rate, musicLoop);
    double v = 0;
    for (int c = 0; c < 4; ++c) {
        const double level = chordLevel(c, t);
        if (level == 0) continue;
        for (int note : chords[c]) {
            // Two voices a little apart, one to each side.
            const double hz = midiHz(note);
            const double near = wholeCycles(hz, musicLoop), far = wholeCycles(hz * 1.003, musicLoop);
            const double left = channel == 0 ? 0.065 : 0.035, right = channel == 0 ? 0.035 : 0.065;
            v += level * (left * std::sin(twoPi * near * t) + right * std::sin(twoPi * far * t));
        }
    }
    // Plucks: a note of the chord an octave up every half second, panned to
    // alternate sides; a pluck near the end of the loop rings on into its start.
    const int plucks = int(musicLoop / 0.5);
    for (int n = 0; n < plucks; ++n) {
        double age = t - n * 0.5;
        if (age < 0) age += musicLoop;
        if (age > 3) continue;
        const int note = chords[int(n * 0.5 / chordLength)][pluckOrder[n % 8]] + 12;
        const double hz = midiHz(note);
        const double pan = n % 2 == 0 ? (channel == 0 ? 0.7 : 0.3) : (channel == 0 ? 0.3 : 0.7);
        const double attack = age < 0.005 ? age / 0.005 : 1;
        v += 0.16 * pan * attack * std::exp(-age * 2.2) *
             (std::sin(twoPi * hz * age) + 0.25 * std::sin(twoPi * 2 * hz * age));
    }
    return float(v);
}

bool write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) std::fprintf(stderr, "could not write %s\n", path.c_str());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_game_sounds <folder>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const int voiceRate = 22050, musicRate = 44100;
    std::string ogg;
    if (!soundfile::vorbis(ogg, 2, musicRate, long(musicLoop * musicRate),
                           [&](long i, int c) { return music(i, c, musicRate); })) {
        std::fprintf(stderr, "the Vorbis encoder refused the music\n");
        return 1;
    }
    const bool written =
        write(folder + "hum.wav",
              soundfile::pcm16Wav(1, voiceRate, 4L * voiceRate, [&](long i, int) { return hum(i, voiceRate); })) &&
        write(folder + "chime.wav", soundfile::pcm16Wav(1, voiceRate, long(2.5 * voiceRate),
                                                        [&](long i, int) { return chime(i, voiceRate); })) &&
        write(folder + "music.ogg", ogg);
    return written ? 0 : 1;
}
