#include "random.hpp"

#include <gtest/gtest.h>

#include <vector>

// Known answers of MT11213A as seeded here (s = s * 29943829 - 1 per word),
// worked out independently of this code.
TEST(RandomTest, KnownDrawsAfterSeeding) {
    TRandomMersenne gen(0);
    EXPECT_EQ(gen.BRandom(), 0x0acb5648u);  // tempered word 0 of the first regeneration
    EXPECT_EQ(gen.BRandom(), 0xa08c5af8u);
    EXPECT_EQ(gen.BRandom(), 0x42234edbu);
    for (int i = 3; i < 350; ++i) gen.BRandom();
    EXPECT_EQ(gen.BRandom(), 0x2faacc31u);  // draw 351: last word of the first state
    EXPECT_EQ(gen.BRandom(), 0x2c8f063fu);  // draw 352: first word of the second regeneration
    for (int i = 352; i < 702; ++i) gen.BRandom();
    EXPECT_EQ(gen.BRandom(), 0x947415ecu);

    TRandomMersenne other;
    other.RandomInit(12345);
    EXPECT_EQ(other.BRandom(), 0x012268f6u);
    EXPECT_EQ(other.BRandom(), 0x9d61958cu);
    other.RandomInit(12345);  // re-seeding starts the sequence over
    EXPECT_EQ(other.BRandom(), 0x012268f6u);
}

TEST(RandomTest, SameSeedSameSequence) {
    TRandomMersenne a(987654), b(987654);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.BRandom(), b.BRandom());
}

TEST(RandomTest, RandomIsTheDrawOver2To32) {
    TRandomMersenne gen(1), same(1);
    for (int i = 0; i < 2000; ++i) {
        const double r = gen.Random();
        ASSERT_EQ(r, same.BRandom() * (1.0 / 4294967296.0));
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(RandomTest, IRandomRangeAndRejectedArguments) {
    TRandomMersenne gen(1);
    EXPECT_EQ(gen.IRandom(5, 14), 10);  // first draw 0.5258... of a width of 10
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(gen.IRandom(5, 5), 5);
        const long v = gen.IRandom(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }

    TRandomMersenne a(42), b(42);
    EXPECT_EQ(a.IRandom(3, 2), -2147483648L);
    b.BRandom();
    EXPECT_EQ(a.BRandom(), b.BRandom());  // the rejected call still used one draw
}

TEST(RandomTest, GlobalGeneratorIsReady) {
    const double r = randomGen.Random();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}
