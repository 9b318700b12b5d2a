// The camera's per-frame move (speeds, turning, the pitch limit, the forward
// and sideways directions, gravity) and its collide-and-slide against the
// level's collision meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "collision_test_support.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "physics.hpp"
#include "rift.hpp"
#include "timeingMac.hpp"

namespace {

// A current level, quiet input, the frame factor 1 and default gravity.
struct CameraMove : testing::Test {
    Level scene;
    Level* savedLevel = level;
    Camera& camera = *scene.camera;

    CameraMove() {
        level = &scene;
        reset();
    }
    ~CameraMove() override {
        reset();
        level = savedLevel;
    }
    static void reset() {
        keyboard = KEYBOARD();
        mouse = Mouse();
        console()->visible = false;
        engineTime.timeScale = 1;
        physics.gravity = FloatVector3d(0, -10, 0);
        EyeRenderPose[0] = EyeRenderPose[1] = ovrPosef{{0, 0, 0, 1}, {0, 0, 0}};
    }

    Object* triangle(FloatVector3d a, FloatVector3d b, FloatVector3d c) {
        return collisiontest::addTriangle(scene, a, b, c);
    }
    Object* floorAt(float y) { return collisiontest::addFloor(scene, y); }
};

ovrQuatf yawQuaternion(double degrees) {
    double half = degrees * M_PI / 360;
    return ovrQuatf{0, static_cast<float>(std::sin(half)), 0, static_cast<float>(std::cos(half))};
}

// Whether a word stands in a list of words separated by blanks.
bool holds(const std::string& words, const char* word) {
    return (" " + words + " ").find(" " + std::string(word) + " ") != std::string::npos;
}

TEST_F(CameraMove, SpeedTurnAndDirection) {
    struct Case {
        const char* held;  // the keys and buttons held, and "console" while it shows
        double headYaw, cameraYaw;
        DoubleVector3d move;  // from the origin, flying
        double yawAfter;
    };
    const Case cases[] = {
        {"up", 0, 0, {0, 0, -0.25}, 0},
        {"console up left", 0, 0, {0, 0, 0}, 3},  // the console takes the keys but turning
        {"console shift up", 0, 0, {0, 0, -0.5}, 0},
        {"shift ctrl up", 0, 0, {0, 0, -5}, 0},  // ctrl wins
        {"up rightButton", 0, 0, {0, 0, 0}, 0},  // they cancel
        {"down", 0, 0, {0, 0, 0.25}, 0},
        {"right", 0, 0, {0, 0, 0}, -3},
        {"period", 0, 0, {0.25, 0, 0}, 0},
        {"comma", 0, 0, {-0.25, 0, 0}, 0},
        // Head yaw 30 and camera yaw 60 add up to a quarter turn to the left.
        {"up", 30, 60, {-0.25, 0, 0}, 60},
        // Sideways follows the camera's yaw alone.
        {"period", 30, 90, {0, 0, -0.25}, 90},
    };
    for (const Case& k : cases) {
        reset();
        camera.pos = DoubleVector3d();
        camera.rot = DoubleVector3d(0, k.cameraYaw, 0);
        camera.fly = true;
        console()->visible = holds(k.held, "console");
        keyboard.shift = holds(k.held, "shift");
        keyboard.ctrl = holds(k.held, "ctrl");
        keyboard.arrowUp = holds(k.held, "up");
        keyboard.arrowDown = holds(k.held, "down");
        keyboard.arrowLeft = holds(k.held, "left");
        keyboard.arrowRight = holds(k.held, "right");
        keyboard.comma = holds(k.held, "comma");
        keyboard.period = holds(k.held, "period");
        mouse.r = holds(k.held, "rightButton");
        EyeRenderPose[0].Orientation = yawQuaternion(k.headYaw);
        camera.move();
        const std::string what = std::string(k.held) + " at yaw " + std::to_string(k.cameraYaw);
        EXPECT_NEAR(camera.pos.x, k.move.x, 2e-4) << what;
        EXPECT_NEAR(camera.pos.y, k.move.y, 1e-9) << what;
        EXPECT_NEAR(camera.pos.z, k.move.z, 2e-4) << what;
        EXPECT_DOUBLE_EQ(camera.rot.y, k.yawAfter) << what;
    }
}

TEST_F(CameraMove, MouseTurnsAndVerticalKeysCancel) {
    camera.fly = true;
    mouse.change = FloatVector2d(10, -20);
    keyboard.home = keyboard.home2 = true;  // the home key sets both
    mouse.wheelUp = true;
    camera.move();
    EXPECT_NEAR(camera.rot.y, -1, 1e-6);
    EXPECT_NEAR(camera.rot.x, -2, 1e-6);
    EXPECT_NEAR(camera.pos.y, 1.25, 1e-6);  // the wheel alone
}

TEST_F(CameraMove, FreezeAndPitchLimit) {
    camera.freeze = true;
    camera.limitXOn = true;  // start bounds 0 to 360
    camera.rot = DoubleVector3d(-10, 5, 0);
    keyboard.arrowUp = keyboard.arrowLeft = true;
    mouse.change = FloatVector2d(50, 50);
    camera.move();
    EXPECT_EQ(camera.pos.x, 0);
    EXPECT_EQ(camera.pos.y, 0);  // no gravity either
    EXPECT_EQ(camera.pos.z, 0);
    EXPECT_EQ(camera.rot.y, 5);
    EXPECT_EQ(camera.rot.x, 0);  // clamped while frozen

    camera.freeze = false;
    camera.fly = true;
    camera.limitXMin = 10;
    camera.limitXMax = 5;  // min above max: min wins
    keyboard.arrowLeft = false;
    keyboard.pageUp = true;
    camera.move();
    EXPECT_EQ(camera.rot.x, 10);
}

TEST_F(CameraMove, GravityIsNotAccumulated) {
    camera.pos = DoubleVector3d(0, 100, 0);
    for (int frame = 1; frame <= 4; ++frame) {
        camera.move();
        EXPECT_NEAR(camera.pos.y, 100 - 0.5 * frame, 1e-5) << frame;
    }
    engineTime.timeScale = 2;
    camera.move();
    EXPECT_NEAR(camera.pos.y, 97, 1e-5);
    physics.gravity.y = 0;
    camera.move();
    EXPECT_NEAR(camera.pos.y, 97, 1e-5);
}

TEST_F(CameraMove, WalkingCameraComesToRestAboveTheFloor) {
    Object* floor = floorAt(0);
    camera.pos = DoubleVector3d(0, 10, 0);
    double previous = camera.pos.y;
    int frames = 0;
    // Falls half a unit per frame until the ellipsoid (radius 8 on y) meets the floor.
    while (previous - 0.5 > 8.008 && frames < 10) {
        camera.move();
        EXPECT_NEAR(camera.pos.y, previous - 0.5, 1e-5);
        previous = camera.pos.y;
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    for (int frame = 0; frame < 20; ++frame) camera.move();
    // The lowest point stops 0.001 x scale.y short of the floor, and stays.
    EXPECT_NEAR(camera.pos.y - camera.scale.y, 0.008, 1e-4);
    EXPECT_EQ(camera.pos.x, 0);
    EXPECT_EQ(camera.pos.z, 0);
    EXPECT_EQ(camera.packet.collidedObject, floor);

    // Walking forward over it keeps the height.
    keyboard.arrowUp = true;
    for (int frame = 0; frame < 5; ++frame) camera.move();
    EXPECT_NEAR(camera.pos.y - camera.scale.y, 0.008, 1e-4);
    EXPECT_NEAR(camera.pos.z, -1.25, 1e-3);
}

TEST_F(CameraMove, SlidesAlongWallsAndCreases) {
    camera.scale = DoubleVector3d(1, 1, 1);
    // A wall in the plane x = 2, facing the camera.
    triangle({2, -100, -100}, {2, -100, 100}, {2, 100, 0});
    DoubleVector3d along = camera.GetPosition({0, 0, 0}, {2, 0, -2});
    EXPECT_NEAR(along.x, 0.999, 1e-4);  // 1.001 from the wall's plane
    EXPECT_NEAR(along.y, 0, 1e-6);
    EXPECT_NEAR(along.z, -2, 1e-3);  // the movement parallel to the wall goes on

    // A second wall in the plane z = -2: into the corner only the corner line is left.
    triangle({-100, -100, -2}, {100, -100, -2}, {0, 100, -2});
    DoubleVector3d corner = camera.GetPosition({0, 0, 0}, {3, 1, -3});
    EXPECT_NEAR(corner.x, 0.999, 1e-3);  // held off both walls
    EXPECT_NEAR(corner.z, -0.999, 1e-3);
    EXPECT_NEAR(corner.y, 1, 1e-4);  // the movement along the corner line goes on whole
}

// A step long enough to end past the wall's plane (a fast camera, a slow frame,
// a long trace) slides as a short one does.
TEST_F(CameraMove, AStepEndingPastTheWallSlidesAlongIt) {
    camera.scale = DoubleVector3d(1, 1, 1);
    triangle({2, -100, -100}, {2, -100, 100}, {2, 100, 0});
    const DoubleVector3d steps[] = {{2.5, 0, -4}, {4, 0, -4}, {10, 0, -4}, {3, 0.5, -1}};
    for (const DoubleVector3d& step : steps) {
        DoubleVector3d along = camera.GetPosition({0, 0, 0}, step);
        EXPECT_NEAR(along.x, 0.999, 1e-3) << step.x;
        EXPECT_NEAR(along.y, step.y, 1e-3) << step.x;
        EXPECT_NEAR(along.z, step.z, 1e-3) << step.x;
    }

    // Walking into it at 45 degrees at 10 frames a second.
    camera.scale = DoubleVector3d(1, 8, 1);
    camera.fly = false;
    physics.gravity.y = 0;
    engineTime.timeScale = 6;
    camera.rot.y = -45;
    keyboard.arrowUp = true;
    for (int frame = 0; frame < 4; ++frame) camera.move();
    EXPECT_NEAR(camera.pos.x, 0.999, 1e-3);
    EXPECT_NEAR(camera.pos.z, -4 * 1.5 / std::sqrt(2.0), 1e-2);
}

// A sphere that touches a wall, or reaches a hair into it (a slide at a shallow
// angle leaves it so once its position is rounded to float), is held by the
// wall and moves away from it or along it freely.
TEST_F(CameraMove, ASphereTouchingAWallNeitherEntersNorSticks) {
    camera.scale = DoubleVector3d(1, 1, 1);
    triangle({100, -100, -100}, {100, -100, 100}, {100, 100, 0});  // the plane x = 100, facing -x
    const double touching = 99, over = std::nextafter(99.0f, 100.0f);
    struct Case {
        double from;
        DoubleVector3d step;
        double x;  // where it ends on x; z goes the whole step
    } cases[] = {
        {touching, {0.5, 0, -0.5}, 99},   {touching, {0.25, 0, 0}, 99}, {over, {0.25, 0, -0.25}, 99},
        {over, {-0.25, 0, -0.25}, 98.75}, {over, {0, 0, -0.25}, 99},    {over, {-0.25, 0, 0}, 98.75},
    };
    for (const Case& c : cases) {
        DoubleVector3d reached = camera.GetPosition({c.from, 0, 0}, c.step);
        EXPECT_NEAR(reached.x, c.x, 2e-3) << c.from << " " << c.step.x << " " << c.step.z;
        EXPECT_NEAR(reached.z, c.step.z, 1e-4) << c.from << " " << c.step.x << " " << c.step.z;
    }
}

TEST_F(CameraMove, DegenerateTrianglesAndRadiiLeaveNoNumberlessPosition) {
    triangle({0, 0, 0}, {0, 0, 0}, {5, 0, -5});  // first two corners coincide: never hit
    triangle({-9, 0, 0}, {0, 0, 0}, {9, 0, 0});  // no area
    triangle({0, 5, 0}, {0, 5, 0}, {0, 5, 0});   // a point
    camera.pos = DoubleVector3d(0, 9, 0);
    for (int frame = 0; frame < 4; ++frame) camera.move();
    EXPECT_NEAR(camera.pos.y, 7, 1e-5);  // fell through all three

    floorAt(0);
    camera.pos = DoubleVector3d(0, 8.5, 0);
    physics.gravity.y = 0;  // a zero-length movement
    camera.move();
    EXPECT_NEAR(camera.pos.y, 8.5, 1e-6);

    // A zero radius divides by zero: the camera stays where it was.
    physics.gravity.y = -10;
    camera.scale = DoubleVector3d(0, 8, 1);
    camera.move();
    EXPECT_EQ(camera.pos.y, 8.5);
    camera.scale = DoubleVector3d(1, 8, 1);
    camera.rot.y = std::numeric_limits<double>::quiet_NaN();
    camera.fly = true;
    keyboard.arrowUp = true;
    camera.move();
    EXPECT_EQ(camera.pos.y, 8.5);
    EXPECT_EQ(camera.pos.z, 0);
}

}  // namespace
