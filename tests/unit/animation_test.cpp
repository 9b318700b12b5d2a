// Keyframe channels: evaluation of the three kinds, accumulation by weight,
// the frame advance and loop, the change test, the channel names and the
// channel's record in the level file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "animation.hpp"
#include "ikchain.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "timeingMac.hpp"

namespace {

ObjectKey key(float frame, float value) {
    ObjectKey k;
    k.frame = frame;
    k.value = value;
    return k;
}

ObjectAnimation channelOf(int kind, std::initializer_list<ObjectKey> keys) {
    ObjectAnimation channel;
    channel.interpolation = kind;
    channel.keys = keys;
    return channel;
}

// The two-key bezier segment from (0, 0) to (10, 10), with handles (3, 0) out
// of the first key and (-3, 0) into the second.
ObjectAnimation easedBezier() {
    ObjectAnimation channel = channelOf(INTERPOLATION_BEZIER, {key(0, 0), key(10, 10)});
    channel.keys[0].outHandleFrame = 3;
    channel.keys[1].inHandleFrame = -3;
    return channel;
}

float valueAtFrame(ObjectAnimation channel, float frame) {
    channel.frame = frame;
    float target = 0;
    interpolate(&channel, &target);
    return target;
}

// The measured frame rate for the duration of a test.
struct MeasuredRate {
    float saved = engineTime.fps;
    explicit MeasuredRate(float fps) { engineTime.fps = fps; }
    ~MeasuredRate() { engineTime.fps = saved; }
};

}  // namespace

TEST(Animation, EvaluationOfTheThreeKinds) {
    const ObjectAnimation step = channelOf(INTERPOLATION_STEP, {key(0, 1), key(10, 2), key(20, 3)});
    const ObjectAnimation linear = channelOf(INTERPOLATION_LINEAR, {key(0, 0), key(10, 10)});
    const ObjectAnimation bezier = channelOf(INTERPOLATION_BEZIER, {key(0, 0), key(10, 10)});
    struct Case {
        const ObjectAnimation& channel;
        float frame, expected, tolerance;
    };
    const ObjectAnimation eased = easedBezier();
    const Case cases[] = {
        {step, -1, 1, 0},
        {step, 9.99f, 1, 0},
        {step, 10, 2, 0},
        {step, 19, 2, 0},
        {step, 25, 3, 0},
        {linear, 5, 5, 1e-5f},
        {linear, -3, 0, 0},
        {linear, 12, 10, 0},
        {linear, 2.5f, 2.5f, 1e-5f},
        // Three real roots; the last one inside the segment wins.
        {bezier, 5, 5, 1e-4f},
        {eased, 5, 5, 1e-3f},
        {eased, 1, 0.322f, 0.001f},
        {eased, 7.5f, 8.332f, 0.001f},
        {eased, 0, 0, 0},
        {eased, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.channel.interpolation << " frame " << c.frame);
        EXPECT_NEAR(valueAtFrame(c.channel, c.frame), c.expected, c.tolerance);
    }

    // One key: its value at every frame, of every kind.
    for (int kind : {INTERPOLATION_STEP, INTERPOLATION_LINEAR, INTERPOLATION_BEZIER})
        for (float frame : {-5.0f, 0.0f, 100.0f}) EXPECT_EQ(valueAtFrame(channelOf(kind, {key(3, 7)}), frame), 7);
}

// Eased segments from 0 to 10 whose keys lie far from frame 0 compared with
// their length, as exported animations put them: the value at a frame inside
// follows the curve (worked out in double precision), never far outside 0 to 10.
TEST(Animation, BezierSegmentsFarFromFrameZeroStayOnTheirCurve) {
    struct Case {
        float from, to, outHandle, inHandle, frame, expected;
    };
    const Case cases[] = {
        {149, 152, 1.05967391f, -0.940889001f, 149.5f, 0.6757f}, {84, 95, 3.41869664f, -3.91885877f, 91.5f, 7.7931f},
        {146, 197, 20.9533501f, -13.0471535f, 186.5f, 8.4441f},  {137, 152, 6.86419916f, -3.13607073f, 144.5f, 3.6621f},
        {84, 99, 4.14699411f, -5.85281515f, 85.5f, 0.3831f},
    };
    for (const Case& c : cases) {
        ObjectAnimation channel = channelOf(INTERPOLATION_BEZIER, {key(c.from, 0), key(c.to, 10)});
        channel.keys[0].outHandleFrame = c.outHandle;
        channel.keys[1].inHandleFrame = c.inHandle;
        EXPECT_NEAR(valueAtFrame(channel, c.frame), c.expected, 0.01f) << c.from << " to " << c.to << " at " << c.frame;
    }
}

TEST(Animation, AddsValueTimesWeight) {
    ObjectAnimation channel = channelOf(INTERPOLATION_LINEAR, {key(0, 4), key(10, 4)});
    channel.weight = 0.5f;
    float target = 1;
    interpolate(&channel, &target);
    EXPECT_EQ(target, 3);

    // Nothing to add: no keys, a kind that is none of the three, no target.
    ObjectAnimation empty = channelOf(INTERPOLATION_LINEAR, {});
    ObjectAnimation unknown = channelOf(7, {key(0, 4), key(10, 4)});
    target = 1;
    interpolate(&empty, &target);
    interpolate(&unknown, &target);
    EXPECT_EQ(target, 1);
    interpolate(&channel, nullptr);
}

