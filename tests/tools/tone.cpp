// Writes a sine tone as a sound file for the engine runs:
//   orrery_test_tone <file.wav|file.ogg> <frequency> <seconds> [channels] [rate]
// WAV files are 16-bit PCM; Ogg Vorbis files are encoded with libvorbisenc.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "audio_fixtures.hpp"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <file.wav|file.ogg> <frequency> <seconds> [channels] [rate]\n", argv[0]);
        return 2;
    }
    std::string path = argv[1];
    double frequency = std::atof(argv[2]), seconds = std::atof(argv[3]);
    int channels = argc > 4 ? std::atoi(argv[4]) : 1;
    int rate = argc > 5 ? std::atoi(argv[5]) : 44100;
    std::string bytes;
    bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    if (ogg) {
        if (!audiotest::oggTone(bytes, channels, rate, seconds, frequency)) return 1;
    } else {
        bytes = audiotest::toneWav(frequency, seconds, rate);
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return out ? 0 : 1;
}
