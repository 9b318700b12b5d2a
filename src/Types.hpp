// The engine's small value types: vectors, colour, rays, boxes, plane and the 4x4 matrix.
// Plain data, copied freely; single precision unless a type says otherwise.
#pragma once

#include <cmath>

struct DoubleVector3d;
struct FloatVector3d;
struct Plane3d;

struct FloatVector2d {
    float x, y;

    FloatVector2d() : x(0), y(0) {}
    FloatVector2d(float x, float y) : x(x), y(y) {}

    float magnitude() const { return std::sqrt(x * x + y * y); }
    void normalize() {
        float inv = 1.0f / std::sqrt(x * x + y * y);
        x *= inv;
        y *= inv;
    }
    FloatVector2d normalized() const {
        float m = std::sqrt(x * x + y * y);
        return FloatVector2d(x / m, y / m);
    }
    FloatVector2d& operator/=(float f) {
        float inv = 1.0f / f;
        x *= inv;
        y *= inv;
        return *this;
    }
    FloatVector2d& operator/=(const FloatVector2d& v) {
        x /= v.x;
        y /= v.y;
        return *this;
    }
};

inline FloatVector2d operator+(const FloatVector2d& a, const FloatVector2d& b) {
    return FloatVector2d(a.x + b.x, a.y + b.y);
}
inline FloatVector2d operator-(const FloatVector2d& a, const FloatVector2d& b) {
    return FloatVector2d(a.x - b.x, a.y - b.y);
}
inline FloatVector2d operator*(float f, const FloatVector2d& v) { return FloatVector2d(v.x * f, v.y * f); }
inline FloatVector2d operator*(const FloatVector2d& v, float f) { return FloatVector2d(v.x * f, v.y * f); }
inline bool operator==(const FloatVector2d& a, const FloatVector2d& b) { return a.x == b.x && a.y == b.y; }

struct FloatVector3d {
    float x, y, z;

    FloatVector3d() : x(0), y(0), z(0) {}
    FloatVector3d(float x, float y, float z) : x(x), y(y), z(z) {}