TEST(Animation, PlayingChannelsAdvanceByTheirFpsOverTheMeasuredRate) {
    MeasuredRate rate(60);
    ObjectAnimation channel = channelOf(INTERPOLATION_LINEAR, {key(0, 0), key(10, 10)});
    float target = 0;
    interpolate(&channel, &target);
    EXPECT_EQ(channel.frame, 0) << "a stopped channel stays";

    channel.playing = true;
    channel.fps = 30;
    channel.frame = 2;
    interpolate(&channel, &target);
    EXPECT_EQ(target, 2) << "evaluated before the advance";
    EXPECT_EQ(channel.frame, 2.5f);

    // Looping from 0 to 10: landing exactly on the end stays, passing it
    // returns to the start without the overshoot.
    channel.loop = true;
    channel.endFrame = 10;
    channel.fps = 60;
    channel.frame = 9;
    interpolate(&channel, &target);
    EXPECT_EQ(channel.frame, 10);
    channel.fps = 90;
    channel.frame = 9;
    interpolate(&channel, &target);
    EXPECT_EQ(channel.frame, 0);

    // Without the loop the frame keeps counting and the value stays at the end.
    channel.loop = false;
    channel.frame = 40;
    target = 0;
    interpolate(&channel, &target);
    EXPECT_EQ(channel.frame, 41.5f);
    EXPECT_EQ(target, 10);

    // Before the clock has measured a rate the frame does not move.
    engineTime.fps = 0;
    interpolate(&channel, &target);
    EXPECT_EQ(channel.frame, 41.5f);
}

TEST(Animation, ChangeTest) {
    ObjectAnimation channel;
    EXPECT_FALSE(channel.perframe().changed);
    channel.frame = 4;
    EXPECT_TRUE(channel.perframe().changed);
    EXPECT_EQ(channel.lastFrame, 4);
    EXPECT_FALSE(channel.perframe().changed);
    channel.weight = 0.25f;
    EXPECT_TRUE(channel.perframe().changed);
    EXPECT_EQ(channel.lastWeight, 0.25f);
    channel.frame = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(channel.perframe().changed);
    EXPECT_TRUE(channel.perframe().changed) << "a NaN never equals what was seen";
}

TEST(Animation, ChannelNamesAddressTheNodesTransform) {
    const char* const names[9] = {"pos.x", "pos.y",   "pos.z",   "rot.x",  "rot.y",
                                  "rot.z", "scale.x", "scale.y", "scale.z"};
    Object mesh;
    NullObject null;
    IkJoint joint;
    for (int i = 0; i < 9; ++i) {
        float* meshFields[9] = {&mesh.pos.x, &mesh.pos.y,   &mesh.pos.z,   &mesh.rot.x,  &mesh.rot.y,
                                &mesh.rot.z, &mesh.scale.x, &mesh.scale.y, &mesh.scale.z};
        EXPECT_EQ(getValuePointer(&mesh, String(names[i])), meshFields[i]) << names[i];
    }
    EXPECT_EQ(getValuePointer(&null, String("rot.y")), &null.rot.y);
    EXPECT_EQ(getValuePointer(&joint, String("scale.z")), &joint.scale.z);
    for (const char* other : {"Pos.x", "pos.x ", "pos", "", "position.x"})
        EXPECT_EQ(getValuePointer(&mesh, String(other)), nullptr) << other;
}

TEST(Animation, ChannelRecord) {
    ObjectAnimation channel = channelOf(INTERPOLATION_LINEAR, {key(0, 1), key(5, 2), key(10, 3)});
    channel.channel = "pos.x";
    channel.animationName = "walk";
    channel.fps = 24;
    channel.startFrame = 2;
    channel.endFrame = 8;
    EXPECT_EQ(channel.size(), 63);
    std::ostringstream out;
    EXPECT_EQ(channel.write(&out), 1);
    std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 63u);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    auto f32 = [&](size_t at) {
        uint32_t bits = u32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    };
    EXPECT_EQ(u32(0), 3u);
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(f32(8), 24);
    EXPECT_EQ(f32(12), 2);
    EXPECT_EQ(f32(16), 8);
    EXPECT_EQ(u32(20), 5u);
    EXPECT_EQ(bytes.substr(24, 6), std::string("pos.x\0", 6));
    EXPECT_EQ(u32(30), 4u);
    EXPECT_EQ(bytes.substr(34, 5), std::string("walk\0", 5));
    EXPECT_EQ(f32(39), 0);
    EXPECT_EQ(f32(43), 1);
    EXPECT_EQ(f32(55), 10);
    EXPECT_EQ(f32(59), 3);

    // A bezier key carries its two handles after its point.
    channel.interpolation = INTERPOLATION_BEZIER;
    channel.keys[0].inHandleFrame = -1;
    channel.keys[0].outHandleValue = 6;
    EXPECT_EQ(channel.size(), 111);
    std::ostringstream bezier;
    channel.write(&bezier);
    bytes = bezier.str();
    ASSERT_EQ(bytes.size(), 111u);
    EXPECT_EQ(f32(47), -1);
    EXPECT_EQ(f32(59), 6);
    EXPECT_EQ(f32(63), 5);
}
