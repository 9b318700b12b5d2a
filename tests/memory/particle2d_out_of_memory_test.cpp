// A 2D particle system whose wanted number of particles cannot be allocated:
// one console line, the system as it was (its pool and its number), and the
// engine goes on.

#include <gtest/gtest.h>

#include "ScriptConsole.hpp"
#include "particle2d.hpp"
#include "refusing_allocator.hpp"
#include "script_test_support.hpp"

TEST(Particle2dOutOfMemory, ThePoolAndTheNumberStay) {
    Particle2d system;
    system.number = 10;
    system.draw();
    ASSERT_EQ(system.poolSize, 10);
    const Particle2dState* pool = system.pool.get();
    scripttest::clearConsole();
    {
        // A million particles: far more than 8 MB.
        RefuseAllocations refuse(size_t(8) << 20);
        system.number = 1000000;
        system.draw();
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_EQ(scripttest::lastMessage(), "Particle2d error: no memory for 1000000 particles");
    EXPECT_EQ(system.number, 10);
    EXPECT_EQ(system.poolSize, 10);
    EXPECT_EQ(system.pool.get(), pool);
    system.number = 20;
    system.draw();
    EXPECT_EQ(system.poolSize, 20);
}
