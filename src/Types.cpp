#include "Types.hpp"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "HelperLibMath.hpp"

// ---- Box3d -----------------------------------------------------------------

static void growAxis(bool& set, float& lo, float& hi, float c) {
    if (!set) {
        lo = hi = c;
        set = true;
        return;
    }
    if (c > hi) hi = c;
    if (c < lo) lo = c;
}

Box3d& Box3d::operator+=(const FloatVector4d& p) {
    growAxis(setX, minX, maxX, p.x);
    growAxis(setY, minY, maxY, p.y);
    growAxis(setZ, minZ, maxZ, p.z);
    return *this;
}

Box3d& Box3d::operator+=(const Box3d& b) {
    if (b.maxX > maxX) maxX = b.maxX;
    if (b.minX < minX) minX = b.minX;
    if (b.maxY > maxY) maxY = b.maxY;
    if (b.minY < minY) minY = b.minY;
    if (b.maxZ > maxZ) maxZ = b.maxZ;
    if (b.minZ < minZ) minZ = b.minZ;
    return *this;
}

bool Box3d::inside(const FloatVector3d& p) const {
    return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY && minZ <= p.z && p.z <= maxZ;
}

// The eight corners in the order the distance members walk them.
static void corners(const Box3d& b, FloatVector3d out[8]) {
    out[0] = FloatVector3d(b.maxX, b.maxY, b.minZ);
    out[1] = FloatVector3d(b.minX, b.maxY, b.minZ);
    out[2] = FloatVector3d(b.minX, b.maxY, b.maxZ);
    out[3] = FloatVector3d(b.maxX, b.maxY, b.maxZ);
    out[4] = FloatVector3d(b.maxX, b.minY, b.minZ);
    out[5] = FloatVector3d(b.minX, b.minY, b.minZ);
    out[6] = FloatVector3d(b.minX, b.minY, b.maxZ);
    out[7] = FloatVector3d(b.maxX, b.minY, b.maxZ);
}

float Box3d::closestDistance(const FloatVector3d& p) const {
    FloatVector3d c[8];
    corners(*this, c);
    float best = (c[0] - p).magnitude();
    for (int i = 1; i < 8; i++) {
        float d = (c[i] - p).magnitude();
        if (d < best) best = d;
    }
    return best;
}

float Box3d::averageDistance(const FloatVector3d& p) const {
    FloatVector3d c[8];
    corners(*this, c);
    float sum = 0;
    for (int i = 0; i < 8; i++) sum += (c[i] - p).magnitude();
    return sum * 0.125f;
}

// A later corner lying on the plane (distance 0) never replaces a positive result.
float Box3d::closestDistance(const Plane3d& pl) const {
    FloatVector3d c[8];
    corners(*this, c);
    float best = math.distance(pl, c[0]);
    for (int i = 1; i < 8; i++) {
        float d = math.distance(pl, c[i]);
        if (d > 0 && d < best) best = d;
    }
    return best;
}

// The smallest positive signed distance; the first corner's when none is positive.
float Box3d::closestDistanceSigned(const Plane3d& pl) const {
    FloatVector3d c[8];
    corners(*this, c);
    float best = math.distanceSigned(pl, c[0]);
    for (int i = 1; i < 8; i++) {
        float d = math.distanceSigned(pl, c[i]);
        if (d > 0 && (d < best || best < 0)) best = d;
    }
    return best;
}

// ---- Matrix4d4d ------------------------------------------------------------

Matrix4d4d& Matrix4d4d::loadIdentity() {
    for (float& e : elements) e = 0;
    elements[0] = elements[5] = elements[10] = elements[15] = 1;
    return *this;
}

// M * T(x, y, z): the translation is taken in M's (possibly scaled and rotated) space.
void Matrix4d4d::translate(float x, float y, float z) {
    float* e = elements;
    for (int i = 0; i < 4; i++) e[12 + i] += (e[i] * x + e[4 + i] * y) + e[8 + i] * z;
}

Matrix4d4d& Matrix4d4d::translateRaw(float x, float y, float z) {
    elements[12] += x;
    elements[13] += y;
    elements[14] += z;
    return *this;
}

void Matrix4d4d::scale(float x, float y, float z) {
    Matrix4d4d s(x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1);
    *this = *this * s;
}

