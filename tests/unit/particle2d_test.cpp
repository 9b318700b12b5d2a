// 2D particle systems without a window (drawing calls reach no context): the
// birth of a particle from the seeded generator, the pool made again when the
// wanted number changes, the time steps, dying with on false, and the
// head-mounted frame's second eye, which moves nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "DrawPanels.hpp"
#include "particle2d.hpp"
#include "random.hpp"
#include "timeingMac.hpp"

namespace {

// Puts the shared clock scale and the global generator into one known state before each test. The
// fixed seed 1234 makes births repeatable, so a test can predict them with a generator of its own.
class Particles2d : public ::testing::Test {
protected:
    void SetUp() override {
        engineTime.timeScale = 1;
        randomGen.RandomInit(1234);
    }
    // The second-eye flag is global too; left on, it would keep the systems of later tests from
    // stepping.
    void TearDown() override { overlayRepeat = false; }
};

TEST_F(Particles2d, BirthDrawsInItsOrder) {
    Particle2d system;
    system.number = 2;
    system.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    system.colorRandom = Color(0.5f, 0.5f, 0.5f, 0.5f);
    system.life = 10;
    system.lifeRandom = 20;
    system.pos = FloatVector2d(100, -50);
    system.area = FloatVector2d(30, 40);
    system.scale = FloatVector2d(8, 8);
    system.scaleRandom = FloatVector2d(8, 8);
    system.scaleBias = FloatVector2d(1, 4);
    system.velocity = FloatVector2d(2, 3);
    system.velocityRandom = FloatVector2d(4, 5);
    system.draw();
    ASSERT_EQ(system.poolSize, 2);

    // A second generator with the fixture's seed repeats the numbers the system drew. The
    // expectations must call r() in the order a birth draws them: colour, phase, lifetime,
    // position, scale, velocity, 12 numbers per particle. One call too many or too few shifts
    // every value after it.
    TRandomMersenne mirror(1234);
    auto r = [&] { return static_cast<float>(mirror.Random()); };
    for (int i = 0; i < 2; ++i) {
        const Particle2dState& p = system.pool[i];
        EXPECT_FLOAT_EQ(p.color.r, 0.1f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.g, 0.2f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.b, 0.3f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.a, 0.4f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.phase, r());
        EXPECT_FLOAT_EQ(p.lifetime, 10 + 20 * r());
        // Here pos is a corner of the area and not its centre: x runs from 100 to 130.
        EXPECT_FLOAT_EQ(p.pos.x, 100 + 30 * r());
        EXPECT_FLOAT_EQ(p.pos.y, -50 + 40 * r());
        EXPECT_FLOAT_EQ(p.scale.x, 8 + 8 * r());
        // The exponent is scaleBias.y: a draw of 0.5 gives 8 + 8 * 0.0625 = 8.5. The bias of 1 for
        // x leaves the width linear.
        const float y = r();
        EXPECT_FLOAT_EQ(p.scale.y, 8 + 8 * std::pow(y, 4.0f)) << "heights lean towards 8";
        EXPECT_FLOAT_EQ(p.velocity.x, 2 + 4 * r());
        EXPECT_FLOAT_EQ(p.velocity.y, 3 + 5 * r());
        EXPECT_TRUE(p.alive);
        // The draw that makes the pool does not step it, so a newborn still has age 0.
        EXPECT_EQ(p.age, 0);
        EXPECT_GE(p.scale.x, 8);
        EXPECT_LT(p.scale.x, 16);
    }
}

TEST_F(Particles2d, RatioGivesTheHeight) {
    Particle2d system;
    system.number = 1;
    system.scale = FloatVector2d(10, 1);
    system.scaleRandom = FloatVector2d(0, 0);
    system.ratio = 0.5f;
    system.draw();
    // The height is scale.x / ratio = 10 / 0.5, and the 1 set as scale.y is not used.
    EXPECT_FLOAT_EQ(system.pool[0].scale.y, 20);
}

TEST_F(Particles2d, StepsMoveAndANewNumberMakesANewPool) {
    Particle2d system;
    system.number = 3;
    system.velocityRandom = FloatVector2d(0, 0);
    // Long enough that no particle expires here, since a rebirth would reset age and position.
    system.life = 1000;
    system.draw();
    const FloatVector2d start = system.pool[0].pos;
    engineTime.timeScale = 2;
    system.draw();
    EXPECT_FLOAT_EQ(system.pool[0].pos.x, start.x + 2);
    EXPECT_FLOAT_EQ(system.pool[0].pos.y, start.y + 2);
    EXPECT_FLOAT_EQ(system.pool[0].age, 2);

    // The second eye's pass draws the same pool again without moving it.
    overlayRepeat = true;
    system.draw();
    EXPECT_FLOAT_EQ(system.pool[0].age, 2);
    overlayRepeat = false;

    system.number = 3;  // the same number: a step
    system.draw();
    EXPECT_FLOAT_EQ(system.pool[0].age, 4);
    system.number = 5;  // every particle born again, none moved
    system.draw();
    ASSERT_EQ(system.poolSize, 5);
    // The first three stood at age 4, so an age of 0 shows that nothing was carried over from the
    // old pool.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(system.pool[i].age, 0) << i;

    system.number = -4;
    system.draw();
    EXPECT_EQ(system.poolSize, 0) << "a negative number counts as 0";
}

TEST_F(Particles2d, OffLetsParticlesDieAndOnBringsThemBack) {
    Particle2d system;
    system.number = 4;
    system.life = 1;
    system.lifeRandom = 0;
    // Even with on false the first draw gives birth; the flag only keeps expired particles from
    // coming back.
    system.on = false;
    system.draw();                              // born
    for (int i = 0; i < 3; ++i) system.draw();  // age 2 > 1 by the third step
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(system.pool[i].alive) << i;
    const FloatVector2d stopped = system.pool[0].pos;
    system.draw();
    EXPECT_FLOAT_EQ(system.pool[0].pos.x, stopped.x) << "the dead do not move";
    system.on = true;
    system.draw();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(system.pool[i].alive) << i;
}

}  // namespace
