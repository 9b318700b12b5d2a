// Playback of one sound: transport, the per-frame step with range and fades,
// and the shared pool of sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "audio_test_support.hpp"

using namespace audiotest;
using scripttest::clearConsole;
using scripttest::resources;
using scripttest::writeFile;

namespace {

AudioSource* deviceLessSound(float length) {
    auto* sound = new AudioSource();
    sound->fakeLength = length;
    audio.registerSound(sound);
    return sound;
}

AudioSource* loadWav(const std::string& name) {
    writeFile(resources() + name, toneWav(440, 0.5));
    int id = audio.load(Path(name.c_str()));
    return id < 0 ? nullptr : audio.sources[id];
}

float gainOf(const AudioSource* sound) {
    float gain = -1;
    alGetSourcef(sound->alSource, AL_GAIN, &gain);
    return gain;
}

// A loopback device and frames at 60 per second.
class AudioPlayback : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.ready()); }
    // Loads the tone written under name into sound; a failed load fails the test (called
    // inside ASSERT_NO_FATAL_FAILURE, it ends it).
    void load(const std::string& name) {
        sound = loadWav(name);
        ASSERT_NE(sound, nullptr) << name;
    }
    LoopbackDevice device;
    Frames frames;
    AudioSource* sound = nullptr;
};

class AudioPool : public AudioPlayback {};

}  // namespace

TEST(AudioTransport, DeviceLessClock) {
    emptyManager();
    Frames frames;
    for (bool loop : {false, true}) {
        AudioSource* sound = deviceLessSound(2.0f);
        sound->loop = loop;
        sound->play();
        float before = 0;
        int count = 0;
        while (sound->fakeOffset != 0 || count == 0) {
            before = sound->fakeOffset;
            frames.run(1);
            ASSERT_LT(++count, 200);
        }
        // It stopped (or wrapped) in the frame whose step took the clock past 2.0.
        EXPECT_LE(before, 2.0f);
        EXPECT_GT(before + 1.0f / 60, 2.0f);
        EXPECT_EQ(sound->isPlaying(), loop);
        EXPECT_EQ(sound->getState(), loop ? "playing" : "");
    }
    AudioSource* sound = deviceLessSound(5.0f);
    sound->play();
    frames.run(30);
    sound->pause();
    frames.run(30);
    EXPECT_FLOAT_EQ(sound->getOffset(), 0.5f);
    EXPECT_FALSE(sound->isPlaying());
    sound->play();
    sound->stop();
    EXPECT_EQ(sound->getOffset(), 0.0f);
    EXPECT_EQ(sound->getState(), "");
    emptyManager();
}

