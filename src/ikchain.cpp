/*
 * Draws chain roots, joints and effectors as line figures, and bends a chain in the xy plane
 * towards its effector's pos. The solver lays the chain out to find its end, works out one
 * gradient term per joint from that end, then changes the joints' rot.z, which the root's drawing
 * reads as well.
 */
#include "ikchain.hpp"

#include "gl.hpp"

#include <cmath>

#include "HelperLibMath.hpp"
#include "ObjectAddress.hpp"
#include "crossMark.hpp"

namespace {

void segment(float ax, float ay, float az, float bx, float by, float bz) {
    glVertex3f(ax, ay, az);
    glVertex3f(bx, by, bz);
}

// The colour the implicit-node pass draws in, restored after a figure of
// another colour.
void implicitColour() { glColor4f(0, 0.4f, 0, 1); }

// A missing root gives a shared empty chain, so loops over the result run zero times and callers
// need no null test.
const Array<IkJoint*>& chainOf(const IkRoot* root) {
    static const Array<IkJoint*> none;
    return root ? root->joints : none;
}

}  // namespace

void IkRoot::draw() const {
    if (!visible) return;
    // The root's own cross is drawn before the colour changes, so only the joint ends come after
    // the switch to blue.
    drawCross(FloatVector3d());
    glColor4f(0, 0, 0.4f, 1);
    Matrix4d4d m;
    m.loadIdentity();
    FloatVector3d p;
    // The matrix is not reset between joints: each rotation adds to those before it, and p moves
    // on along the turned x axis by the joint's length.
    for (const IkJoint* joint : joints) {
        m.rotateZ(joint->rot.z);
        m.rotateY(joint->rot.y);
        m.rotateX(joint->rot.x);
        FloatVector4d d = m * FloatVector4d(1, 0, 0, 0);
        p += FloatVector3d(d.x, d.y, d.z) * joint->length;
        drawCross(p);
    }
    implicitColour();
}

void IkJoint::draw() const {
    if (!visible) return;
    // The square sits an eighth of the way along: a bone of length 8 has it at x = 1.
    const float b = 0.125f * length, h = 0.25f;
    const float corners[4][3] = {{b, 0, h}, {b, 0, -h}, {b, -h, 0}, {b, h, 0}};
    glBegin(GL_LINES);
    segment(b, h, 0, b, 0, h);
    segment(b, h, 0, b, 0, -h);
    segment(b, -h, 0, b, 0, h);
    segment(b, -h, 0, b, 0, -h);
    segment(b, 0, h, b, 0, -h);
    segment(b, h, 0, b, -h, 0);
    for (const float* c : corners) segment(0, 0, 0, c[0], c[1], c[2]);
    for (const float* c : corners) segment(length, 0, 0, c[0], c[1], c[2]);
    glEnd();
}

void IkEffector::draw() const {
    if (!visible) return;
    glColor4f(0.4f, 0, 0, 1);
    drawCross(FloatVector3d());
    implicitColour();
}

FloatVector2d IkEffector::ikFsolve2d() const {
    float phi = 0;
    FloatVector2d end;
    for (const IkJoint* joint : chainOf(root)) {
        float theta = joint->rot.z;
        end.x += joint->length * math.cos(theta + phi);
        end.y += joint->length * math.sin(theta + phi);
        // Angles add up along the chain: two joints of length 1 at 90 and -90 degrees end at (1,
        // 1).
        phi += theta;
    }
    return end;
}

float IkEffector::ikFsolveFirstOrder(int i) const { return ikFsolveFirstOrder(i, ikFsolve2d()); }

// The index is not checked, and without a root no index is valid. With length 2, rot.z 0 and the
// end 3 above the goal, the term is 2 * 1 * 2 * 3 = 12.
float IkEffector::ikFsolveFirstOrder(int i, const FloatVector2d& end) const {
    const IkJoint* joint = chainOf(root)[i];
    float theta = joint->rot.z, length = joint->length;
    return length * math.cos(theta) * 2 * (end.y - pos.y) - length * math.sin(theta) * 2 * (end.x - pos.x);
}

void IkEffector::solveOnce() {
    const Array<IkJoint*>& joints = chainOf(root);
    Array<float> terms;
    float sum = 0;
    // No joint turns before every term is known: the end is the same for all.
    const FloatVector2d end = ikFsolve2d();
    for (size_t i = 0; i < joints.size(); ++i) {
        terms.push_back(ikFsolveFirstOrder(static_cast<int>(i), end));
        sum += terms.back() * terms.back();
    }
    float norm = math.sqrt(sum);
    // An empty chain, or one whose terms are all zero, stops here before the division by norm.
    if (norm == 0) return;
    // Dividing by norm fixes the step's overall size: terms 3 and 4 have norm 5, so the joints
    // turn by -0.003 and -0.004 degrees.
    for (size_t i = 0; i < joints.size(); ++i)
        joints[i]->rot.z = static_cast<float>(joints[i]->rot.z - terms[i] / norm * 0.005);
}

void IkEffector::solve() {
    for (int iteration = 0; iteration < 100; ++iteration) {
        FloatVector2d before = ikFsolve2d();
        solveOnce();
        FloatVector2d after = ikFsolve2d();
        pos = FloatVector3d(after.x, after.y, 0);
        FloatVector2d moved = before - after;
        // The squared distance is compared, which needs no root because the limit is 1.
        if (moved.x * moved.x + moved.y * moved.y <= 1) return;
    }
}
