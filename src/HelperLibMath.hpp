// Scalar and vector maths of the engine, reached through the one global instance `math`.
// Angles are degrees unless a name says Radians.
#pragma once

#include "Types.hpp"

class Math {
public:
    // The float nearest to pi; read by callers, used by no member.
    float pi;

    constexpr Math() : pi(3.14159274f) {}

    // Trigonometry in degrees: the angle is turned into float radians first, so cosDegrees(90) is
    // -4.371139e-8, not 0. Everything that rotates depends on this exact rounding.
    float cos(float a) const;
    float sin(float a) const;
    float cosDegrees(float a) const;
    float sinDegrees(float a) const;
    float tanDegrees(float a) const;
    float cosRadians(float t) const;
    float sinRadians(float t) const;
    float arccosDegrees(float x) const;
    float arcsinDegrees(float x) const;
    float arctanDegrees(float x) const;
    // The angle of the point (x, y) from the positive x axis, -180 to 180.
    float arctan2Degrees(float y, float x) const;
    float arccosRadians(float x) const;
    float arcsinRadians(float x) const;
    float arctanRadians(float x) const;
    float arctan2Radians(float y, float x) const;

    float abs(float x) const;
    float pow(float x, float y) const;
    float floor(float x) const;
    float ceil(float x) const;
    float sqrt(float x) const;
    float ln(float x) const;
    // a when a > b, else b: a NaN in either place gives b.
    float maximum(float a, float b) const;
    float minimum(float a, float b) const;

    float distance(POS_3D a, POS_3D b) const;
    float distance(POS_3D a, float x, float y, float z) const;
    float distance(float x1, float y1, float z1, float x2, float y2, float z2) const;
    float distance(POS_2D a, POS_2D b) const;
    float distance(float x1, float y1, float x2, float y2) const;
    float length(FloatVector2d v) const;
    float magnitude(FloatVector2d v) const;
    float magnitude(FloatVector3d v) const;
    float magnitude(GLubyteVector3d v) const;
    // Positive on the side the normal points to; the normal need not be unit length.
    float distanceSigned(Plane3d pl, FloatVector3d p) const;
    float distance(Plane3d pl, FloatVector3d p) const;
    float dotProduct(FloatVector2d a, FloatVector2d b) const;
    float dotProduct(FloatVector3d a, FloatVector3d b) const;
    float dotProduct(FloatVector4d a, FloatVector4d b) const;
    FloatVector3d crossProduct(FloatVector3d a, FloatVector3d b) const;
    float area(FloatVector3d a, FloatVector3d b, FloatVector3d c) const;

    FloatVector3d normalize(FloatVector3d v) const;
    FloatVector3d normalize(int n, FloatVector3d v) const;
    FloatVector3d normalize(float n, FloatVector3d v) const;
    // Byte vectors scale by whole factors, modulo 256: anything longer than 1 becomes (0, 0, 0).
    GLubyteVector3d normalize(GLubyteVector3d v) const;
    GLubyteVector3d normalize(int n, GLubyteVector3d v) const;
    // Unit normal of the triangle a, b, c; counter-clockwise corners face the viewer.
    FloatVector3d toNormal(FloatVector3d a, FloatVector3d b, FloatVector3d c) const;
    FloatVector3d toNormal(FloatVector3d a, FloatVector3d b) const;
    FloatVector2d toNormal(FloatVector2d a, FloatVector2d b) const;
    float vectorToAngle(FloatVector2d a, FloatVector2d b) const;
    // Heading 0 up to 360, counter-clockwise from +x; the zero vector gives 0.
    float vectorToAngleDegrees(FloatVector2d v) const;
    FloatVector2d rotToNormal(float a) const;
    // Whole turns removed: the result lies in (0, 360), or is 0 (also for infinities and NaN).
    float clampAngleDegrees(float a) const;
    // Unit viewing direction for x pitch and y heading in degrees; (0, 0, 0) looks down -z.
    FloatVector3d degreesToNormal(FloatVector3d r) const;
    FloatVector3d rayToAngle(FloatVector3d a, FloatVector3d b) const;
    float rayToAngle(FloatVector2d from, FloatVector2d to) const;
    // Foot of the perpendicular from p on the infinite line through a and b.
    FloatVector2d closestPointOnALine(FloatVector2d a, FloatVector2d b, FloatVector2d p) const;
    // Crossing of the infinite lines ab and cd; (0, 0) when they are parallel.
    FloatVector2d lineIntersection(FloatVector2d a, FloatVector2d b, FloatVector2d c, FloatVector2d d) const;
    bool point_in_rect() const;

    // The ray origin + t * direction against the triangle a, b, c (either face), by the
    // Moeller-Trumbore test without tolerance: writes t and the barycentric u (weight of b) and
    // v (weight of c), and is true when u >= 0, v >= 0 and u + v <= 1. t is not tested, so hits
    // behind the origin count; a ray in the triangle's plane (det 0) gives false, since every
    // comparison with the resulting non-numbers fails.
    bool intersectRayTriangle(float* t, float* u, float* v, FloatVector3d* origin, FloatVector3d* direction,
                              FloatVector3d* cornerA, FloatVector3d* cornerB, FloatVector3d* cornerC) const;
};

extern Math math;

float tcost(float t);
float tsint(float t);
float ttant(float t);
float tabst(float x);
float tpowt(float x, float y);
float tceilt(float x);
float tfloort(float x);
float tsqrtt(float x);
float tlnt(float x);
