/*
 * Checks the 4x4 matrix type: element layout, transforms, products, inversion and reading Euler
 * angles back. Elements are stored column by column, so 12 to 14 hold the translation and 3, 7, 11
 * and 15 form the bottom row. An affine matrix has 0 0 0 1 there, which lets the product skip
 * terms. The helpers build matrices and two reference products: one in double for closeness, one
 * that repeats the shortcuts for equality to the bit.
 */
#include "HelperLibMath.hpp"
#include "Types.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

Matrix4d4d identity() {
    Matrix4d4d m;
    m.loadIdentity();
    return m;
}

// Bit for bit: no -0 either.
void expectBottomRowExact(const Matrix4d4d& m) {
    // The sign needs its own check because -0.0f compares equal to 0.0f.
    for (int i : {3, 7, 11}) {
        EXPECT_EQ(m[i], 0.0f) << i;
        EXPECT_FALSE(std::signbit(m[i])) << i;
    }
    EXPECT_EQ(m[15], 1.0f);
}

// Textbook product, every element summed over all four k.
Matrix4d4d plainProduct(const Matrix4d4d& a, const Matrix4d4d& b) {
    Matrix4d4d out;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) {
            // Summing in double keeps the reference's rounding error far below the tolerances used
            // against it.
            double sum = 0;
            for (int k = 0; k < 4; k++) sum += static_cast<double>(a[rc(r, k)]) * b[rc(k, c)];
            out[rc(r, c)] = static_cast<float>(sum);
        }
    return out;
}

// Well-conditioned, reproducible elements in -3 to 3.
Matrix4d4d sample(unsigned seed, bool affine) {
    Matrix4d4d m;
    for (int i = 0; i < 16; i++) {
        // Unsigned overflow wraps, so a seed gives the same elements on each run. Dropping the low
        // 8 of 32 bits leaves 24, which a float holds exactly; dividing by 2^24 gives 0 to below
        // 1, then scaled to the range.
        seed = seed * 1664525u + 1013904223u;
        m[i] = static_cast<float>(seed >> 8) / (1 << 24) * 6 - 3;
    }
    if (affine) m[3] = m[7] = m[11] = 0, m[15] = 1;
    return m;
}

TEST(Matrix, LayoutAndIndexHelpers) {
    Matrix4d4d m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], static_cast<float>(i));
    EXPECT_EQ(rc(1, 3), 13);
    EXPECT_EQ(rcR(1, 3), 7);
    EXPECT_EQ(m.row(1).y, 5.0f);
    // column(1) steps through the array by four, 1, 5, 9, 13, which is row 1 in the terms of rc.
    EXPECT_EQ(m.column(1).w, 13.0f);
    for (int bad : {5, -1}) {
        // The two accessors treat a bad index differently: row gives a zero vector, while column
        // falls back to index 3, as the next loop shows.
        FloatVector4d r = m.row(bad);
        EXPECT_EQ(r.x + r.y + r.z + r.w, 0.0f) << bad;
    }
    for (int bottom : {3, 7, -2}) {
        FloatVector4d c = m.column(bottom);
        EXPECT_EQ(c.x, 3.0f);
        EXPECT_EQ(c.w, 15.0f);
    }
    m.transpose();
    EXPECT_EQ(m[1], 4.0f);
    EXPECT_EQ(m[12], 3.0f);
    EXPECT_EQ(m[14], 11.0f);
}

TEST(Matrix, TranslateWorksInScaledSpaceTranslateRawDoesNot) {
    Matrix4d4d m = identity();
    m.translate(1, 2, 3);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);

    Matrix4d4d scaled = identity();
    scaled.scale(2, 2, 2);
    Matrix4d4d raw = scaled;
    // translate multiplies on the right, so its offset passes through the scale: 1 * 2 = 2.
    // translateRaw adds the 1 as it is.
    scaled.translate(1, 0, 0);
    EXPECT_EQ(scaled[12], 2.0f);
    raw.translateRaw(1, 0, 0);
    EXPECT_EQ(raw[12], 1.0f);
    expectBottomRowExact(scaled);
}

