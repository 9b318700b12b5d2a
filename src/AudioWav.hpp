#pragma once

// The engine's own RIFF/WAVE reader: one walk over the file's chunks serves
// the samples of a sound that plays through the device and the length of one
// that only keeps time. Nothing here writes a message: a file that cannot be
// read yields the defaults, and the loader is told why in words.

#include <AL/al.h>

#include <cstdio>

// What the walk found, with the defaults of a file that holds nothing usable.
struct WavContents {
    int format = AL_FORMAT_MONO16;
    unsigned char* data = nullptr;  // size + 31 bytes from malloc, the last 31 zero; the caller frees it
    int size = 0;                   // sample bytes of the last data chunk taken
    int frequency = 22050;
    char loop = 0;  // the sampler chunk names loops
    // Why the walk found no samples (such as "the file is empty"), for the
    // loader's console line; null when it found some.
    const char* noSamples = nullptr;
};

// Walks an open file from its start. With samples false no sample memory is
// taken; size is still found. Sizes in the file never reach past its end.
void walkWav(std::FILE* file, bool samples, WavContents& contents);

// Walks the WAV file at path (samples as for walkWav); a null path or a file
// that cannot be opened gives the defaults.
WavContents readWav(const char* path, bool samples);

// The length in seconds of what a walk found, as the device would play it:
// sample frames over the rate; 0 for a rate of 0.
float wavSeconds(const WavContents& contents);

// The samples, format and rate of a WAV file; a null path or a file that
// cannot be opened leaves the defaults.
void alutLoadWAVFile(const ALbyte* path, int* format, void** data, int* size, int* frequency, char* loop);

// The length in seconds of a WAV file's sound, as the device would play it:
// sample frames over the rate; 0 for a file that cannot be opened or a rate of 0.
float wavLen(const ALbyte* path);

// Bytes per sample frame of an OpenAL format.
int frameBytes(int format);
