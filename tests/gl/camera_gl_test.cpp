// The camera's projection and view as OpenGL receives them, the null's cross,
// and the picking list's projected boxes.

#include <gtest/gtest.h>
#include "gl.hpp"

#include "camera.hpp"
#include "conf.hpp"
#include "feedback_gl_support.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "picker_matrix.hpp"
#include "rift.hpp"

namespace {

struct CameraScene {
    Conf settings;
    Level scene;
    CameraScene() {
        conf = &settings;
        level = &scene;
        for (ovrPosef& pose : EyeRenderPose) pose = OVR::Posef();
        for (ovrMatrix4f& projection : riftProjection)
            projection = ovrMatrix4f_Projection({1, 1, 1.5f, 1.5f}, 1, 1000, ovrTrue);
    }
    ~CameraScene() {
        conf = nullptr;
        level = nullptr;
    }
};

Matrix4d4d current(GLenum which) {
    Matrix4d4d m;
    glGetFloatv(which, m.elements);
    return m;
}

void expectMatrix(const Matrix4d4d& actual, const Matrix4d4d& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << i;
}

// A projection of rows as OpenGL's column order.
Matrix4d4d fromRows(const ovrMatrix4f& rows) {
    Matrix4d4d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[rc(r, c)] = rows.M[r][c];
    return m;
}

}  // namespace

TEST(CameraGl, ProjectionPerEyeAndMode) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CameraScene s;
    Camera& camera = *s.scene.camera;

    // With a device, its projection of each eye, then half the
    // inter-pupillary distance to one side.
    ovrHmdDesc device{};
    Hmd = &device;
    for (int eye : {0, 1}) {
        camera.eye = eye;
        camera.adjust();
        Matrix4d4d expected = fromRows(riftProjection[eye]);
        expected.translate(eye == 0 ? 0.5f : -0.5f, 0, 0);
        expectMatrix(current(GL_PROJECTION_MATRIX), expected);
        Matrix4d4d identity;
        expectMatrix(current(GL_MODELVIEW_MATRIX), identity.loadIdentity());
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
    Hmd = nullptr;

    // Orthographic, fov 32 at 16/9: x from 0 to 32, y from 0 to 18.
    camera.eye = 0;
    camera.orthographic = true;
    camera.fov = 32;
    camera.adjust();
    Matrix4d4d ortho = current(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(ortho[0], 2.0f / 32, 1e-7);
    EXPECT_NEAR(ortho[5], 2.0f / 18, 1e-6);
    EXPECT_NEAR(ortho[12], -1 + 0.5f * 2 / 32, 1e-6);
    EXPECT_NEAR(ortho[13], -1, 1e-6);
    // Centred on the camera for the editor's views.
    camera.orthographicCentered = true;
    camera.adjust();
    ortho = current(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(ortho[0], 1.0f / 32, 1e-7);
    EXPECT_NEAR(ortho[12], 0.5f / 32, 1e-6);
    EXPECT_NEAR(ortho[13], 0, 1e-6);

    // Without widescreen the perspective follows the window's aspect.
    camera.orthographic = false;
    camera.fov = 90;
    s.settings.widescreenOn = false;
    s.settings.currentWidth = 1000;
    s.settings.currentHeight = 500;
    camera.adjust();
    Matrix4d4d perspective = current(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(perspective[5], 1, 1e-6);  // fov 90
    EXPECT_NEAR(perspective[0], 0.5f, 1e-6);

    // projectionMatrix multiplies onto what is there.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 2, 2);
    camera.projectionMatrix();
    EXPECT_NEAR(current(GL_PROJECTION_MATRIX)[5], 2, 1e-6);
    glMatrixMode(GL_MODELVIEW);
}

TEST(CameraGl, WithoutADeviceEachCameraHasItsOwnLens) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CameraScene s;
    s.settings.currentWidth = 1000;
    s.settings.currentHeight = 500;
    // riftProjection holds another lens, as the frame sets it from the
    // current level's camera; a shown level that is not current has its own.
    Camera other;
    other.fov = 60;
    other.near = 2;
    other.far = 300;
    // 60 degrees high (1 / tan 30 = 1.7320508) at the window's 2:1, from 2 to 300.
    const float f = 1.7320508f;
    const ovrMatrix4f lens = {{{f / 2, 0, 0, 0}, {0, f, 0, 0}, {0, 0, -302.0f / 298, -1200.0f / 298}, {0, 0, -1, 0}}};
    for (int eye : {0, 1}) {
        SCOPED_TRACE(eye);
        other.eye = eye;
        other.adjust();
        Matrix4d4d expected = fromRows(lens);
        expected.translate(eye == 0 ? 0.5f : -0.5f, 0, 0);
        expectMatrix(current(GL_PROJECTION_MATRIX), expected);
    }
}

TEST(CameraGl, ViewOfTheCurrentEye) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    CameraScene s;
    Camera& camera = *s.scene.camera;
    camera.pos = DoubleVector3d(1, 2, 3);
    camera.adjust();
    glScalef(5, 5, 5);  // replaced, not multiplied
    camera.transform();
    Matrix4d4d expected;
    expected.loadIdentity();
    expected.translate(-1, -2, -3);
    expectMatrix(current(GL_MODELVIEW_MATRIX), expected);

    // Each eye's own head pose.
    EyeRenderPose[1].Position = {0.05f, 0, 0};
    camera.eye = 1;
    camera.transform();
    EXPECT_NEAR(current(GL_MODELVIEW_MATRIX)[12], -2, 1e-5);

    glLoadIdentity();
    camera.rot = DoubleVector3d(10, 20, 30);
    camera.reverseTransform();
    Matrix4d4d turned;
    turned.loadIdentity();
    turned.translate(1, 2, 3);
    turned.rotateZ(30);
    turned.rotateY(20);
    turned.rotateX(10);
    expectMatrix(current(GL_MODELVIEW_MATRIX), turned);
    glLoadIdentity();
    camera.reverseTransformRot();
    EXPECT_NEAR(current(GL_MODELVIEW_MATRIX)[12], 0, 1e-6);
    EXPECT_NEAR(current(GL_MODELVIEW_MATRIX)[0], turned[0], 1e-6);
}

TEST(NullGl, CrossAtItsOwnTransformOrTheCallers) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    feedbackgl::identityMatrices();
    NullObject null;
    null.pos = FloatVector3d(0.5f, 0.25f, 0);
    null.scale = FloatVector3d(0.25f, 0.25f, 0.25f);
    feedbackgl::Primitives own = feedbackgl::feedback([&] { null.draw(); });
    ASSERT_EQ(own.lines, 3);
    // The first segment runs from (0, 1, 0) to (0, -1, 0) of the null's frame:
    // window x (0.5 + 1) * 400, y (0.25 +- 0.25 + 1) * 300.
    EXPECT_NEAR(own.lineEnds[0].x, 600, 1e-3);
    EXPECT_NEAR(own.lineEnds[0].y, 450, 1e-3);
    EXPECT_NEAR(own.lineEnds[1].y, 300, 1e-3);
    Matrix4d4d identity;
    expectMatrix(current(GL_MODELVIEW_MATRIX), identity.loadIdentity());

    feedbackgl::Primitives raw = feedbackgl::feedback([&] { null.drawRaw(); });
    ASSERT_EQ(raw.lines, 3);
    EXPECT_NEAR(raw.lineEnds[2].x, 800, 1e-3);  // (1, 0, 0) at the caller's identity
    EXPECT_NEAR(raw.lineEnds[3].x, 0, 1e-3);

    null.visible = false;
    EXPECT_EQ(feedbackgl::feedback([&] { null.draw(); }).lines, 0);
    EXPECT_EQ(feedbackgl::feedback([&] { null.drawRaw(); }).lines, 0);
}