TEST(Matrix, RotationsInheritSinglePrecisionDegrees) {
    Matrix4d4d m = identity();
    m.rotateZ(90);
    EXPECT_EQ(m[1], 1.0f);
    EXPECT_EQ(m[4], -1.0f);
    EXPECT_EQ(m[0], -4.371139e-8f);
    EXPECT_EQ(m[5], -4.371139e-8f);
    expectBottomRowExact(m);

    Matrix4d4d x = identity();
    x.rotateX(90);
    EXPECT_EQ(x[6], 1.0f);  // OpenGL's counter-clockwise convention
    EXPECT_EQ(x[9], -1.0f);
    Matrix4d4d y = identity();
    y.rotateY(90);
    // Turning about y carries z towards x, so the positive sine sits in row 0, column 2, and the
    // signs look reversed beside rotateX.
    EXPECT_EQ(y[8], 1.0f);
    EXPECT_EQ(y[2], -1.0f);
}

TEST(Matrix, ProductMatchesPlainProductInEveryShortcut) {
    struct Case {
        bool affineA, affineB;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        Matrix4d4d a = sample(3, c.affineA), b = sample(19, c.affineB);
        Matrix4d4d got = a * b, want = plainProduct(a, b);
        for (int i = 0; i < 16; i++) EXPECT_NEAR(got[i], want[i], 1e-4f) << i << " " << c.affineA << c.affineB;
    }
}

TEST(Matrix, AffineProductsKeepAnExactBottomRow) {
    Matrix4d4d m = identity();
    m.translate(3, -2, 7);
    m.rotateZ(33);
    m.rotateY(-71);
    m.rotateX(12.5f);
    m.scale(0.3f, 2, 5);
    expectBottomRowExact(m);
    expectBottomRowExact(m * m);
    Matrix4d4d negZero = m;
    negZero[3] = -0.0f;  // still affine
    expectBottomRowExact(negZero * negZero);
    // A non-affine right operand hands its bottom row through unchanged.
    Matrix4d4d n = sample(9, false);
    // With 0 0 0 1 as the bottom row of m, the last row of the product is exactly that of n,
    // without rounding.
    Matrix4d4d p = m * n;
    for (int c = 0; c < 4; c++) EXPECT_EQ(p[rc(3, c)], n[rc(3, c)]);
}

namespace {

// The product as its four cases define it, element by element in single precision.
Matrix4d4d shortcutProduct(const Matrix4d4d& m, const Matrix4d4d& n) {
    Matrix4d4d out;
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            // The grouping is part of the definition: float addition is not associative, so
            // another order could change the last bit.
            float sum = (m[rc(r, 0)] * n[rc(0, c)] + m[rc(r, 1)] * n[rc(1, c)]) + m[rc(r, 2)] * n[rc(2, c)];
            // For an affine n the fourth factor is known. It is 0 in columns 0 to 2, where the
            // term is left out, and 1 in column 3, where the element of m is added unmultiplied.
            if (!n.affine())
                sum = sum + m[rc(r, 3)] * n[rc(3, c)];
            else if (c == 3)
                sum = sum + m[rc(r, 3)];
            out[rc(r, c)] = sum;
        }
    if (m.affine())
        for (int c = 0; c < 4; c++) out[rc(3, c)] = n.affine() ? (c == 3 ? 1.0f : 0.0f) : n[rc(3, c)];
    return out;
}

}  // namespace

TEST(Matrix, ProductIsItsCaseToTheBit) {
    // Negative zeros, which a plain sum would turn positive, and infinities,
    // which a multiplication by a known zero would turn into NaN.
    Matrix4d4d signs = identity();
    signs[0] = -0.0f;
    signs[5] = -1;
    signs[12] = -0.0f;
    Matrix4d4d far = sample(5, true);
    far[12] = std::numeric_limits<float>::infinity();
    const Matrix4d4d operands[] = {sample(3, true), sample(19, false), signs, far, sample(7, false)};
    for (const Matrix4d4d& a : operands)
        for (const Matrix4d4d& b : operands) {
            const Matrix4d4d got = a * b, want = shortcutProduct(a, b);
            // Comparing bytes tells -0 from 0, which == would not, and lets equal NaN patterns
            // match.
            EXPECT_EQ(std::memcmp(got.elements, want.elements, sizeof got.elements), 0)
                << a.affine() << b.affine() << " " << a[0] << " " << b[0];
        }
}

