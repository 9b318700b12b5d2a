#pragma once

// The quaternion and pose kit that goes with the head-mounted-display library
// (HmdKit.hpp): the camera turns a head pose into its view with it.
// Quaternions are (x, y, z, w) with w the scalar part; rotations follow the
// right-hand rule unless a template argument says otherwise.

#include <cmath>

#include "HmdKit.hpp"

namespace OVR {

enum Axis { Axis_X = 0, Axis_Y = 1, Axis_Z = 2 };
enum RotateDirection { Rotate_CCW = 1, Rotate_CW = -1 };
enum HandedSystem { Handed_R = 1, Handed_L = -1 };

template <class T>
struct Vector3 {
    T x = 0, y = 0, z = 0;

    Vector3() = default;
    Vector3(T x, T y, T z) : x(x), y(y), z(z) {}
    Vector3(const ovrVector3f& v) : x(v.x), y(v.y), z(v.z) {}
    operator ovrVector3f() const { return {float(x), float(y), float(z)}; }

    Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    T Dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    Vector3 Cross(const Vector3& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    T Length() const { return std::sqrt(Dot(*this)); }
    Vector3 Normalized() const {
        T l = Length();
        return l > 0 ? *this * (T(1) / l) : *this;
    }
};

template <class T>
struct Quat {
    T x = 0, y = 0, z = 0, w = 1;  // identity by default

    Quat() = default;
    Quat(T x, T y, T z, T w) : x(x), y(y), z(z), w(w) {}
    Quat(const ovrQuatf& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    operator ovrQuatf() const { return {float(x), float(y), float(z), float(w)}; }

    // A rotation by angle radians about a unit axis.
    Quat(const Vector3<T>& axis, T angle) {
        T s = std::sin(angle / 2);
        x = axis.x * s;
        y = axis.y * s;
        z = axis.z * s;
        w = std::cos(angle / 2);
    }

    // Applies b first, then this.
    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quat Conj() const { return {-x, -y, -z, w}; }
    T LengthSq() const { return x * x + y * y + z * z + w * w; }
    Quat Inverted() const {
        T l = LengthSq();
        return l > 0 ? Quat(-x / l, -y / l, -z / l, w / l) : Quat();
    }
    Quat Normalized() const {
        T l = std::sqrt(LengthSq());
        return l > 0 ? Quat(x / l, y / l, z / l, w / l) : Quat();
    }

    // The vector turned by this (unit) rotation.
    Vector3<T> Rotate(const Vector3<T>& v) const {
        Vector3<T> u(x, y, z);
        Vector3<T> t = u.Cross(v) * T(2);
        return v + t * w + u.Cross(t);
    }

    // Element (row, column) of the rotation matrix of this unit quaternion.
    T M(int row, int column) const {
        T xx = x * x, yy = y * y, zz = z * z;
        T xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
        const T m[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                           {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                           {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
        return m[row][column];
    }

    // Splits the rotation into R_A1(a) * R_A2(b) * R_A3(c), angles in radians,
    // for three different axes. With Rotate_CW or Handed_L every angle
    // changes sign. At b = +-90 degrees c is 0 and a carries the rest.
    template <Axis A1, Axis A2, Axis A3, RotateDirection D, HandedSystem S>
    void GetEulerAngles(T* a, T* b, T* c) const {
        static_assert(A1 != A2 && A2 != A3 && A1 != A3, "three different axes");
        const int i = A1, j = A2, k = A3;
        // +1 for the cyclic orders XYZ, YZX, ZXY, -1 for the others.
        const T parity = ((j - i + 3) % 3 == 1) ? T(1) : T(-1);
        const T sign = T(int(D) * int(S));
        T sb = parity * M(i, k);
        if (sb > T(0.9999999)) sb = 1;
        if (sb < T(-0.9999999)) sb = -1;
        T pitch = std::asin(sb);
        T first, last;
        if (std::fabs(sb) < 1) {
            first = std::atan2(-parity * M(j, k), M(k, k));
            last = std::atan2(-parity * M(i, j), M(i, i));
        } else {
            first = std::atan2(parity * M(k, j), M(j, j));
            last = 0;
        }
        if (a) *a = sign * first;
        if (b) *b = sign * pitch;
        if (c) *c = sign * last;
    }
};

template <class T>
struct Pose {
    Quat<T> Rotation;
    Vector3<T> Translation;

    Pose() = default;
    Pose(const Quat<T>& rotation, const Vector3<T>& translation) : Rotation(rotation), Translation(translation) {}
    Pose(const ovrPosef& p) : Rotation(p.Orientation), Translation(p.Position) {}
    operator ovrPosef() const { return {ovrQuatf(Rotation), ovrVector3f(Translation)}; }

    // A point of this pose's frame in the parent frame.
    Vector3<T> Apply(const Vector3<T>& v) const { return Rotation.Rotate(v) + Translation; }
    // This pose seen from the parent frame of p: p * this.
    Pose operator*(const Pose& b) const { return {Rotation * b.Rotation, Apply(b.Translation)}; }
    Pose Inverted() const {
        Quat<T> inverse = Rotation.Inverted();
        return {inverse, inverse.Rotate(Translation) * T(-1)};
    }
};

typedef Vector3<float> Vector3f;
typedef Quat<float> Quatf;
typedef Pose<float> Posef;

}  // namespace OVR
