// The WAV reader: the chunk walk that serves both the samples and the length.
#include <gtest/gtest.h>

#include "AudioWav.hpp"
#include "audio_test_support.hpp"

using namespace audiotest;
using scripttest::resources;
using scripttest::writeFile;

namespace {

// Collects what alutLoadWAVFile hands back through its out parameters, so that a case can be
// compared after the loader's buffer is freed.
struct Loaded {
    int format = 0, size = 0, frequency = 0;
    char loop = 0;
    std::string bytes;  // size + 31 bytes, or empty without data
};

// Writes the bytes to a real file, since the loader takes a path, and copies the result into a
// value the caller can keep. The path is the one lengthOf uses too, so the two must not run at the
// same time.
Loaded load(const std::string& fileBytes) {
    std::string path = resources() + "audio_wav_test.wav";
    writeFile(path, fileBytes);
    Loaded loaded;
    void* data = nullptr;
    alutLoadWAVFile(reinterpret_cast<const ALbyte*>(path.c_str()), &loaded.format, &data, &loaded.size,
                    &loaded.frequency, &loaded.loop);
    // The copy reads 31 bytes beyond the reported size, so the loader's buffer has to be at least
    // size + 31 bytes long. It must come before the free below, which accepts the null pointer of
    // a load without data.
    if (data) loaded.bytes.assign(static_cast<char*>(data), size_t(loaded.size) + 31);
    std::free(data);
    return loaded;
}

float lengthOf(const std::string& fileBytes) {
    std::string path = resources() + "audio_wav_test.wav";
    writeFile(path, fileBytes);
    return wavLen(reinterpret_cast<const ALbyte*>(path.c_str()));
}

// The arguments are format tag, channels, sample rate, block align and bits per sample: PCM, mono,
// 11025 Hz, 2 bytes per frame, 16 bits.
const std::string pcm16 = fmt(1, 1, 11025, 2, 16);
// Six bytes make three whole frames for pcm16, but one frame and two bytes over when the block
// align is 4.
const std::string samples = "abcdef";

}  // namespace

TEST(WavReader, ChunkWalk) {
    struct Case {
        const char* what;
        std::string file;
        int format;
        int frequency;
        // Its length is also the size the loader must report, so an empty string stands for size
        // 0.
        std::string data;  // the sample bytes; "" for no data
        char loop;
    };
    // Twelve bytes per frame are 6 channels of 2 bytes, so the 24 data bytes of that case are two
    // whole frames.
    std::string sixChannels = fmt(1, 6, 8000, 12, 16);
    // The second argument of riff replaces the size in the RIFF header. This one reaches far
    // beyond the file, and both chunks must still be found.
    std::string tooLarge = riff(chunk("fmt ", pcm16) + chunk("data", samples), 0xfffffff0u);
    // The RIFF size counts from the form type: 28 is 4 bytes of type, 8 of chunk header and 16 of
    // format, so a data chunk after it is out of reach, and 3 or 4 leaves no room for a chunk. Of
    // several format or data chunks the last one counts. Six bytes with block align 4 keep their
    // size of 6 with the last two zeroed, whereas data that the file cuts off at 7 bytes shrinks
    // to the whole frame of 4. In the sampler chunk, byte 28 begins the loop count.
    const Case cases[] = {
        {"plain", riff(chunk("fmt ", pcm16) + chunk("data", samples)), AL_FORMAT_MONO16, 11025, samples, 0},
        {"8-bit stereo", riff(chunk("fmt ", fmt(1, 2, 8000, 2, 8)) + chunk("data", "xy")), AL_FORMAT_STEREO8, 8000,
         "xy", 0},
        {"data before fmt", riff(chunk("data", samples) + chunk("fmt ", pcm16)), AL_FORMAT_MONO16, 11025, "", 0},
        {"24-bit", riff(chunk("fmt ", fmt(1, 1, 8000, 3, 24)) + chunk("data", samples)), AL_FORMAT_MONO16, 8000,
         samples, 0},
        {"six channels", riff(chunk("fmt ", sixChannels) + chunk("data", std::string(24, 'q'))), AL_FORMAT_STEREO16,
         8000, std::string(24, 'q'), 0},
        {"odd chunk and its pad byte", riff(chunk("junk", "abc") + chunk("fmt ", pcm16) + chunk("data", samples)),
         AL_FORMAT_MONO16, 11025, samples, 0},
        {"format chunk of 18 bytes", riff(chunk("fmt ", pcm16 + std::string(2, '\0')) + chunk("data", samples)),
         AL_FORMAT_MONO16, 11025, samples, 0},
        {"extensible format is not PCM",
         riff(chunk("fmt ", fmt(0xfffe, 2, 44100, 4, 16) + std::string(24, '\0')) + chunk("data", samples)),
         AL_FORMAT_MONO16, 22050, "", 0},
        {"lists around odd 8-bit data",
         riff(chunk("LIST", "INFOabc") + chunk("fmt ", fmt(1, 1, 8000, 1, 8)) + chunk("data", "xyz") +
              chunk("LIST", "INFOde")),
         AL_FORMAT_MONO8, 8000, "xyz", 0},
        {"RIFF size 3", riff(chunk("fmt ", pcm16) + chunk("data", samples), 3), AL_FORMAT_MONO16, 22050, "", 0},
        {"RIFF size 4", riff(chunk("fmt ", pcm16) + chunk("data", samples), 4), AL_FORMAT_MONO16, 22050, "", 0},
        {"RIFF size too large", tooLarge, AL_FORMAT_MONO16, 11025, samples, 0},
        {"RIFF size ends the walk", riff(chunk("fmt ", pcm16), 28) + chunk("data", samples), AL_FORMAT_MONO16, 11025,
         "", 0},
        {"not PCM", riff(chunk("fmt ", fmt(3, 1, 8000, 4, 32) + "....") + chunk("data", samples)), AL_FORMAT_MONO16,
         22050, "", 0},
        {"a later PCM fmt", riff(chunk("fmt ", pcm16) + chunk("fmt ", fmt(1, 2, 9000, 4, 16)) + chunk("data", "wxyz")),
         AL_FORMAT_STEREO16, 9000, "wxyz", 0},
        {"a later data chunk", riff(chunk("fmt ", pcm16) + chunk("data", "ab") + chunk("data", "wxyz")),
         AL_FORMAT_MONO16, 11025, "wxyz", 0},
        {"remainder of a block", riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16)) + chunk("data", samples)),
         AL_FORMAT_STEREO16, 8000, std::string("abcd") + '\0' + '\0', 0},
        {"block align 0", riff(chunk("fmt ", fmt(1, 1, 8000, 0, 16)) + chunk("data", samples)), AL_FORMAT_MONO16, 8000,
         "", 0},
        {"sampler with loops",
         riff(chunk("fmt ", pcm16) + chunk("smpl", std::string(28, '\0') + "\1" + std::string(31, '\0'))),
         AL_FORMAT_MONO16, 11025, "", 1},
        {"data size past the end", riff(chunk("fmt ", pcm16) + chunk("data", "abcd", 0x7ffffff0u)), AL_FORMAT_MONO16,
         11025, "abcd", 0},
        {"data cut short inside a frame", riff(chunk("fmt ", fmt(1, 2, 8000, 4, 16)) + chunk("data", "abcdefg", 400)),
         AL_FORMAT_STEREO16, 8000, "abcd", 0},
        {"data size near 2^32", riff(chunk("fmt ", pcm16) + chunk("data", "abcd", 0xffffffffu)), AL_FORMAT_MONO16,
         11025, "abcd", 0},
        {"truncated header", "RIFF\x10", AL_FORMAT_MONO16, 22050, "", 0},
        {"empty file", "", AL_FORMAT_MONO16, 22050, "", 0},
    };
    for (const Case& c : cases) {
        Loaded loaded = load(c.file);
        EXPECT_EQ(loaded.format, c.format) << c.what;
        EXPECT_EQ(loaded.frequency, c.frequency) << c.what;
        EXPECT_EQ(loaded.loop, c.loop) << c.what;
        EXPECT_EQ(loaded.size, int(c.data.size())) << c.what;
        // Without data, bytes stays empty, and the checks of the 31 extra bytes would not apply.
        if (c.data.empty()) continue;
        // An assertion rather than an expectation, because substr below throws when its start lies
        // past the end of a shorter string.
        ASSERT_EQ(loaded.bytes.size(), c.data.size() + 31) << c.what;
        EXPECT_EQ(loaded.bytes.substr(0, c.data.size()), c.data) << c.what;
        EXPECT_EQ(loaded.bytes.substr(c.data.size()), std::string(31, '\0')) << c.what;
    }
}

