// 3D particle systems and hair as OpenGL sees them: the two line paths give
// the same pixels, sprites lie in the x-y plane or turn with the camera, a
// sprite system without its picture draws points, and hair draws its segments
// and bends them only with a wind map.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <vector>

#include "bmp.hpp"
#include "camera.hpp"
#include "draw.hpp"
#include "feedback_gl_support.hpp"
#include "hair.hpp"
#include "hair_test_support.hpp"
#include "hardware.hpp"
#include "image_test_support.hpp"
#include "level_test_support.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "particle.hpp"
#include "random.hpp"
#include "timeingMac.hpp"

namespace {

class EffectsGl : public ::testing::Test {
protected:
    leveltest::CurrentLevel current;
    bool savedVbo = hardware.vbo;

    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        randomGen.RandomInit(5);
        engineTime.timeScale = 1;
    }
    void TearDown() override {
        hardware.vbo = savedVbo;
        sceneRepeat = false;
    }

    // The unit volume x, y in [-1, 1], looking down -z, cleared black.
    static void clear() {
        feedbackgl::identityMatrices();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    static std::vector<unsigned char> frame() {
        std::vector<unsigned char> pixels(overlaygl::windowWidth * overlaygl::windowHeight * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, overlaygl::windowWidth, overlaygl::windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(EffectsGl, BothLinePathsDrawTheSamePixels) {
    Particle rain;
    rain.area = FloatVector3d(1.6f, 1.6f, 0);
    rain.scale = FloatVector3d(0.05f, -0.2f, 0);
    rain.thickness = 2;
    rain.number = 60;
    rain.life = 1000;
    clear();
    hardware.vbo = false;
    rain.draw();
    const std::vector<unsigned char> immediate = frame();
    size_t lit = 0;
    for (size_t i = 0; i < immediate.size(); i += 3) lit += immediate[i] > 200 && immediate[i + 1] == 0;
    EXPECT_GT(lit, 60u * 20) << "red lines";

    clear();
    hardware.vbo = true;
    sceneRepeat = true;  // the same particles, unmoved
    rain.draw();
    EXPECT_TRUE(rain.lineBufferMade);
    EXPECT_TRUE(frame() == immediate);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(EffectsGl, SpritesTurnWithTheCameraUnlessOrientIsNone) {
    std::vector<unsigned char> white(4 * 4 * 3, 255);
    scripttest::resources();
    ASSERT_TRUE(bmp.save(Path("sprite.bmp"), imagetest::record(white, 4, 4, 3)));
    Particle drops;
    drops.number = 5;
    drops.type = "sprite";
    drops.area = FloatVector3d(1, 1, 0);
    drops.scale = FloatVector3d(0.2f, 0.2f, 0);
    drops.velocity = drops.velocityRandom = FloatVector3d(0, 0, 0);
    current.scene.camera->rot.y = 120;  // a = 60 degrees: the quads' right edges move in z
    clear();
    feedbackgl::Primitives before = feedbackgl::feedback([&] { drops.draw(); });
    EXPECT_EQ(before.points, 5) << "no picture yet: points";
    EXPECT_EQ(before.polygons, 0);

    ASSERT_TRUE(drops.load("sprite.bmp"));
    const struct {
        const char* orient;
        bool flat;
    } cases[] = {{"none", true}, {"", true}, {"xyz", false}};
    for (const auto& c : cases) {
        drops.orient = c.orient;
        feedbackgl::Primitives quads = feedbackgl::feedback([&] { drops.draw(); });
        EXPECT_EQ(quads.points, 0) << c.orient;
        EXPECT_EQ(quads.triangles, 5 * 2) << c.orient;
        ASSERT_FALSE(quads.corners.empty()) << c.orient;
        bool flat = true;
        for (const feedbackgl::WindowPoint& p : quads.corners)
            flat = flat && std::abs(p.z - quads.corners[0].z) < 1e-6f;
        EXPECT_EQ(flat, c.flat) << "orient '" << c.orient << "'";
    }
}

TEST_F(EffectsGl, HairDrawsItsSegmentsAndBendsOnlyInTheWind) {
    Object mesh;
    hairtest::addTriangle(mesh, FloatVector3d(-0.5f, -0.5f, 0), FloatVector3d(0.5f, -0.5f, 0),
                          FloatVector3d(0, 0.5f, 0), FloatVector3d(0, 0, 1));
    Hair grass;
    grass.object = &mesh;
    grass.number = 10;
    grass.length = 0.4f;
    grass.lengthRandom = 0;
    grass.curl = 0;
    grass.windPower = FloatVector3d(0.3f, 0, 0);
    clear();
    const feedbackgl::Primitives still = feedbackgl::feedback([&] { grass.draw(); });
    EXPECT_EQ(still.lines, 10 * 3);

    grass.windMap.bytes.assign(1, 255);
    grass.windMap.width = grass.windMap.height = 1;
    const feedbackgl::Primitives windy = feedbackgl::feedback([&] { grass.draw(); });
    ASSERT_EQ(windy.lines, 10 * 3);
    // The last segment's tip: bent by the whole wind power, 0.3 of the unit
    // volume's width (120 pixels); the root does not move.
    const float tipShift = windy.lineEnds[5].x - still.lineEnds[5].x;
    EXPECT_NEAR(tipShift, 0.3f * overlaygl::windowWidth / 2, 1);
    EXPECT_NEAR(windy.lineEnds[0].x, still.lineEnds[0].x, 1e-3f);
}

}  // namespace