    float magnitude() const { return std::sqrt((x * x + y * y) + z * z); }
    FloatVector3d& normalize() {
        float inv = 1.0f / magnitude();
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
    FloatVector3d normalized() const {
        float m = magnitude();
        return FloatVector3d(x / m, y / m, z / m);
    }
    // Cross product this x b.
    FloatVector3d operator%(const FloatVector3d& b) const {
        return FloatVector3d(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    FloatVector3d& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    FloatVector3d& operator*=(const FloatVector3d& v) {
        x *= v.x;
        y *= v.y;
        z *= v.z;
        return *this;
    }
    FloatVector3d& operator/=(float f) {
        float inv = 1.0f / f;
        x *= inv;
        y *= inv;
        z *= inv;
        return *this;
    }
    FloatVector3d& operator/=(const FloatVector3d& v) {
        x /= v.x;
        y /= v.y;
        z /= v.z;
        return *this;
    }
    void operator-=(const FloatVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    FloatVector3d& operator+=(const FloatVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
};

inline FloatVector3d operator+(const FloatVector3d& a, const FloatVector3d& b) {
    return FloatVector3d(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline FloatVector3d operator-(const FloatVector3d& a, const FloatVector3d& b) {
    return FloatVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline FloatVector3d operator+(const FloatVector3d& v, float f) { return FloatVector3d(v.x + f, v.y + f, v.z + f); }
inline FloatVector3d operator-(const FloatVector3d& v) { return FloatVector3d(-v.x, -v.y, -v.z); }
// Component-wise, not a dot product (that is Math::dotProduct).
inline FloatVector3d operator*(const FloatVector3d& a, const FloatVector3d& b) {
    return FloatVector3d(a.x * b.x, a.y * b.y, a.z * b.z);
}
inline FloatVector3d operator/(const FloatVector3d& a, const FloatVector3d& b) {
    return FloatVector3d(a.x / b.x, a.y / b.y, a.z / b.z);
}
inline FloatVector3d operator*(const FloatVector3d& v, float f) { return FloatVector3d(v.x * f, v.y * f, v.z * f); }
inline FloatVector3d operator*(float f, const FloatVector3d& v) { return FloatVector3d(v.x * f, v.y * f, v.z * f); }
// An int factor would otherwise be ambiguous between the float and the double forms.
inline FloatVector3d operator*(const FloatVector3d& v, int i) { return v * static_cast<float>(i); }
inline FloatVector3d operator*(const FloatVector3d& v, double d) {
    return FloatVector3d(static_cast<float>(v.x * d), static_cast<float>(v.y * d), static_cast<float>(v.z * d));
}
inline FloatVector3d operator/(const FloatVector3d& v, float f) { return FloatVector3d(v.x / f, v.y / f, v.z / f); }
inline bool operator==(const FloatVector3d& a, const FloatVector3d& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const FloatVector3d& a, const FloatVector3d& b) { return !(a == b); }
inline bool operator!=(const FloatVector3d& v, float f) { return v.x != f || v.y != f || v.z != f; }
// True when ANY component of a is smaller: callers use it as "not entirely above", not as an ordering.
inline bool operator<(const FloatVector3d& a, const FloatVector3d& b) { return a.x < b.x || a.y < b.y || a.z < b.z; }
// True when no component exceeds f (so a NaN component passes).
inline bool operator<(const FloatVector3d& v, float f) { return !(v.x > f) && !(v.y > f) && !(v.z > f); }
inline bool operator>(const FloatVector3d& v, int i) {
    float f = static_cast<float>(i);
    return v.x > f && v.y > f && v.z > f;
}

// Double precision, for the camera's collision code.
struct DoubleVector3d {
    double x, y, z;

    DoubleVector3d() : x(0), y(0), z(0) {}
    DoubleVector3d(double x, double y, double z) : x(x), y(y), z(z) {}
    explicit DoubleVector3d(const FloatVector3d& v) : x(v.x), y(v.y), z(v.z) {}

    double magnitude() const { return std::sqrt((x * x + y * y) + z * z); }
    // Deliberately single precision: the collision code was tuned against these results. The squared
    // length comes from the double components and is rounded once, like each component.
    DoubleVector3d normalized() const {
        float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        float m = std::sqrt(static_cast<float>((x * x + y * y) + z * z));
        return DoubleVector3d(fx / m, fy / m, fz / m);
    }
    DoubleVector3d& operator*=(float f) {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    DoubleVector3d& operator-=(const DoubleVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    DoubleVector3d& operator+=(const DoubleVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    DoubleVector3d& operator+=(const FloatVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
};

inline DoubleVector3d operator+(const DoubleVector3d& a, const DoubleVector3d& b) {
    return DoubleVector3d(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline DoubleVector3d operator-(const DoubleVector3d& a, const DoubleVector3d& b) {
    return DoubleVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline DoubleVector3d operator+(const DoubleVector3d& a, const FloatVector3d& b) {
    return DoubleVector3d(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline DoubleVector3d operator+(const FloatVector3d& a, const DoubleVector3d& b) { return b + a; }
inline DoubleVector3d operator-(const FloatVector3d& a, const DoubleVector3d& b) {
    return DoubleVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline DoubleVector3d operator-(const DoubleVector3d& a, const FloatVector3d& b) {
    return DoubleVector3d(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline DoubleVector3d operator-(const DoubleVector3d& v) { return DoubleVector3d(-v.x, -v.y, -v.z); }
inline DoubleVector3d operator*(double d, const DoubleVector3d& v) { return DoubleVector3d(v.x * d, v.y * d, v.z * d); }
inline DoubleVector3d operator*(const DoubleVector3d& v, double d) { return d * v; }

// A homogeneous point or direction (or an RGBA colour in x, y, z, w). 32 bytes: the first 16 carry
// nothing but are part of the raw file form, so they are kept and zeroed.
struct FloatVector4d {
    unsigned char unused[16];
    float x, y, z, w;

    FloatVector4d() : unused{}, x(0), y(0), z(0), w(0) {}
    FloatVector4d(float x, float y, float z, float w) : unused{}, x(x), y(y), z(z), w(w) {}

    FloatVector4d& operator/=(const float& f) {
        x /= f;
        y /= f;
        z /= f;
        w /= f;
        return *this;
    }
    FloatVector4d& operator+=(const FloatVector4d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        w += v.w;
        return *this;
    }
    void operator-=(const DoubleVector3d& d) {
        x = static_cast<float>(x - d.x);
        y = static_cast<float>(y - d.y);
        z = static_cast<float>(z - d.z);
    }
};
static_assert(sizeof(FloatVector4d) == 32, "FloatVector4d is stored raw as 32 bytes");

inline FloatVector4d operator+(const FloatVector4d& a, const FloatVector4d& b) {
    return FloatVector4d(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline FloatVector4d operator+(const FloatVector4d& v, float f) {
    return FloatVector4d(v.x + f, v.y + f, v.z + f, v.w + f);
}
inline FloatVector4d operator*(const FloatVector4d& v, float f) {
    return FloatVector4d(v.x * f, v.y * f, v.z * f, v.w * f);
}
inline FloatVector4d operator+(const FloatVector4d& v, int i) { return v + static_cast<float>(i); }
inline FloatVector4d operator*(const FloatVector4d& v, int i) { return v * static_cast<float>(i); }
inline FloatVector4d operator+(const FloatVector4d& v, double d) {
    return FloatVector4d(static_cast<float>(v.x + d), static_cast<float>(v.y + d), static_cast<float>(v.z + d),
                         static_cast<float>(v.w + d));
}
inline FloatVector4d operator+(double d, const FloatVector4d& v) { return v + d; }
inline FloatVector4d operator*(const FloatVector4d& v, double d) {
    return FloatVector4d(static_cast<float>(v.x * d), static_cast<float>(v.y * d), static_cast<float>(v.z * d),
                         static_cast<float>(v.w * d));
}
inline FloatVector4d operator*(double d, const FloatVector4d& v) { return v * d; }

// Plain records; zeroed by default so containers and locals never start with garbage.
struct IntVector2d {
    int x = 0, y = 0;
};
struct IntVector3d {
    int x = 0, y = 0, z = 0;
};
inline bool operator<(const IntVector3d& a, const IntVector3d& b) { return a.x < b.x && a.y < b.y && a.z < b.z; }
struct GLubyteVector3d {
    unsigned char x = 0, y = 0, z = 0;
};

struct Color {
    float r, g, b, a;

    Color() : r(1), g(1), b(1), a(1) {}
    Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
};
inline bool operator!=(const Color& p, const Color& q) { return p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a; }
inline bool operator==(const Color& p, const Color& q) { return !(p != q); }

struct Space2D {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline bool operator!=(const Space2D& p, const Space2D& q) {
    return p.x1 != q.x1 || p.y1 != q.y1 || p.x2 != q.x2 || p.y2 != q.y2;
}

// Two points, not a point and a direction.
struct Ray2d {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    float length() const {
        float dx = x2 - x1, dy = y2 - y1;
        return std::sqrt(dx * dx + dy * dy);
    }
    // 0 gives the start, 1 the end; other values extrapolate.
    FloatVector2d posAlong(float t) const { return FloatVector2d(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t); }
};

struct Ray3d {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};
inline bool operator==(const Ray3d& p, const Ray3d& q) {
    return p.x1 == q.x1 && p.y1 == q.y1 && p.z1 == q.z1 && p.x2 == q.x2 && p.y2 == q.y2 && p.z2 == q.z2;
}

// A normal (not necessarily unit length) and a point on the plane.
struct Plane3d {
    FloatVector3d normal;
    FloatVector3d point;
};

struct POS_2D {
    float x = 0, y = 0;
};
struct POS_3D {
    float x = 0, y = 0, z = 0;
};

struct Box2d {
    float minX, maxX, minY, maxY;

    Box2d() : minX(0), maxX(0), minY(0), maxY(0) {}
    Box2d(float minX, float maxX, float minY, float maxY) : minX(minX), maxX(maxX), minY(minY), maxY(maxY) {}
};

struct Box3d {
    // Whether the axis has received a point through += with a FloatVector4d.
    bool setX, setY, setZ;
    float minX, maxX, minY, maxY, minZ, maxZ;

    Box3d() : setX(false), setY(false), setZ(false), minX(0), maxX(0), minY(0), maxY(0), minZ(0), maxZ(0) {}

    // The first point on an unset axis becomes both its minimum and maximum.
    Box3d& operator+=(const FloatVector4d& p);
    // Union of the bounds; the set flags are neither read nor changed.
    Box3d& operator+=(const Box3d& b);
    bool inside(const FloatVector3d& p) const;
    float closestDistance(const FloatVector3d& p) const;
    float averageDistance(const FloatVector3d& p) const;
    float closestDistance(const Plane3d& pl) const;
    float closestDistanceSigned(const Plane3d& pl) const;
    // Defined with the ray-casting routines (vectormath.cpp).
    bool intersect(const FloatVector3d& origin, const FloatVector3d& direction) const;
};

// Element index of row r, column c: column-major (rc) and row-major (rcR).
inline int rc(int r, int c) { return r + 4 * c; }
inline int rcR(int r, int c) { return 4 * r + c; }

// 4x4 float matrix in OpenGL's column-major layout: row r, column c is elements[c * 4 + r].
// translate, scale and rotate* multiply on the right, like OpenGL's own matrix calls.
class Matrix4d4d {
public:
    float elements[16];

    // Zeroed; callers load the identity or assign a matrix before use.
    Matrix4d4d() : elements{} {}
    Matrix4d4d(float e0, float e1, float e2, float e3, float e4, float e5, float e6, float e7, float e8, float e9,
               float e10, float e11, float e12, float e13, float e14, float e15)
        : elements{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15} {}

    float& operator[](int i) { return elements[i]; }
    const float& operator[](int i) const { return elements[i]; }

    Matrix4d4d& loadIdentity();
    void translate(float x, float y, float z);
    Matrix4d4d& translateRaw(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotateX(float degrees);
    void rotateY(float degrees);
    void rotateZ(float degrees);

    Matrix4d4d operator*(const Matrix4d4d& n) const;
    Matrix4d4d operator*(float f) const;
    FloatVector4d operator*(const FloatVector4d& v) const;
    Matrix4d4d operator+(const Matrix4d4d& n) const;
    Matrix4d4d operator-(const Matrix4d4d& n) const;

    Matrix4d4d& transpose();
    Matrix4d4d& invert();
    // Elements 4i to 4i+3 (column i of the mathematical matrix); (0, 0, 0, 0) outside 0 to 3.
    FloatVector4d row(int i) const;
    // Elements i, i+4, i+8, i+12 (row i of the mathematical matrix); anything but 0 to 2 gives the bottom row.
    FloatVector4d column(int i) const;
    // Euler angles in degrees such that rotateZ(z), rotateY(y), rotateX(x) rebuild the rotation.
    FloatVector3d getRotation() const;
    FloatVector3d getRotationReverse() const;

    bool affine() const { return elements[3] == 0 && elements[7] == 0 && elements[11] == 0 && elements[15] == 1; }

private:
    struct Unset {};
    // Elements left as they come, for a result whose every element is written next.
    explicit Matrix4d4d(Unset) {}
};
