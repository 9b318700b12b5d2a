// A particle system (3D or 2D) or a hair whose wanted number cannot be
// allocated: one console line, the element as it was (its particles or
// strands and its number), and the engine goes on.

#include <gtest/gtest.h>

#include "ScriptConsole.hpp"
#include "hair.hpp"
#include "hair_test_support.hpp"
#include "hardware.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "refusing_allocator.hpp"
#include "script_test_support.hpp"

namespace {

// A system of 10 particles asked for number of them (within the draw limit)
// while allocations of 256 KB and more are refused: that console line, and
// the pool and the number as they were; a number that fits is taken
// afterwards.
template <class System>
void expectPoolKept(double number, const char* line) {
    System system;
    system.number = 10;
    system.draw();
    ASSERT_EQ(system.poolSize, 10);
    const auto* pool = system.pool.get();
    scripttest::clearConsole();
    {
        RefuseAllocations refuse(size_t(256) << 10);
        system.number = static_cast<decltype(system.number)>(number);
        system.draw();
        EXPECT_GT(RefuseAllocations::refused(), 0u);
    }
    EXPECT_EQ(scripttest::lastMessage(), line);
    EXPECT_EQ(system.number, 10);
    EXPECT_EQ(system.poolSize, 10);
    EXPECT_EQ(system.pool.get(), pool);
    system.number = 20;
    system.draw();
    EXPECT_EQ(system.poolSize, 20);
}

}  // namespace

TEST(EffectsOutOfMemory, ParticlesKeepTheirPoolAndNumber) {
    hardware.vbo = false;
    expectPoolKept<Particle2d>(60000, "Particle2d error: no memory for 60000 particles");
    expectPoolKept<Particle>(60000, "Particle error: no memory for 60000 particles");
}

TEST(EffectsOutOfMemory, HairKeepsItsStrandsAndNumber) {
    Object mesh;
    hairtest::addTriangle(mesh, FloatVector3d(0, 0, 0), FloatVector3d(1, 0, 0), FloatVector3d(0, 0, 1),
                          FloatVector3d(0, 1, 0));
    Hair hair;
    hair.object = &mesh;
    hair.number = 10;
    hair.draw();
    ASSERT_EQ(hair.strands.size(), 10u);
    const FloatVector3d root = hair.strands[0].points[0];
    scripttest::clearConsole();
    {
        RefuseAllocations refuse(size_t(256) << 10);
        hair.number = 60000;
        hair.draw();
    }
    EXPECT_EQ(scripttest::lastMessage(), "Hair error: no memory for 60000 strands");
    EXPECT_EQ(hair.number, 10);
    ASSERT_EQ(hair.strands.size(), 10u);
    EXPECT_TRUE(hair.strands[0].points[0] == root);
    hair.number = 20;
    hair.draw();
    EXPECT_EQ(hair.strands.size(), 20u);
}