void Matrix4d4d::rotateX(float degrees) {
    float c = math.cosDegrees(degrees), s = math.sinDegrees(degrees);
    Matrix4d4d r(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    *this = *this * r;
}

void Matrix4d4d::rotateY(float degrees) {
    float c = math.cosDegrees(degrees), s = math.sinDegrees(degrees);
    Matrix4d4d r(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    *this = *this * r;
}

void Matrix4d4d::rotateZ(float degrees) {
    float c = math.cosDegrees(degrees), s = math.sinDegrees(degrees);
    Matrix4d4d r(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    *this = *this * r;
}

// affine() on the bit patterns: 0 when the bottom row is exactly 0, 0, 0, 1. Masking the sign bit keeps
// -0 equal to 0, and a NaN never matches, exactly as the float comparisons.
struct BottomRow {
    std::uint32_t zeros;  // elements 3, 7 and 11, or-ed
    std::uint32_t one;    // element 15
    explicit BottomRow(const float* e) {
        std::uint32_t b3, b7, b11;
        std::memcpy(&b3, e + 3, 4);
        std::memcpy(&b7, e + 7, 4);
        std::memcpy(&b11, e + 11, 4);
        std::memcpy(&one, e + 15, 4);
        zeros = b3 | b7 | b11;
    }
    std::uint32_t offAffine() const { return (zeros & 0x7fffffffu) | (one ^ 0x3f800000u); }
};

// Both operands affine, tested at once: one mask for the six zeros.
static bool bothAffine(const BottomRow& m, const BottomRow& n) {
    return (((m.zeros | n.zeros) & 0x7fffffffu) | (m.one ^ 0x3f800000u) | (n.one ^ 0x3f800000u)) == 0;
}

// Four floats in one register: a column of a matrix, and the same bits as integers.
typedef float MatrixColumn __attribute__((vector_size(16)));
typedef std::uint32_t MatrixColumnBits __attribute__((vector_size(16)));

static MatrixColumn loadColumn(const float* e) {
    MatrixColumn column;
    std::memcpy(&column, e, sizeof column);
    return column;
}

// Element k of the column in all four lanes. On x86 the integer shuffle does it in one instruction that
// leaves its source alone, where the float shuffle needs a copy first.
template <int k>
static MatrixColumn spread(MatrixColumn column) {
#if defined(__SSE2__)
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(column), k * 0x55));
#else
    return __builtin_shufflevector(column, column, k, k, k, k);
#endif
}

// The upper three rows of a column, with the bottom row's element put in.
static MatrixColumn withBottom(MatrixColumn column, MatrixColumnBits bottom) {
    const MatrixColumnBits upper = {~0u, ~0u, ~0u, 0u};
    return reinterpret_cast<MatrixColumn>((reinterpret_cast<MatrixColumnBits>(column) & upper) | (bottom & ~upper));
}

// Every transform goes through here, so the product skips the multiplications by the known zeros and
// ones of an affine operand (bottom row exactly 0, 0, 0, 1). Two affine operands give an exactly
// affine product, with no rounding residue in its bottom row. Each element keeps the summation order
// k = 0, 1, 2, 3. A column of the result is worked out in one register for all four rows at once and
// its bottom row settled there, so that each column is stored whole (a store of the column followed by
// one into its last element would make every later read of the column wait for both).
Matrix4d4d Matrix4d4d::operator*(const Matrix4d4d& n) const {
    const BottomRow bottomM(elements), bottomN(n.elements);
    const MatrixColumn a0 = loadColumn(elements), a1 = loadColumn(elements + 4), a2 = loadColumn(elements + 8),
                       a3 = loadColumn(elements + 12);
    Matrix4d4d out{Unset()};
    float* o = out.elements;
    if (bothAffine(bottomM, bottomN)) {
        // Both affine, the case of every transform built from the identity: n's columns 0 to 2 end in 0
        // and its column 3 in 1, so the fourth term drops or is M's column 3.
        for (int c = 0; c < 4; c++) {
            const MatrixColumn b = loadColumn(n.elements + 4 * c);
            MatrixColumn column = (a0 * spread<0>(b) + a1 * spread<1>(b)) + a2 * spread<2>(b);
            if (c == 3) column = column + a3;
            column = withBottom(column, MatrixColumnBits{0, 0, 0, c == 3 ? 0x3f800000u : 0u});
            std::memcpy(o + 4 * c, &column, sizeof column);
        }
        return out;
    }
    const std::uint32_t offM = bottomM.offAffine(), offN = bottomN.offAffine();
    for (int c = 0; c < 4; c++) {
        const MatrixColumn b = loadColumn(n.elements + 4 * c);
        MatrixColumn column = (a0 * spread<0>(b) + a1 * spread<1>(b)) + a2 * spread<2>(b);
        if (offN != 0)
            column = column + a3 * spread<3>(b);
        else if (c == 3)
            column = column + a3;
        // An affine M passes n's bottom row through unchanged.
        if (offM == 0) column = withBottom(column, reinterpret_cast<MatrixColumnBits>(b));
        std::memcpy(o + 4 * c, &column, sizeof column);
    }
    return out;
}

Matrix4d4d Matrix4d4d::operator*(float f) const {
    Matrix4d4d out;
    for (int i = 0; i < 16; i++) out.elements[i] = elements[i] * f;
    return out;
}

FloatVector4d Matrix4d4d::operator*(const FloatVector4d& v) const {
    const float* e = elements;
    FloatVector4d out;
    out.x = ((e[0] * v.x + e[4] * v.y) + e[8] * v.z) + e[12] * v.w;
    out.y = ((e[1] * v.x + e[5] * v.y) + e[9] * v.z) + e[13] * v.w;
    out.z = ((e[2] * v.x + e[6] * v.y) + e[10] * v.z) + e[14] * v.w;
    out.w = ((e[3] * v.x + e[7] * v.y) + e[11] * v.z) + e[15] * v.w;
    return out;
}

Matrix4d4d Matrix4d4d::operator+(const Matrix4d4d& n) const {
    Matrix4d4d out;
    for (int i = 0; i < 16; i++) out.elements[i] = elements[i] + n.elements[i];
    return out;
}

Matrix4d4d Matrix4d4d::operator-(const Matrix4d4d& n) const {
    Matrix4d4d out;
    for (int i = 0; i < 16; i++) out.elements[i] = elements[i] - n.elements[i];
    return out;
}

static void swapElements(float& a, float& b) {
    float t = a;
    a = b;
    b = t;
}

Matrix4d4d& Matrix4d4d::transpose() {
    float* e = elements;
    swapElements(e[1], e[4]);
    swapElements(e[2], e[8]);
    swapElements(e[3], e[12]);
    swapElements(e[6], e[9]);
    swapElements(e[7], e[13]);
    swapElements(e[11], e[14]);
    return *this;
}

static float det3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// adj(M) / det(M), no test of the determinant: a singular matrix turns into infinities and NaNs.
Matrix4d4d& Matrix4d4d::invert() {
    // m[r][c] is row r, column c of the mathematical matrix.
    float m[4][4];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) m[r][c] = elements[rc(r, c)];
    // cof[r][c]: signed 3x3 determinant of the minor without row r and column c.
    float cof[4][4];
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            float s[9];
            int k = 0;
            for (int i = 0; i < 4; i++) {
                if (i == r) continue;
                for (int j = 0; j < 4; j++)
                    if (j != c) s[k++] = m[i][j];
            }
            float d = det3(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
            cof[r][c] = ((r + c) & 1) ? -d : d;
        }
    }
    float det = ((m[0][0] * cof[0][0] + m[0][1] * cof[0][1]) + m[0][2] * cof[0][2]) + m[0][3] * cof[0][3];
    float inv = 1.0f / det;
    // The inverse is the transposed cofactor matrix times 1 / det.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) elements[rc(r, c)] = cof[c][r] * inv;
    return *this;
}