TEST_F(AudioPlayback, StatesWithTheDevice) {
    ASSERT_NO_FATAL_FAILURE(load("play_states.wav"));
    EXPECT_EQ(sound->getState(), "");
    sound->play();
    EXPECT_EQ(sound->getState(), "playing");
    EXPECT_EQ(audio.slotUse[sound->slot], 1.0f);
    sound->pause();
    EXPECT_EQ(sound->getState(), "paused");
    EXPECT_EQ(audio.slotUse[sound->slot], 0.0f);
    sound->play();
    sound->stop();
    EXPECT_EQ(sound->getState(), "stopped");
    EXPECT_TRUE(sound->rewindRequest);
    ALint state = 0;
    alGetSourcei(sound->alSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);

    // A rewound sound that is still playing starts again from the beginning.
    sound->play();
    device.render(11025);
    sound->rewind();
    alGetSourcei(sound->alSource, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_LT(sound->getOffset(), 0.01f);
}

TEST_F(AudioPlayback, RangeGain) {
    ASSERT_NO_FATAL_FAILURE(load("play_range.wav"));
    sound->range = 10;
    sound->volume = 0.8f;
    sound->play();
    struct Case {
        float distance;
        float gain;
        float use;
    };
    for (const Case& c : {Case{0, 0.8f, 1}, Case{5, 0.4f, 1}, Case{10, 0, 1}, Case{12, 0, 0}, Case{5, 0.4f, 1}}) {
        sound->pos = FloatVector3d(0, c.distance, 0);
        frames.run(1);
        EXPECT_FLOAT_EQ(gainOf(sound), c.gain) << c.distance;
        EXPECT_EQ(audio.slotUse[sound->slot], c.use) << c.distance;
    }
    // Without a range the sound sits at the listener at full gain.
    sound->range = 0;
    sound->pos = FloatVector3d(0, 100, 0);
    frames.run(1);
    EXPECT_FLOAT_EQ(gainOf(sound), 0.8f);
}

TEST_F(AudioPlayback, ASoundStartsAtItsOwnGainBeforeItsFirstFrame) {
    // The device mixes between play and the next frame: what it mixes then must already be
    // at the range and fade gain, whatever gain the source was left with.
    struct Case {
        const char* name;
        void (*before)(AudioSource&, Frames&);  // a run before, ended by a stop
        void (*set)(AudioSource&);
    };
    const auto runAtFullGain = [](AudioSource& sound, Frames& frames) {
        sound.play();
        frames.run(2);
        sound.stop();
    };
    const auto nothing = [](AudioSource&, Frames&) {};
    const auto beyondRange = [](AudioSource& sound) {
        sound.range = 10;
        sound.pos = FloatVector3d(0, 12, 0);
    };
    const auto fadingIn = [](AudioSource& sound) { sound.fadeTime = 1; };
    for (const Case& c : {Case{"beyond its range", nothing, beyondRange}, Case{"fading in", nothing, fadingIn},
                          Case{"beyond its range after a run", runAtFullGain, beyondRange},
                          Case{"fading in after a run", runAtFullGain, fadingIn}}) {
        ASSERT_NO_FATAL_FAILURE(load("play_first_gain.wav"));
        c.before(*sound, frames);
        c.set(*sound);
        sound->play();
        EXPECT_EQ(gainOf(sound), 0) << c.name;
        // A tenth of a second: the tone at full gain peaks at half the range.
        int peak = 0;
        for (int16_t sample : device.render(4410)) peak = std::max(peak, std::abs(int(sample)));
        EXPECT_LT(peak, 100) << c.name;
        frames.run(1);
        EXPECT_EQ(gainOf(sound), 0) << c.name;
        sound->stop();
    }
}

TEST_F(AudioPlayback, Fades) {
    ASSERT_NO_FATAL_FAILURE(load("play_fades.wav"));
    sound->fadeTime = 1;
    sound->play();
    // Fade-in: the gain rises over a second.
    frames.run(1);
    EXPECT_FLOAT_EQ(gainOf(sound), 0);
    frames.run(30);
    EXPECT_NEAR(gainOf(sound), 0.5f, 0.02f);
    frames.run(30);
    EXPECT_NEAR(gainOf(sound), 1.0f, 0.02f);
    frames.run(1);
    EXPECT_FLOAT_EQ(gainOf(sound), 1);

    // Fade-out to a pause: still playing, getting quieter, until a second later.
    sound->pause();
    EXPECT_EQ(audio.slotUse[sound->slot], 0.0f);
    frames.run(30);
    EXPECT_EQ(sound->getState(), "playing");
    EXPECT_NEAR(gainOf(sound), 0.5f, 0.02f);
    frames.run(31);
    EXPECT_EQ(sound->getState(), "paused");

    // Turned round halfway, a fade-in goes down from where it was.
    sound->play();
    frames.run(31);
    float reached = gainOf(sound);
    sound->stop();
    frames.run(1);
    EXPECT_NEAR(gainOf(sound), reached, 0.02f);
    frames.run(40);
    EXPECT_EQ(sound->getState(), "stopped");
    EXPECT_EQ(audio.slotUse[sound->slot], 0.0f);
}

TEST_F(AudioPlayback, FadeOutsEndAtEveryFrameRate) {
    // The engine measures frame rates in steps of 4. At 4, 16 or 64 frames per second every
    // step is a power of two and the steps of a fade add up to exactly its whole length.
    ASSERT_NO_FATAL_FAILURE(load("play_fade_rates.wav"));
    sound->fadeTime = 1;
    for (float fps : {64.0f, 16.0f, 4.0f, 60.0f, 36.0f}) {
        for (bool toPause : {true, false}) {
            frames.setRate(fps);
            sound->play();
            frames.run(int(fps) + 1);
            ASSERT_EQ(sound->fadeIn, 0) << fps;
            if (toPause)
                sound->pause();
            else
                sound->stop();
            int count = 0;
            while (sound->isPlaying() && count <= 2 * fps) {
                frames.run(1);
                ++count;
            }
            // It ended within its second.
            EXPECT_EQ(sound->getState(), toPause ? "paused" : "stopped") << fps;
            EXPECT_LE(count, int(fps) + 1) << fps;
        }
    }
}

TEST_F(AudioPlayback, VolumeFade) {
    ASSERT_NO_FATAL_FAILURE(load("play_volume.wav"));
    sound->volume = 0.2f;
    sound->play();
    frames.run(1);
    sound->fadeTime = 2;
    sound->volumeTarget = 1.0f;
    sound->volumeNow = 0.2f;
    sound->volume = 1.0f;
    int count = 0;
    while (sound->volumeTarget != -1) {
        frames.run(1);
        ASSERT_LT(++count, 1000);
    }
    // 0.8 of the way at half a unit per second: 1.6 seconds.
    EXPECT_NEAR(count / 60.0, 1.6, 1.5 / 60);
    frames.run(1);
    EXPECT_FLOAT_EQ(gainOf(sound), 1.0f);
}

TEST_F(AudioPool, EveryClaimedSlotGivesWayToSlotZero) {
    AudioSource* a = loadWav("pool_a.wav");
    AudioSource* b = loadWav("pool_b.wav");
    AudioSource* c = loadWav("pool_c.wav");
    ASSERT_TRUE(a && b && c);
    a->play();
    b->play();
    c->play();
    // c has lost its own slot (as to another sound); every slot is claimed.
    c->hasAlSource = false;
    audio.slotOwner[2] = a->id;
    clearConsole();
    c->acquireAlSource();
    EXPECT_EQ(scripttest::lastMessage(), "ERROR: out of AL sources!");
    EXPECT_EQ(c->slot, 0);
    EXPECT_TRUE(c->hasAlSource);
    EXPECT_EQ(audio.slotOwner[0], c->id);
    EXPECT_FALSE(a->hasAlSource);
    EXPECT_TRUE(a->isPlaying());
    // The source now plays c's samples.
    ALint bound = 0;
    alGetSourcei(c->alSource, AL_BUFFER, &bound);
    EXPECT_EQ(ALuint(bound), c->buffer);

    // The first of equal minima wins.
    audio.slotUse[0] = 1;
    audio.slotUse[1] = 0;
    audio.slotUse[2] = 0;
    a->acquireAlSource();
    EXPECT_EQ(a->slot, 1);
    EXPECT_FALSE(b->hasAlSource);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(audio.slotOwner[1], a->id);
}

TEST_F(AudioPool, EmptyPoolLeavesTheSoundWithoutSource) {
    ASSERT_NO_FATAL_FAILURE(load("pool_empty.wav"));
    audio.slotSources.clear();
    audio.slotUse.clear();
    sound->hasAlSource = false;
    clearConsole();
    sound->acquireAlSource();
    EXPECT_EQ(scripttest::lastMessage(), "ERROR: out of AL sources!");
    EXPECT_FALSE(sound->hasAlSource);
}
