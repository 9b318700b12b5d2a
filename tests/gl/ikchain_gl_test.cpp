// The line figures of the inverse-kinematics nodes, read back through
// OpenGL's feedback mode in object coordinates with their colours.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <functional>
#include <vector>

#include "feedback_gl_support.hpp"
#include "ikchain.hpp"
#include "overlay_gl_support.hpp"

namespace {

// A position in object units with the colour that feedback reported for that vertex.
struct Point {
    float x, y, z;
    float r, g, b;
};
struct Segment {
    Point a, b;
};

// Object units map one to one onto a 64-unit cube around the origin.
const float half = 32;

// Window x and y run from 0 to 64, so 32 is taken off. Depth runs from 0 at the near side to 1 at
// the far side, against object z: depth 0 gives z = 32, 0.5 gives 0 and 1 gives -32.
Point objectPoint(const feedbackgl::WindowPoint& w) {
    return Point{w.x - half, w.y - half, (1 - 2 * w.z) * half, w.r, w.g, w.b};
}

// Records what the drawing emits as pairs of line ends. It replaces the viewport and both matrices
// without putting them back, and turns lighting off so that the colours read are the ones set by
// glColor.
std::vector<Segment> segments(const std::function<void()>& drawing) {
    glViewport(0, 0, 2 * static_cast<GLsizei>(half), 2 * static_cast<GLsizei>(half));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -half, half);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    feedbackgl::Primitives drawn = feedbackgl::feedback(drawing);
    EXPECT_EQ(drawn.polygons + drawn.points, 0) << "only lines";
    std::vector<Segment> found;
    // Two consecutive ends make one segment; the bound i + 1 leaves out an end without a partner.
    for (size_t i = 0; i + 1 < drawn.lineEnds.size(); i += 2)
        found.push_back(Segment{objectPoint(drawn.lineEnds[i]), objectPoint(drawn.lineEnds[i + 1])});
    return found;
}

// The middle of a segment: a cross's three arms all meet at its centre.
Point middle(const Segment& s) {
    return Point{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2, (s.a.z + s.b.z) / 2, s.a.r, s.a.g, s.a.b};
}

void expectAt(const Point& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
    EXPECT_NEAR(p.z, z, 1e-3);
}

void expectColour(const Point& p, float r, float g, float b) {
    EXPECT_NEAR(p.r, r, 1e-3);
    EXPECT_NEAR(p.g, g, 1e-3);
    EXPECT_NEAR(p.b, b, 1e-3);
}

void expectCurrentColour(float r, float g, float b) {
    // OpenGL writes four values for the current colour, so the array needs room for alpha although
    // it isn't compared.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0], r, 1e-3);
    EXPECT_NEAR(colour[1], g, 1e-3);
    EXPECT_NEAR(colour[2], b, 1e-3);
}

}  // namespace

TEST(IkChainGl, RootMarksItsJointEnds) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    IkRoot root;
    IkJoint first, second;
    first.length = second.length = 2;
    root.joints = {&first, &second};
    root.visible = true;

    // With both lengths 2 the joints end at x = 2 and x = 4. Turning the first by 90 degrees about
    // z carries the second along, to y = 2 and y = 4.
    struct Case {
        float firstTurn;
        FloatVector3d ends[2];
    };
    const Case cases[] = {{0, {{2, 0, 0}, {4, 0, 0}}}, {90, {{0, 2, 0}, {0, 4, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTurn);
        first.rot.z = c.firstTurn;
        glColor4f(0, 0.4f, 0, 1);
        std::vector<Segment> lines = segments([&] { root.draw(); });
        // Three arms for the root and three for the end of each of the two joints: 3 + 2 * 3 = 9.
        ASSERT_EQ(lines.size(), 9u);
        // The cross at the root: the arm along y first, then x, then z.
        expectAt(lines[0].a, 0, 1, 0);
        expectAt(lines[0].b, 0, -1, 0);
        expectAt(lines[1].a, 1, 0, 0);
        expectAt(lines[2].b, 0, 0, -1);
        expectColour(lines[0].a, 0, 0.4f, 0);
        for (int joint = 0; joint < 2; ++joint) {
            for (int arm = 0; arm < 3; ++arm) {
                const Segment& s = lines[static_cast<size_t>(3 + 3 * joint + arm)];
                const FloatVector3d& end = c.ends[joint];
                // The order and direction of the arms don't matter here, since the middle of each
                // must be the joint's end.
                expectAt(middle(s), end.x, end.y, end.z);
                expectColour(s.a, 0, 0, 0.4f);
            }
        }
        expectCurrentColour(0, 0.4f, 0);
    }

    // A hidden node draws nothing and leaves the colour alone.
    root.visible = false;
    glColor4f(1, 1, 1, 1);
    EXPECT_TRUE(segments([&] { root.draw(); }).empty());
    expectCurrentColour(1, 1, 1);
}

TEST(IkChainGl, JointAndEffectorFigures) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    IkJoint joint;
    joint.visible = true;
    // A length of 8 puts the square at x = 1, which keeps the expected coordinates whole.
    joint.length = 8;
    glColor4f(1, 1, 1, 1);
    std::vector<Segment> bone = segments([&] { joint.draw(); });
    // Six lines lie in the square's plane; eight follow, of which the first leaves the start at x
    // = 0 and the last leaves the tip at x = 8.
    ASSERT_EQ(bone.size(), 14u);
    // The square near the start, at x = length / 8, 0.25 from the axis.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(bone[i].a.x, 1, 1e-3);
        EXPECT_NEAR(bone[i].b.x, 1, 1e-3);
    }
    expectAt(bone[0].a, 1, 0.25f, 0);
    expectAt(bone[0].b, 1, 0, 0.25f);
    expectAt(bone[6].a, 0, 0, 0);
    expectAt(bone[6].b, 1, 0, 0.25f);
    expectAt(bone[13].a, 8, 0, 0);
    expectAt(bone[13].b, 1, 0.25f, 0);
    expectColour(bone[13].b, 1, 1, 1);

    // Without length the square's offset is 0 / 8 = 0 too, so the whole figure falls into the
    // plane x = 0.
    joint.length = 0;
    for (const Segment& s : segments([&] { joint.draw(); })) {
        EXPECT_NEAR(s.a.x, 0, 1e-3);
        EXPECT_NEAR(s.b.x, 0, 1e-3);
    }

    IkEffector effector;
    effector.visible = true;
    std::vector<Segment> mark = segments([&] { effector.draw(); });
    ASSERT_EQ(mark.size(), 3u);
    expectAt(middle(mark[1]), 0, 0, 0);
    expectColour(mark[1].a, 0.4f, 0, 0);
    // The effector's lines are red, but the colour it leaves current is green, so whatever is
    // drawn next without a colour of its own comes out green.
    expectCurrentColour(0, 0.4f, 0);
}