FloatVector4d Matrix4d4d::row(int i) const {
    if (i < 0 || i > 3) return FloatVector4d();
    return FloatVector4d(elements[4 * i], elements[4 * i + 1], elements[4 * i + 2], elements[4 * i + 3]);
}

FloatVector4d Matrix4d4d::column(int i) const {
    if (i < 0 || i > 2) i = 3;
    return FloatVector4d(elements[i], elements[i + 4], elements[i + 8], elements[i + 12]);
}

// Below this cy the Y rotation is taken as +-90 degrees and z as 0 (gimbal lock).
static const double gimbalLimit = 1.9073486328125e-6;  // 2^-19

FloatVector3d Matrix4d4d::getRotation() const {
    const float* e = elements;
    double cy = std::sqrt(static_cast<double>(e[0] * e[0] + e[1] * e[1]));
    float fcy = static_cast<float>(cy);
    if (cy > gimbalLimit)
        return FloatVector3d(math.arctan2Degrees(e[6], e[10]), math.arctan2Degrees(-e[2], fcy),
                             math.arctan2Degrees(e[1], e[0]));
    return FloatVector3d(math.arctan2Degrees(-e[9], e[5]), math.arctan2Degrees(-e[2], fcy), 0);
}

FloatVector3d Matrix4d4d::getRotationReverse() const {
    const float* e = elements;
    double cy = std::sqrt(static_cast<double>(e[0] * e[0] + e[4] * e[4]));
    float fcy = static_cast<float>(cy);
    float x, y, z;
    if (cy > gimbalLimit) {
        x = math.arctan2Degrees(e[9], e[10]);
        y = math.arctan2Degrees(-e[8], fcy);
        z = math.arctan2Degrees(e[4], e[0]);
    } else {
        x = math.arctan2Degrees(-e[6], e[5]);
        y = math.arctan2Degrees(-e[8], fcy);
        z = 0;
    }
    return FloatVector3d(-x, -y, -z);
}