TEST(PickerGl, HitsNearestFirst) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    // Window pixels as coordinates, exactly (a power of two); window depth (1 - z) / 2.
    glViewport(0, 0, 512, 512);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 512, 0, 512, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Both span x 100 to 200 and y 50 to 80; depths 0.4 and 0.2.
    Object farther, nearer;
    for (Object* mesh : {&farther, &nearer}) {
        mesh->worldBox.minX = 100;
        mesh->worldBox.maxX = 200;
        mesh->worldBox.minY = 50;
        mesh->worldBox.maxY = 80;
    }
    farther.worldBox.minZ = farther.worldBox.maxZ = 0.2f;
    nearer.worldBox.minZ = nearer.worldBox.maxZ = 0.6f;

    GlPickerMatrix picker;
    EXPECT_TRUE(picker.pick().empty());
    for (bool fartherFirst : {true, false}) {
        picker.clear();
        picker.pickX = 150;
        picker.pickY = -60;  // compared with the projected y range negated
        if (fartherFirst) picker.add(7, &farther);
        picker.add(3, &nearer);
        if (!fartherFirst) picker.add(7, &farther);
        EXPECT_EQ(picker.pick(), Array<int>({3, 7})) << fartherFirst;
    }
    struct Point {
        int x, y;
        bool hit;
    };
    const Point points[] = {{100, -80, true},  {200, -50, true},  {99, -60, false},
                            {201, -60, false}, {150, -81, false}, {150, 60, false}};
    for (const Point& p : points) {
        picker.pickX = p.x;
        picker.pickY = p.y;
        EXPECT_EQ(picker.pick().size(), p.hit ? 2u : 0u) << p.x << " " << p.y;
    }
    picker.clear();
    EXPECT_EQ(picker.pickX, 150);
    EXPECT_TRUE(picker.pick().empty());
}
