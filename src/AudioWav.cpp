#include "AudioWav.hpp"

#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LittleEndian.hpp"
#include "MacOs.hpp"
#include "streamBytes.hpp"

namespace {

bool readBytes(std::FILE* file, unsigned char* into, size_t count) { return std::fread(into, 1, count, file) == count; }

int pcmFormat(int channels, int bits) {
    if (channels == 1) return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// A data chunk's samples: as many whole blocks as the chunk holds, then zero
// bytes up to 31 past its size.
void takeSamples(std::FILE* file, int size, int blockAlign, WavContents& contents) {
    std::free(contents.data);
    contents.data = nullptr;
    contents.size = size;
    if (blockAlign == 0) {
        // No block size to read by: no samples.
        contents.size = 0;
        return;
    }
    contents.data = static_cast<unsigned char*>(std::calloc(size_t(size) + 31, 1));
    if (contents.data == nullptr) return;
    size_t blocks = size_t(size) / size_t(blockAlign);
    std::fread(contents.data, size_t(blockAlign), blocks, file);
}

// The walk; returns why it would find no samples (the caller keeps the words
// only when it found none).
const char* walk(std::FILE* file, bool samples, WavContents& contents) {
    const uint64_t bytes = streamBytesLeft(file);
    if (bytes == UINT64_MAX) return "the file cannot be read";
    if (bytes == 0) return "the file is empty";
    const int64_t size = int64_t(bytes);
    unsigned char header[12];
    if (!readBytes(file, header, sizeof header)) return "it is not a RIFF/WAVE file";
    // The ids are not checked: a file that holds chunks anyway still plays.
    const char* notRiff = std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0
                              ? "it is not a RIFF/WAVE file"
                              : nullptr;
    // The bytes after the form type; an odd RIFF size counts its pad byte.
    int64_t budget = (int64_t(uint32At(header + 4)) - 3) & ~int64_t(1);
    if (budget == 0) return notRiff ? notRiff : "its RIFF size leaves no room for chunks";

    bool takeData = false, sawPcm = false, sawData = false, tookData = false;
    int blockAlign = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!readBytes(file, chunk, sizeof chunk)) break;
        int64_t chunkSize = uint32At(chunk + 4);
        int64_t start = ftello(file);
        if (start < 0) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (!readBytes(file, fmt, sizeof fmt)) break;
            takeData = uint16At(fmt) == 1;
            if (takeData) {
                sawPcm = true;
                contents.format = pcmFormat(uint16At(fmt + 2), uint16At(fmt + 14));
                contents.frequency = int(uint32At(fmt + 4) > INT_MAX ? INT_MAX : uint32At(fmt + 4));
                blockAlign = uint16At(fmt + 12);
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            sawData = true;
            if (takeData) {
                tookData = true;
                // Never more than the file holds, so that size + 31 neither wraps nor outgrows the file;
                // a chunk that the file's end cuts short keeps its whole blocks only, since a cut
                // sample frame could not be uploaded and would refuse the whole sound.
                int64_t taken = chunkSize;
                if (chunkSize > size - start) {
                    taken = size - start;
                    if (blockAlign > 0) taken -= taken % blockAlign;
                }
                if (taken > INT_MAX - 32) taken = INT_MAX - 32;
                if (samples) {
                    takeSamples(file, int(taken), blockAlign, contents);
                } else {
                    contents.size = blockAlign == 0 ? 0 : int(taken);
                }
            }
        } else if (std::memcmp(chunk, "smpl", 4) == 0) {
            unsigned char sampler[60];
            if (readBytes(file, sampler, sizeof sampler)) contents.loop = uint32At(sampler + 28) != 0 ? 1 : 0;
        }
        int64_t padded = (chunkSize + 1) & ~int64_t(1);
        if (fseeko(file, off_t(start + padded), SEEK_SET) != 0) break;
        budget -= 8 + padded;
        if (budget == 0) break;
    }
    if (notRiff) return notRiff;
    if (tookData) return blockAlign == 0 ? "its format chunk gives a block align of 0" : "its data chunk is empty";
    if (sawData) return "it has no PCM format chunk before its data chunk";
    return sawPcm ? "it has no data chunk after its PCM format chunk" : "it has no PCM format chunk";
}

}  // namespace

int frameBytes(int format) {
    switch (format) {
        case AL_FORMAT_MONO8:
            return 1;
        case AL_FORMAT_STEREO16:
            return 4;
        default:
            return 2;
    }
}

void walkWav(std::FILE* file, bool samples, WavContents& contents) {
    const char* why = walk(file, samples, contents);
    contents.noSamples = contents.size > 0 ? nullptr : why;
}

WavContents readWav(const char* path, bool samples) {
    WavContents contents;
    std::FILE* file = path ? openToRead(path) : nullptr;
    if (!file) {
        contents.noSamples = "the file cannot be opened";
        return contents;
    }
    walkWav(file, samples, contents);
    std::fclose(file);
    return contents;
}

float wavSeconds(const WavContents& contents) {
    if (contents.frequency == 0) return 0;
    return float(contents.size / frameBytes(contents.format)) / float(contents.frequency);
}

void alutLoadWAVFile(const ALbyte* path, int* format, void** data, int* size, int* frequency, char* loop) {
    WavContents contents = readWav(reinterpret_cast<const char*>(path), true);
    *format = contents.format;
    *data = contents.data;
    *size = contents.size;
    *frequency = contents.frequency;
    *loop = contents.loop;
}

float wavLen(const ALbyte* path) { return wavSeconds(readWav(reinterpret_cast<const char*>(path), false)); }