TEST(Matrix, TransformsPointsAsColumnVectors) {
    Matrix4d4d m = identity();
    m.translate(10, 0, 0);
    m.rotateZ(90);
    // The last transform applied to m acts first: (1, 0, 0) turns to (0, 1, 0) and then moves to
    // (10, 1, 0). With w = 0, as below, the move drops out.
    FloatVector4d p = m * FloatVector4d(1, 0, 0, 1);
    EXPECT_NEAR(p.x, 10, 1e-6f);
    EXPECT_NEAR(p.y, 1, 1e-6f);
    EXPECT_EQ(p.w, 1.0f);
    FloatVector4d dir = m * FloatVector4d(1, 0, 0, 0);
    EXPECT_NEAR(dir.x, 0, 1e-6f);
}

TEST(Matrix, ScalarSumAndDifference) {
    Matrix4d4d a = identity();
    Matrix4d4d twice = a * 2.0f;
    EXPECT_EQ(twice[15], 2.0f);
    EXPECT_EQ((twice - a)[0], 1.0f);
    EXPECT_EQ((twice + a)[5], 3.0f);
    EXPECT_EQ(a[0], 1.0f);  // operands unchanged
}

TEST(Matrix, Invert) {
    Matrix4d4d id = identity();
    id.invert();
    Matrix4d4d want = identity();
    for (int i = 0; i < 16; i++) EXPECT_EQ(id[i], want[i]);

    Matrix4d4d m = identity();
    m.translate(1, 2, 3);
    m.rotateY(40);
    m.scale(2, 3, 4);
    Matrix4d4d inv = m;
    inv.invert();
    Matrix4d4d round = m * inv;
    for (int i = 0; i < 16; i++) EXPECT_NEAR(round[i], want[i], 1e-5f) << i;

    Matrix4d4d general = sample(4, false);
    Matrix4d4d ginv = general;
    ginv.invert();
    // The plain product keeps a mistake in operator* from hiding one in invert.
    Matrix4d4d g = plainProduct(general, ginv);
    for (int i = 0; i < 16; i++) EXPECT_NEAR(g[i], want[i], 1e-3f) << i;

    Matrix4d4d zero;
    zero.invert();
    EXPECT_FALSE(std::isfinite(zero[0]));
}

TEST(Matrix, GetRotationRecoversEulerAngles) {
    FloatVector3d r = identity().getRotation();
    EXPECT_EQ(r, FloatVector3d(0, 0, 0));

    Matrix4d4d m = identity();
    m.rotateZ(30);
    m.rotateY(20);
    m.rotateX(10);
    r = m.getRotation();
    EXPECT_NEAR(r.x, 10, 1e-4f);
    EXPECT_NEAR(r.y, 20, 1e-4f);
    EXPECT_NEAR(r.z, 30, 1e-4f);

    // The reverse form reads the transposed (inverse) rotation, so rebuilding with the negated angles
    // in the reverse order gives the same answer.
    Matrix4d4d back = identity();
    back.rotateX(-10);
    back.rotateY(-20);
    back.rotateZ(-30);
    FloatVector3d rev = back.getRotationReverse();
    EXPECT_NEAR(rev.x, -10, 1e-4f);
    EXPECT_NEAR(rev.y, -20, 1e-4f);
    EXPECT_NEAR(rev.z, -30, 1e-4f);
}

TEST(Matrix, GetRotationTakesGimbalBranchBelowTwoToMinus19) {
    Matrix4d4d m = identity();
    m.rotateZ(25);  // lost in the gimbal branch: z comes back 0
    m.rotateY(90);
    double cy = std::sqrt(static_cast<double>(m[0] * m[0] + m[1] * m[1]));
    // Makes sure the matrix really reaches the gimbal branch, whose limit is 2^-19; otherwise the
    // checks below would test the wrong path.
    ASSERT_LE(cy, 1.9073486328125e-6);
    FloatVector3d r = m.getRotation();
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_NEAR(r.y, 90, 1e-4f);
    // With y at 90 the x and z turns share an axis, so the 25 degrees about z come back as -25
    // about x.
    EXPECT_NEAR(r.x, -25, 1e-4f);

    // Just above the limit the ordinary branch runs and z is read from e1, e0.
    Matrix4d4d edge = identity();
    edge[0] = 0;
    // 2e-6 lies just over 2^-19, about 1.907e-6, so z is the angle of (0, 2e-6), which is 90;
    // 1.9e-6 lies just under.
    edge[1] = 2e-6f;
    EXPECT_NEAR(edge.getRotation().z, 90, 1e-4f);
    edge[1] = 1.9e-6f;
    EXPECT_EQ(edge.getRotation().z, 0.0f);
}

}  // namespace
