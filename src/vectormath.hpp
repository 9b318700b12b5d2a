// Collision and ray-casting routines. The double-precision group serves the camera's
// collide-and-slide and the lightmap baker; castRay and Box3d::intersect serve mouse picking, and
// rayTriangleDistance the baker's shadow rays.
#pragma once

#include "Types.hpp"

double dot(const DoubleVector3d& a, const DoubleVector3d& b);
DoubleVector3d cross(const DoubleVector3d& a, const DoubleVector3d& b);
// Every component exactly 0.
bool isZero(const DoubleVector3d& v);
// No component is infinite or NaN.
bool isFinite(const DoubleVector3d& v);
// Each component rounded to single precision.
FloatVector3d toFloat(const DoubleVector3d& v);

// Ray parameter t of O + t*V on the plane (negative behind O); -1 when the ray runs parallel to it.
double intersectRayPlane(DoubleVector3d rayOrigin, DoubleVector3d rayVector, DoubleVector3d planeOrigin,
                         DoubleVector3d planeNormal);
// Unsigned distance of point from the plane; the normal need not be unit length.
double plane_dist(DoubleVector3d planeOrigin, DoubleVector3d planeNormal, DoubleVector3d point);
// Distance along the unit ray to the nearer crossing of the sphere; -1 when the line misses it.
double intersectRaySphere(DoubleVector3d rayOrigin, DoubleVector3d rayVector, DoubleVector3d sphereCenter,
                          double sphereRadius);
// point is expected in the triangle's plane; the angles around it must sum to a full turn.
bool CheckPointInTriangle(DoubleVector3d point, DoubleVector3d a, DoubleVector3d b, DoubleVector3d c);
// The same answer as CheckPointInTriangle for a point in the triangle's plane, without its three
// arc cosines: inside the triangle, or outside but seeing one of its edges at an angle so close to
// half a turn that the angle sum comes within the same tolerance. A point on a corner is not inside.
bool pointInTriangleOnPlane(const DoubleVector3d& point, const DoubleVector3d& a, const DoubleVector3d& b,
                            const DoubleVector3d& c);
DoubleVector3d closestPointOnLine(DoubleVector3d& a, DoubleVector3d& b, DoubleVector3d& p);
// Nearest point on the triangle's edges; on equal distances the earlier edge (ab, bc, ca) wins.
DoubleVector3d closestPointOnTriangle(DoubleVector3d a, DoubleVector3d b, DoubleVector3d c, DoubleVector3d p);
bool CheckPointInSphere(DoubleVector3d point, DoubleVector3d sphereCenter, double sphereRadius);
DoubleVector3d tangentPlaneNormalOfEllipsoid(DoubleVector3d point, DoubleVector3d eOrigin, DoubleVector3d eRadius);
// 16 in front (the side the normal points to), 1 behind, 256 on the plane: a band of 0.001 times |normal|.
int classifyPoint(DoubleVector3d point, DoubleVector3d planeOrigin, DoubleVector3d planeNormal);
// Note the order: direction first, then origin. True when the ray hits either face of the triangle
// strictly in front of the origin; t is measured in units of the direction's length.
bool castRay(const FloatVector3d& direction, const FloatVector3d& origin, FloatVector3d a, FloatVector3d b,
             FloatVector3d c);
// The t of castRay's hit (in single precision), or 0 when castRay finds none.
float rayTriangleDistance(const FloatVector3d& direction, const FloatVector3d& origin, FloatVector3d a, FloatVector3d b,
                          FloatVector3d c);
