// 3D particle systems without a window (drawing calls reach no context): the
// defaults, the birth of a particle from the seeded generator, the pool kept
// or grown when the wanted number changes, the kicks, dying with on false, and
// the head-mounted frame's second eye, which moves nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw.hpp"
#include "hardware.hpp"
#include "particle.hpp"
#include "random.hpp"
#include "timeingMac.hpp"

namespace {

// Fixes the seed so that births can be replayed, and sets the clock scale and hardware.vbo to the
// same values for each test, because they are globals that other tests may have changed.
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        engineTime.timeScale = 1;
        randomGen.RandomInit(4321);
        hardware.vbo = false;
    }
    // While this flag is set, a draw neither steps nor resizes a system, so it must not leak into
    // the next test.
    void TearDown() override { sceneRepeat = false; }
};

TEST_F(Particles, DefaultsFallAsRedLinesInTheBox) {
    Particle system;
    system.draw();
    // An assertion and not an expectation, because the loop below reads 100 entries of the pool.
    ASSERT_EQ(system.poolSize, 100);
    for (int i = 0; i < 100; ++i) {
        const ParticleState& p = system.pool[i];
        EXPECT_TRUE(p.alive);
        EXPECT_GE(p.pos.x, -5);
        EXPECT_LE(p.pos.x, 5);
        // The default box is flat: births spread over x and z but all lie at height 0.
        EXPECT_EQ(p.pos.y, 0);
        EXPECT_GE(p.pos.z, -5);
        EXPECT_LE(p.pos.z, 5);
        EXPECT_GE(p.velocity.y, -2);
        EXPECT_LE(p.velocity.y, -1);
        EXPECT_EQ(p.velocity.x, 0);
        EXPECT_TRUE(p.scale == FloatVector3d(0, -1, 0)) << "a one-unit line pointing down";
        EXPECT_TRUE(p.color == Color(1, 0, 0, 1));
        EXPECT_GE(p.lifetime, 100);
        EXPECT_LE(p.lifetime, 200);
    }
}

TEST_F(Particles, BirthDrawsInItsOrder) {
    Particle system;
    system.number = 2;
    system.life = 10;
    system.lifeRandom = 20;
    system.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    system.colorRandom = Color(0.5f, 0.5f, 0.5f, 0.5f);
    system.pos = FloatVector3d(1, 2, 3);
    system.area = FloatVector3d(4, 6, 8);
    system.velocity = FloatVector3d(1, 1, 1);
    system.velocityRandom = FloatVector3d(2, 3, 4);
    system.scale = FloatVector3d(4, 1, 1);
    system.scaleRandom = FloatVector3d(0, 5, 8);
    system.scaleBias = FloatVector3d(0, 1, 3);
    system.ratio = 2;
    system.draw();
    ASSERT_EQ(system.poolSize, 2);

    // Replays the birth with the same seed. The order differs from the 2D system's: lifetime,
    // phase, colour, position, velocity, scale, 15 numbers per particle. The calls to r() below
    // must keep that order.
    TRandomMersenne mirror(4321);
    auto r = [&] { return static_cast<float>(mirror.Random()); };
    for (int i = 0; i < 2; ++i) {
        const ParticleState& p = system.pool[i];
        EXPECT_FLOAT_EQ(p.lifetime, 10 + 20 * r());
        EXPECT_FLOAT_EQ(p.phase, r());
        EXPECT_FLOAT_EQ(p.color.r, 0.1f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.g, 0.2f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.b, 0.3f + 0.5f * r());
        EXPECT_FLOAT_EQ(p.color.a, 0.4f + 0.5f * r());
        // Half the area is taken off, so x runs from -1 to 3; a draw of 0.25 gives 1 + 1 - 2 = 0.
        EXPECT_FLOAT_EQ(p.pos.x, 1 + 4 * r() - 2) << "a box centred on pos";
        EXPECT_FLOAT_EQ(p.pos.y, 2 + 6 * r() - 3);
        EXPECT_FLOAT_EQ(p.pos.z, 3 + 8 * r() - 4);
        EXPECT_FLOAT_EQ(p.velocity.x, 1 + 2 * r());
        EXPECT_FLOAT_EQ(p.velocity.y, 1 + 3 * r());
        EXPECT_FLOAT_EQ(p.velocity.z, 1 + 4 * r());
        // A birth draws a number for scale x even though scaleRandom.x is 0 here. Without this
        // call the mirror would fall one number behind and the later checks would compare the
        // wrong draws.
        r();
        EXPECT_FLOAT_EQ(p.scale.x, 4) << "scale x has no random part";
        // The number for scale y is drawn as well and then goes unused, because the ratio sets the
        // height: 4 / 2 = 2.
        r();
        EXPECT_FLOAT_EQ(p.scale.y, 2) << "ratio 2 gives half of scale x, whatever scale y says";
        const float z = r();
        // The exponent is scaleBias.z: a draw of 0.5 gives 1 + 8 * 0.125 = 2.
        EXPECT_FLOAT_EQ(p.scale.z, 1 + 8 * std::pow(z, 3.0f));
    }
}

