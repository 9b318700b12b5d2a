// The Lua table physics: gravity and collide bound live, and physics.trace
// with its argument checks, its sweep and the camera's radii put back.
#include <gtest/gtest.h>

#include "camera.hpp"
#include "collision_test_support.hpp"
#include "physics.hpp"
#include "script_test_support.hpp"
#include "timeingMac.hpp"

using namespace scripttest;

namespace {

struct PhysicsTable : testing::Test {
    Level scene;
    Level* savedLevel = level;

    PhysicsTable() {
        static const bool registered = physics.init() == 1;
        EXPECT_TRUE(registered);
        level = &scene;
        clearConsole();
    }
    ~PhysicsTable() override {
        level = savedLevel;
        physics.gravity = FloatVector3d(0, -10, 0);
    }
    // The trace's result as "x y z", or what Lua gives instead.
    static std::string trace(const std::string& arguments) {
        return eval("(function() local r = physics.trace(" + arguments +
                    ") if r == nil then return 'nothing' end return r.x .. ' ' .. r.y .. ' ' .. r.z end)()");
    }
};

TEST_F(PhysicsTable, SweepsThroughTheCollisionMeshes) {
    EXPECT_EQ(trace("{x=0,y=10,z=0}, {x=0,y=-1,z=0}, {x=1,y=1,z=1}"), "0 9 0");
    // Other keys count for the size and leave their component 0.
    EXPECT_EQ(trace("{a=4,b=5,c=6}, {x=1,y=2,z=3}, {x=1,y=1,z=1}"), "1 2 3");

    Object* floor = collisiontest::addFloor(scene, 0);
    Camera& camera = *scene.camera;
    camera.scale = DoubleVector3d(1.1, 8.3, 1);
    lua_State* L = host()->state;
    ASSERT_TRUE(host()->run("r = physics.trace({x=0,y=10,z=0}, {x=0,y=-20,z=0}, {x=2,y=2,z=2})"));
    lua_getglobal(L, "r");
    lua_getfield(L, -1, "y");
    EXPECT_NEAR(lua_tonumber(L, -1), 2.002, 1e-4);  // 0.001 of the radius above the floor
    lua_pop(L, 2);
    EXPECT_EQ(camera.packet.collidedObject, floor);  // the trace used the camera's packet
    // The camera's radii come back rounded to float.
    EXPECT_EQ(camera.scale.x, static_cast<double>(1.1f));
    EXPECT_EQ(camera.scale.y, static_cast<double>(8.3f));
    EXPECT_EQ(camera.scale.z, 1);
    EXPECT_TRUE(console()->messages.empty());
}

TEST_F(PhysicsTable, BadArgumentsWriteOneLineAndGiveNothing) {
    struct Case {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"{x=0,y=0,z=0}, {x=0,y=0,z=0}", "Trace Error: bad arguments"},
        {"1, {x=0,y=0,z=0}, {x=1,y=1,z=1}", "Trace Error: bad arguments, from must be a vector3d"},
        {"{x=0,y=0}, {x=0,y=0,z=0}, {x=1,y=1,z=1}", "Trace Error: bad arguments, from wrong size"},
        {"{x=0,y=0,z=0}, 'up', {x=1,y=1,z=1}", "Trace Error: bad arguments, velocity must be vector3d"},
        {"{x=0,y=0,z=0}, {x=0,y=0,z=0,w=0}, {x=1,y=1,z=1}", "Trace Error: bad arguments, velocity vector wrong size"},
        {"{x=0,y=0,z=0}, {x=0,y=0,z=0}, true", "Trace Error: bad arguments, radius vector must be vector3d"},
        {"{x=0,y=0,z=0}, {x=0,y=0,z=0}, {}", "Trace Error: bad arguments, radius wrong number of arguments"},
        // The first failure stops the checks.
        {"{x=0}, 2, 3", "Trace Error: bad arguments, from wrong size"},
    };
    for (const Case& k : cases) {
        clearConsole();
        EXPECT_EQ(trace(k.arguments), "nothing") << k.arguments;
        ASSERT_EQ(console()->messages.size(), 1u) << k.arguments;
        EXPECT_EQ(lastMessage(), k.message) << k.arguments;
    }
}

TEST_F(PhysicsTable, GravityAndCollideAreLive) {
    EXPECT_EQ(eval("physics.gravity.y"), "-10");
    EXPECT_EQ(eval("physics.collide"), "slide");
    ASSERT_TRUE(host()->run("physics.gravity.y = 0 physics.gravity.x = 2"));
    EXPECT_EQ(physics.gravity.y, 0);
    EXPECT_EQ(physics.gravity.x, 2);
    // A walking camera no longer falls; it drifts by the sideways pull.
    Camera& camera = *scene.camera;
    engineTime.timeScale = 1;
    camera.move();
    EXPECT_EQ(camera.pos.y, 0);
    EXPECT_GT(camera.pos.x, 0);
    physics.gravity.x = 0;
}

}  // namespace
