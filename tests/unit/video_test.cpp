/*
 * Checks that a VideoSource answers its calls without producing a picture, so a reader of its
 * fields finds no size, no pixels and no new texture. Also covers the global video objects, the
 * rounding of sizes to powers of two, and the log that notes and errors share. The log test does
 * its writing in a child process and reads the file back in the parent.
 */
#include "VideoMac.hpp"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(VideoSource, StartsWithAnEmptyFrame) {
    VideoSource v;
    EXPECT_EQ(v.source, "");
    EXPECT_EQ(v.frameRate, -1.0f);
    EXPECT_TRUE(v.autoplay);
    EXPECT_EQ(v.frame, 0.0f);
    EXPECT_EQ(v.frameIndex, 0);
    EXPECT_EQ(v.frameCount, 0);
    EXPECT_EQ(v.deviceIndex, -1);
    EXPECT_EQ(v.streamIndex, -1);
    EXPECT_FALSE(v.assigned);
    // What the video panel reads after every getFrame: nothing to upload.
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 0);
    EXPECT_EQ(v.pixels, nullptr);
    EXPECT_EQ(v.texture, 0u);
}

TEST(VideoSource, StubAnswers) {
    VideoSource v;
    EXPECT_FALSE(v.sourceAvi("movie.avi"));
    EXPECT_FALSE(v.sourceAvi(""));
    // Opening a capture device reports success for either index, while opening a file reports
    // failure whatever the name.
    EXPECT_TRUE(v.sourceCapture(0));
    EXPECT_TRUE(v.sourceCapture(1));
    EXPECT_TRUE(v.preload());
    EXPECT_TRUE(v.getFrame(7));
    EXPECT_TRUE(Video().listCaptureSources());

    // A frame fetch changes nothing the panel reads.
    v.texture = 5;
    EXPECT_TRUE(v.getFrame());
    EXPECT_EQ(v.texture, 5u);
    EXPECT_EQ(v.width, 0);
    EXPECT_EQ(v.height, 0);
    EXPECT_EQ(v.pixels, nullptr);
    EXPECT_EQ(v.source, "");
}

TEST(VideoSource, GlobalsStartAtZero) {
    EXPECT_EQ(currentVideoSource, 0);
    EXPECT_TRUE(video.listCaptureSources());
}

TEST(MakePowerOf2, RoundsUpFromTwoToTheLimit) {
    const struct {
        int n;
        int side;
    } cases[] = {
        {0, 0},      {1, 2},       {2, 2},    {3, 4},       {4, 4},     {5, 8},     {9, 16},
        {17, 32},    {33, 64},     {64, 64},  {65, 128},    {129, 256}, {256, 256}, {257, 512},
        {513, 1024}, {1024, 1024}, {1025, 0}, {1 << 30, 0}, {-1, 0},    {-3, 0},
    };
    // A result of 0 means no usable size: zero, negative numbers and anything above 1024 give it.
    // The smallest side is 2, even for 1.
    for (const auto& c : cases) EXPECT_EQ(makePowerOf2(c.n), c.side) << c.n;
}

TEST(VideoSource, NotesAndErrorsGoToTheVideoLog) {
    // This style starts the program afresh for the child, which runs the test again up to
    // EXPECT_EXIT. Both processes must therefore resolve the same home directory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SharedHome home;
    EXPECT_EXIT(
        {
            VideoSource v;
            v.note("no capture device");
            v.error("no capture device");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(logLineTexts(home / ".local/share/org.orrery.engine/logs/video.log"),
              (std::vector<std::string>{"Logfile started...", "no capture device", "no capture device"}));
}
