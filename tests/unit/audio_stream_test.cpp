// Streamed Ogg Vorbis playback on a loopback device: each frame runs the
// manager's step and then mixes a sixtieth of a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "audio_test_support.hpp"

using namespace audiotest;
using scripttest::resources;

namespace {

class Stream {
public:
    Stream(const char* name, double seconds, bool loop) {
        std::string file = std::string("stream_") + name + ".ogg";
        // Seconds 0: the file is there already.
        if (!device_.ready() || (seconds > 0 && !writeOggTone(resources() + file, 1, device_.rate(), seconds))) return;
        int id = audio.load(Path(file.c_str()));
        if (id < 0) return;
        sound_ = audio.sources[id];
        sound_->loop = loop;
    }
    AudioSource* sound() { return sound_; }
    // One frame; the loudest sample mixed in it. The samples are added to mixed when given.
    int frame(std::vector<int16_t>* mixed = nullptr) {
        frames_.run(1);
        int loudest = 0;
        std::vector<int16_t> samples = device_.render(device_.rate() / 60);
        for (int16_t s : samples) loudest = std::max(loudest, std::abs(int(s)));
        if (mixed) mixed->insert(mixed->end(), samples.begin(), samples.end());
        return loudest;
    }
    // Frames until the sound is no longer playing; -1 when it still plays after limit frames.
    int framesUntilStopped(int limit) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (!sound_->isPlaying()) return i;
        }
        return -1;
    }

private:
    Frames frames_;
    LoopbackDevice device_;
    AudioSource* sound_ = nullptr;
};

}  // namespace

