// What the 3D and the 2D particle systems share, for both kinds: a particle
// whose age or lifetime stopped being a number (a script's NaN life, or a
// frame whose time step was NaN) ends its life at its next update and is born
// again from the values the script has set since.

#include <gtest/gtest.h>

#include <limits>

#include "hardware.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "random.hpp"
#include "timeingMac.hpp"

namespace {

template <class System>
class ParticleExpiry : public ::testing::Test {
protected:
    void SetUp() override {
        randomGen.RandomInit(99);
        hardware.vbo = false;
    }
    void TearDown() override { engineTime.timeScale = 1; }
};

using Kinds = ::testing::Types<Particle, Particle2d>;
TYPED_TEST_SUITE(ParticleExpiry, Kinds);

TYPED_TEST(ParticleExpiry, NoNumberAgeOrLifetimeEndsTheLife) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        float life;
        float timeStep;
    } cases[] = {
        {"born with a life of NaN", nan, 1},
        {"a time step of NaN", 5, nan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypeParam system;
        system.number = 3;
        system.life = c.life;
        system.lifeRandom = 0;
        engineTime.timeScale = 1;
        system.draw();  // born
        engineTime.timeScale = c.timeStep;
        system.draw();
        // The script and the clock are sane again.
        system.life = 5;
        engineTime.timeScale = 1;
        system.draw();
        system.draw();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(system.pool[i].alive) << i;
            EXPECT_EQ(system.pool[i].lifetime, 5) << i;
            EXPECT_LE(system.pool[i].age, 1) << i;
        }
    }
}

}  // namespace
