// The sound manager's device start-up and its per-frame listener, with a
// stand-in device.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "audio_test_support.hpp"
#include "camera.hpp"

using namespace audiotest;

// Starts the sound manager and steps its frames against FakeDeviceScope, which answers the device
// and listener calls from plain data, so no sound hardware is needed. The versions map decides
// which device names open and what version they report; init asks for the default device, then for
// Generic Software, and the opened list shows how far it got. The frame tests skip init, and those
// that need a started manager set audio.initialized by hand, after the scope, whose constructor
// clears it.
TEST(AudioStart, VersionDecidesTheFallback) {
    struct Case {
        int major, minor;
        bool started;
    };
    // Of these only 1.1 starts. {1, 10} would equal 1.1 if read as a decimal fraction, yet it is
    // refused, and so is the newer {2, 0}.
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {1, 10, false}, {2, 0, false}};
    for (const Case& c : cases) {
        // A new scope for each case empties the opened list and the manager.
        FakeDeviceScope scope;
        scope.device().versions["default"] = {c.major, c.minor};
        EXPECT_EQ(audio.init(), c.started) << c.major << "." << c.minor;
        EXPECT_EQ(audio.initialized, c.started);
        std::vector<std::string> opened = {"default"};
        if (!c.started) opened.push_back("Generic Software");
        EXPECT_EQ(scope.device().opened, opened) << c.major << "." << c.minor;
    }
}

TEST(AudioStart, FallbackDeviceOfTheRightVersionStarts) {
    FakeDeviceScope scope;
    scope.device().versions["default"] = {1, 0};
    scope.device().versions["Generic Software"] = {1, 1};
    EXPECT_TRUE(audio.init());
    // Now both devices report 1.0, so the second init must read the versions again rather than
    // rely on the first success.
    scope.device().versions["Generic Software"] = {1, 0};
    EXPECT_FALSE(audio.init());
}

TEST(AudioStart, ErrorOnceCurrentFailsWithoutFallback) {
    FakeDeviceScope scope;
    scope.device().versions["default"] = {1, 1};
    scope.device().errorOnceCurrent = AL_INVALID_VALUE;
    EXPECT_FALSE(audio.init());
    EXPECT_FALSE(hardware.audio);
    EXPECT_EQ(scope.device().opened, std::vector<std::string>{"default"});
}

TEST(AudioStart, NoDeviceEndsInDeviceNotFound) {
    FakeDeviceScope scope;
    EXPECT_FALSE(audio.init());
    EXPECT_EQ(scope.device().opened, (std::vector<std::string>{"default", "Generic Software"}));
    std::string log = scripttest::channelLog("audio");
    EXPECT_NE(log.find("HARDWAREVERSION:'0.0'"), std::string::npos);
    EXPECT_NE(log.find("device not found!"), std::string::npos);
}

// alsa-lib's complaints (a machine without sound hardware has many) reach the audio log, not standard error.
TEST(AudioStart, AlsaMessagesGoToTheAudioLog) {
    // Has to come before snd_pcm_open, whose complaint would otherwise go to standard error.
    quietSoundLibraries();
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (alsa == nullptr) GTEST_SKIP() << "alsa-lib is not installed";
    // The cast spells out the signature by hand, with void* for the PCM handle and int for the
    // stream enum, so the test needs no alsa header.
    auto openPcm = reinterpret_cast<int (*)(void**, const char*, int, int)>(dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(openPcm, nullptr);
    void* pcm = nullptr;
    testing::internal::CaptureStderr();
    int result = openPcm(&pcm, "orrery_no_such_pcm", 0, 0);
    std::string written = testing::internal::GetCapturedStderr();
    // The open must really fail, or an empty standard error would prove nothing.
    EXPECT_LT(result, 0);
    EXPECT_EQ(written, "");
    EXPECT_NE(scripttest::channelLog("audio").find("Unknown PCM orrery_no_such_pcm"), std::string::npos);
}

TEST(AudioFrame, WithoutDeviceClocksRunAndTheListenerRests) {
    FakeDeviceScope scope;
    auto* sound = new AudioSource();
    sound->fakeLength = 10;
    sound->playState = AudioSource::PlayState::playing;
    audio.registerSound(sound);
    Frames frames;
    frames.setRate(30);
    frames.run(2);
    // At 30 frames per second timeScale is 60 / 30 = 2, so two frames advance the clock by 2 * 2 /
    // 60 seconds.
    EXPECT_FLOAT_EQ(sound->fakeOffset, 4.0f / 60.0f);
    EXPECT_EQ(scope.device().listenerCalls, 0);
}

// The listener faces where the camera looks, worked out from the camera alone
// (there is no GL context here): "at" along the view's -z and "up" along its
// +y, turned by the camera's yaw; the pitch is the headset's pose's alone.
TEST(AudioFrame, ListenerFacesWhereTheCameraLooks) {
    FakeDeviceScope scope;
    Frames frames;
    audio.initialized = true;
    struct Case {
        double yaw;
        float at[3];
    };
    // "At" is (-sin yaw, 0, -cos yaw): a yaw of 90 gives (-1, 0, 0), a turn to the left.
    const Case cases[] = {{0, {0, 0, -1}}, {90, {-1, 0, 0}}, {180, {0, 0, 1}}, {-90, {1, 0, 0}}};
    for (const Case& c : cases) {
        // The pitch of 30 is there to be ignored: if it were applied, "at" would gain a y of size
        // 0.5 and "up" would drop to about 0.87.
        level->camera->rot = DoubleVector3d(30, c.yaw, 0);
        level->camera->pos = DoubleVector3d(5, 6, 7);
        frames.run(1);
        const float expected[6] = {c.at[0], c.at[1], c.at[2], 0, 1, 0};
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(scope.device().orientation[i], expected[i], 1e-3) << c.yaw << " " << i;
    }
}

TEST(AudioFrame, MasterVolumeIsClampedEachFrame) {
    FakeDeviceScope scope;
    static bool registered = audio.scriptInit();
    ASSERT_TRUE(registered);
    Frames frames;
    audio.initialized = true;
    struct Case {
        const char* set;
        const char* read;
    };
    for (const Case& c : {Case{"-0.5", "0"}, Case{"3", "1"}, Case{"0.25", "0.25"}}) {
        scripttest::host()->run(String("audio.volume = ") + c.set);
        // The clamp happens in the frame, so it must run between the write and the read. Reading
        // through Lua shows that audio.volume itself holds the clamped value.
        frames.run(1);
        EXPECT_EQ(scripttest::eval("audio.volume"), c.read) << c.set;
    }
}