// Unlike the 2D system, which starts over with a new pool, this one keeps its living particles
// when the number changes and gives birth only to the added ones.
TEST_F(Particles, ANewNumberKeepsTheParticlesItCan) {
    Particle system;
    system.life = 1000;
    system.draw();
    ASSERT_EQ(system.poolSize, 100);
    system.draw();  // one step, so that moved particles differ from new ones
    // Copies and not references, because growing the pool may move it to other storage.
    const ParticleState first = system.pool[0];
    const ParticleState last = system.pool[99];

    system.number = 150;
    system.draw();
    ASSERT_EQ(system.poolSize, 150);
    EXPECT_TRUE(system.pool[0].pos == first.pos) << "no particle moves in the frame of a resize";
    EXPECT_EQ(system.pool[99].age, last.age);
    // The 50 added particles are newborn, while the kept ones before them still have the age from
    // their one step.
    for (int i = 100; i < 150; ++i) EXPECT_EQ(system.pool[i].age, 0) << i;

    // The pointer is compared after shrinking to show that the storage for 150 particles stays in
    // use and is not made again.
    const ParticleState* storage = system.pool.get();
    system.number = 50;
    system.draw();
    EXPECT_EQ(system.poolSize, 50);
    EXPECT_EQ(system.pool.get(), storage) << "a smaller number uses the first particles of the pool";
    EXPECT_TRUE(system.pool[0].pos == first.pos);
    system.draw();
    EXPECT_EQ(system.pool[0].age, first.age + 1) << "then they move again";

    const struct {
        float number;
        // What system.number holds after the draw. The draw writes a negative number or NaN back
        // as 0, but leaves a fraction such as 2.7 as it is and only cuts the pool size to 2.
        float reads;
        int particles;
    } cases[] = {
        {-3, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {2.7f, 2.7f, 2},
        {0, 0, 0},
    };
    // One system runs through all the cases, so 2.7 also shows a pool growing again from 0
    // particles.
    for (const auto& c : cases) {
        system.number = c.number;
        system.draw();
        EXPECT_EQ(system.number, c.reads) << c.number;
        EXPECT_EQ(system.poolSize, c.particles) << c.number;
    }
}

TEST_F(Particles, KicksFollowTheirFrequency) {
    Particle system;
    system.number = 20;
    system.life = 1000;
    system.velocity = FloatVector3d(0, 0, 0);
    system.velocityRandom = FloatVector3d(0, 0, 0);
    system.velocityJitterAmp = FloatVector3d(1, 1, 1);
    system.velocityJitterFreq = FloatVector3d(0, 1, 3);  // never, every update, every update
    system.draw();
    for (int step = 0; step < 5; ++step) {
        // Velocities from before the update, since a kick shows only as a change from one draw to
        // the next.
        float y[20];
        for (int i = 0; i < 20; ++i) y[i] = system.pool[i].velocity.y;
        system.draw();
        for (int i = 0; i < 20; ++i) {
            const ParticleState& p = system.pool[i];
            EXPECT_EQ(p.velocity.x, 0) << "frequency 0 never kicks";
            EXPECT_NE(p.velocity.y, y[i]) << "frequency 1 kicks every update";
            // Both axes start at 0 with the same amplitude, so equal kicks keep them exactly equal
            // after each step. A separate random number per axis would pull them apart.
            EXPECT_EQ(p.velocity.z - p.velocity.y, 0) << "one kick for every axis";
        }
    }
}

TEST_F(Particles, OffFreezesTheExpiredAndOnBringsThemBack) {
    Particle system;
    system.number = 4;
    system.life = 1;
    system.lifeRandom = 0;
    // The first draw still gives birth; on only decides whether a particle whose age has passed
    // its lifetime is born again or stays dead.
    system.on = false;
    system.draw();
    for (int i = 0; i < 3; ++i) system.draw();  // age 2 > 1 by the third step
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(system.pool[i].alive) << i;
    const FloatVector3d stopped = system.pool[0].pos;
    system.draw();
    EXPECT_TRUE(system.pool[0].pos == stopped) << "the dead do not move";
    system.on = true;
    system.draw();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(system.pool[i].alive) << i;
}

TEST_F(Particles, TheSecondEyeMovesNothing) {
    Particle system;
    system.number = 3;
    system.draw();
    // The second draw steps the newborn particles, so a pool made again by mistake would show as
    // age 0.
    system.draw();
    const float age = system.pool[0].age;
    sceneRepeat = true;
    // A new number set during the second eye's pass has to wait: the pool stays at 3 until the
    // next ordinary draw, which then makes it 7.
    system.number = 7;
    system.draw();
    EXPECT_EQ(system.pool[0].age, age);
    EXPECT_EQ(system.poolSize, 3) << "nor resizes";
    sceneRepeat = false;
    system.draw();
    EXPECT_EQ(system.poolSize, 7);
}

}  // namespace