TEST(WavReader, MissingFileGivesDefaults) {
    // The starting values differ from the expected defaults, so the checks pass only if the loader
    // writes each result even when the file cannot be opened.
    int format = 0, size = -1, frequency = 0;
    char loop = 9;
    // Any non-null address will do here; it is only there to be overwritten with null.
    void* data = &format;
    alutLoadWAVFile(reinterpret_cast<const ALbyte*>("/nonexistent/x.wav"), &format, &data, &size, &frequency, &loop);
    EXPECT_EQ(format, AL_FORMAT_MONO16);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(frequency, 22050);
    EXPECT_EQ(loop, 0);
    alutLoadWAVFile(nullptr, &format, &data, &size, &frequency, &loop);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(wavLen(nullptr), 0.0f);
    EXPECT_EQ(wavLen(reinterpret_cast<const ALbyte*>("/nonexistent/x.wav")), 0.0f);
}

// The length counts sample frames, so a sound without the device stops when the device would.
TEST(WavReader, LengthInSampleFrames) {
    struct Case {
        std::string fmtChunk;
        size_t bytes;
        float seconds;
    };
    // Seconds are bytes / block align / rate: 88200 / 4 / 22050 = 1, and 22050 / 2 / 22050 = 0.5.
    // A rate or block align of 0 has to give 0 instead of a division by zero.
    const Case cases[] = {
        {fmt(1, 1, 22050, 2, 16), 44100, 1.0f}, {fmt(1, 1, 22050, 1, 8), 22050, 1.0f},
        {fmt(1, 2, 22050, 4, 16), 88200, 1.0f}, {fmt(1, 2, 22050, 2, 8), 22050, 0.5f},
        {fmt(1, 1, 0, 2, 16), 100, 0.0f},       {fmt(1, 1, 8000, 0, 16), 100, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(lengthOf(riff(chunk("fmt ", c.fmtChunk) + chunk("data", std::string(c.bytes, 'x')))), c.seconds)
            << c.bytes;
    // No fmt chunk: the default rate and format.
    EXPECT_FLOAT_EQ(lengthOf(riff(chunk("data", std::string(100, 'x')))), 0.0f);
}