TEST(AudioStream, ShortStreamPlaysFromOneBuffer) {
    Stream stream("short", 0.3, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    EXPECT_TRUE(sound->singleBuffer);
    EXPECT_TRUE(sound->playRequest);
    int loudest = 0;
    for (int i = 0; i < 6; ++i) loudest = std::max(loudest, stream.frame());
    EXPECT_GT(loudest, 8000);
    int frames = stream.framesUntilStopped(60);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(sound->getState(), "stopped");
    EXPECT_TRUE(sound->finished);

    // Played out: play waits for a rewind.
    sound->play();
    EXPECT_EQ(sound->getState(), "stopped");
    sound->rewind();
    sound->play();
    EXPECT_EQ(sound->getState(), "playing");
    EXPECT_GT(stream.framesUntilStopped(60), 10);
}

TEST(AudioStream, LongStreamRefillsAndEnds) {
    Stream stream("long", 2.5, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    EXPECT_FALSE(sound->singleBuffer);
    float previous = 0;
    int frames = 0, silent = 0;
    while (sound->isPlaying() && frames < 400) {
        if (stream.frame() < 1000 && frames > 2 && sound->isPlaying()) ++silent;
        ++frames;
        if (!sound->isPlaying()) break;
        float offset = sound->getOffset();
        EXPECT_GE(offset, previous) << "frame " << frames;
        previous = offset;
    }
    // Two and a half seconds with no gap, ended as stopped and finished.
    EXPECT_NEAR(frames / 60.0, 2.5, 0.2);
    EXPECT_LE(silent, 1);
    EXPECT_NEAR(previous, 2.5, 0.1);
    EXPECT_TRUE(sound->finished);
    EXPECT_EQ(audio.slotUse[sound->slot], 0.0f);
}

TEST(AudioStream, LoopingStreamNeverEnds) {
    Stream stream("loop", 0.7, true);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    int silent = 0;
    for (int i = 0; i < 240; ++i)
        if (stream.frame() < 1000 && i > 2) ++silent;
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(sound->streamEnded);
    EXPECT_EQ(silent, 0);

    // Its offset runs within its length and goes back to the start at each loop.
    float previous = sound->getOffset();
    int wraps = 0;
    for (int i = 0; i < 120; ++i) {
        stream.frame();
        float offset = sound->getOffset();
        EXPECT_LE(offset, 0.7f + 0.01f);
        if (offset < previous - 0.35f)
            ++wraps;
        else
            EXPECT_GE(offset, previous) << "frame " << i;
        previous = offset;
    }
    EXPECT_GE(wraps, 2);
}

TEST(AudioStream, SeekAndResume) {
    Stream stream("seek", 4, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    for (int i = 0; i < 30; ++i) stream.frame();
    // offset(t) while playing refills from t.
    sound->setOffset(2.0f);
    stream.frame();
    stream.frame();
    EXPECT_NEAR(sound->getOffset(), 2.0f + 1.0f / 60, 0.05f);

    // Paused and played again, it goes on from where it was.
    for (int i = 0; i < 30; ++i) stream.frame();
    float before = sound->getOffset();
    sound->pause();
    for (int i = 0; i < 10; ++i) stream.frame();
    sound->play();
    stream.frame();
    stream.frame();
    EXPECT_NEAR(sound->getOffset(), before + 1.0f / 60, 0.05f);

    // After stop the next play starts from the beginning.
    sound->stop();
    stream.frame();
    sound->play();
    stream.frame();
    stream.frame();
    EXPECT_LT(sound->getOffset(), 0.1f);
}

// A looping stream of a few samples plays them over and over, without a
// break where one fill ends and the next begins.
TEST(AudioStream, LoopOfAFewSamples) {
    std::string bytes;
    ASSERT_TRUE(soundfile::vorbis(bytes, 1, 44100, 7, [](long i, int) { return float(i + 1) / 10; }));
    scripttest::writeFile(resources() + "stream_few.ogg", bytes);
    // The samples as the decoder gives them.
    std::FILE* file = std::fopen((resources() + "stream_few.ogg").c_str(), "rb");
    OggVorbis_File decoder;
    ASSERT_EQ(ov_open(file, &decoder, nullptr, 0), 0);
    std::vector<int16_t> pass(7);
    int section = 0;
    ASSERT_EQ(ov_read(&decoder, reinterpret_cast<char*>(pass.data()), 14, 0, 2, 1, &section), 14);
    ov_clear(&decoder);

    Stream stream("few", 0, true);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    // Four seconds: the first two buffers (about 1.5 s each) and those refilled after them.
    std::vector<int16_t> mixed;
    for (int i = 0; i < 4 * 60; ++i) stream.frame(&mixed);
    // The mixer may round a sample by one or two.
    auto same = [](int16_t a, int16_t b) { return std::abs(a - b) <= 2; };
    auto start = std::search(mixed.begin(), mixed.end(), pass.begin(), pass.end(), same);
    ASSERT_NE(start, mixed.end()) << "the samples are not in what was mixed";
    size_t first = size_t(start - mixed.begin()), mismatches = 0;
    for (size_t i = first; i < mixed.size(); ++i) mismatches += !same(mixed[i], pass[(i - first) % 7]);
    EXPECT_LT(first, 2u * 735);
    EXPECT_EQ(mismatches, 0u);
}

// A chained file (streams one after another) plays from its first stream,
// also when that one is short enough to fit in one page.
TEST(AudioStream, ChainedFilePlaysEveryLinkFromTheFirst) {
    std::string loud, quiet;
    ASSERT_TRUE(oggTone(loud, 1, 44100, 1, 440, 0.5, 1));
    ASSERT_TRUE(oggTone(quiet, 1, 44100, 1, 440, 0.1, 2));
    scripttest::writeFile(resources() + "stream_chained.ogg", loud + quiet);
    Stream stream("chained", 0, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->length, 2, 0.01);
    sound->play();
    stream.frame();
    EXPECT_GT(stream.frame(), 10000) << "the quiet second stream came first";
    int frames = stream.framesUntilStopped(600);
    EXPECT_NEAR(frames / 60.0, 2, 0.2);
}

// Stopped or paused and played again within one frame, a stream plays from
// its start or from where it was, not what its buffers held before.
TEST(AudioStream, PlayedAgainInTheFrameItStopped) {
    // Four seconds growing louder: what is heard says where the stream is.
    std::string bytes;
    ASSERT_TRUE(soundfile::vorbis(bytes, 1, 44100, 4 * 44100, [](long i, int) {
        return float((0.05 + 0.2 * double(i) / 44100) * std::sin(2 * M_PI * 440 * double(i) / 44100));
    }));
    scripttest::writeFile(resources() + "stream_ramp.ogg", bytes);
    Stream stream("ramp", 0, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    for (int i = 0; i < 90; ++i) stream.frame();
    sound->stop();
    sound->play();
    // The first frame mixes the stopped sound's short fade-out.
    stream.frame();
    int loudest = 0;
    for (int i = 0; i < 5; ++i) loudest = std::max(loudest, stream.frame());
    EXPECT_LT(loudest, int(32767 * 0.1)) << "not from the start";

    for (int i = 0; i < 84; ++i) stream.frame();
    sound->pause();
    sound->play();
    // Ninety frames were heard of the second run: the rest of the four seconds is left.
    EXPECT_NEAR(stream.framesUntilStopped(600) / 60.0, 2.5, 0.2);
}

// A file of more than two channels plays as stereo: at its own speed, every
// channel heard.
TEST(AudioStream, ManyChannelsPlayAsStereo) {
    for (int channels : {3, 4, 6}) {
        std::string bytes;
        ASSERT_TRUE(oggTone(bytes, channels, 44100, 1));
        std::string name = "channels" + std::to_string(channels);
        scripttest::writeFile(resources() + "stream_" + name + ".ogg", bytes);
        Stream stream(name.c_str(), 0, false);
        AudioSource* sound = stream.sound();
        ASSERT_NE(sound, nullptr) << channels;
        sound->play();
        int loudest = 0;
        for (int i = 0; i < 20; ++i) loudest = std::max(loudest, stream.frame());
        EXPECT_GT(loudest, 8000) << channels;
        int frames = 20 + stream.framesUntilStopped(600);
        EXPECT_NEAR(frames / 60.0, 1, 0.15) << channels;
        EXPECT_FALSE(sound->decodeErrorLogged) << channels;
    }
}

// A page missing in the middle is a hole the decoder reports: the stream ends
// there rather than queueing old samples again.
TEST(AudioStreamDamage, DecodingErrorEndsTheStream) {
    std::string bytes;
    ASSERT_TRUE(oggTone(bytes, 1, 44100, 6));
    size_t page = bytes.find("OggS", bytes.size() / 2);
    size_t next = bytes.find("OggS", page + 4);
    ASSERT_NE(next, std::string::npos);
    bytes.erase(page, next - page);
    scripttest::writeFile(resources() + "stream_damaged.ogg", bytes);
    Stream stream("damaged", 0, false);
    AudioSource* sound = stream.sound();
    ASSERT_NE(sound, nullptr);
    sound->play();
    int frames = stream.framesUntilStopped(600);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 5 * 60);
    EXPECT_TRUE(sound->decodeErrorLogged);
    EXPECT_EQ(sound->getState(), "stopped");
}
