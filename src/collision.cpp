#include "collision.hpp"

#include <algorithm>

#include "objects.hpp"
#include "vectormath.hpp"

namespace {

DoubleVector3d dividedBy(const FloatVector3d& v, const DoubleVector3d& radius) {
    return DoubleVector3d(v.x / radius.x, v.y / radius.y, v.z / radius.z);
}

// Whether a triangle lies wholly out of reach of a sweep from centre: whatever the sweep meets or
// overlaps lies within reach of its start on every axis. The margin, a part of the triangle's
// size, covers the in-triangle test's tolerance, which takes points a little past an edge.
bool outOfReach(const DoubleVector3d& a, const DoubleVector3d& b, const DoubleVector3d& c, const DoubleVector3d& centre,
                double reach) {
    const double low[3] = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::min({a.z, b.z, c.z})};
    const double high[3] = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z})};
    const double at[3] = {centre.x, centre.y, centre.z};
    const double margin = ((high[0] - low[0]) + (high[1] - low[1]) + (high[2] - low[2])) * 0.01;
    for (int axis = 0; axis < 3; ++axis)
        if (low[axis] - margin > at[axis] + reach || high[axis] + margin < at[axis] - reach) return true;
    return false;
}

}  // namespace

void Object::CheckCollision(TCollisionPacket* packet) {
    if (vertexCount == 0) return;
    const DoubleVector3d& source = packet->sourcePoint;
    const DoubleVector3d& velocity = packet->velocity;
    const double length = velocity.magnitude();
    const DoubleVector3d direction(velocity.x / length, velocity.y / length, velocity.z / length);
    // A hit lies at most the movement's length past the unit sphere; a little more, for rounding.
    const double reach = (1 + length) * 1.001;

    // Whole triangles only, and never past the list a file may have left short.
    for (int k = 0, n = verticesInUse(); k + 2 < n; k += 3) {
        DoubleVector3d p1 = dividedBy(getVertex(k).pos, packet->radius);
        DoubleVector3d p2 = dividedBy(getVertex(k + 1).pos, packet->radius);
        DoubleVector3d p3 = dividedBy(getVertex(k + 2).pos, packet->radius);
        DoubleVector3d e1 = p2 - p1, e2 = p3 - p1;
        if (isZero(e1) || isZero(e2) || outOfReach(p1, p2, p3, source, reach)) continue;

        DoubleVector3d normal = cross(e1, e2).normalized();
        // The point of the sphere nearest to the plane when the normal faces it.
        DoubleVector3d spherePoint = source - normal;
        double t;
        DoubleVector3d planePoint;
        // A sphere point within the plane's band touches the plane now, on whichever side:
        // moving in, the sphere meets it where it is (measured along the movement, such a point
        // at or past the plane went on through the wall); moving out, it meets nothing (it was
        // held there, and could leave the wall neither outwards nor along it).
        bool touching = false, leaving = false;
        const int side = classifyPoint(spherePoint, p1, normal);
        if (side == 1) {
            // Already through the plane: the way out along the normal.
            t = intersectRayPlane(spherePoint, normal, p1, normal);
            planePoint = spherePoint + t * normal;
        } else {
            t = intersectRayPlane(spherePoint, direction, p1, normal);
            planePoint = spherePoint + t * direction;
            const double heading = dot(direction, normal);
            if (side == 256 && heading < 0 && !(t > 0)) {
                touching = true;
                t = intersectRayPlane(spherePoint, normal, p1, normal);
                planePoint = spherePoint + t * normal;
            }
            leaving = side == 256 && heading > 0;
        }

        DoubleVector3d polygonPoint = planePoint;
        double distance = touching ? 0 : leaving ? -1 : t;
        if (!CheckPointInTriangle(planePoint, p1, p2, p3)) {
            // The plane is met outside the triangle: the sphere can only meet its edges.
            touching = false;
            polygonPoint = closestPointOnTriangle(p1, p2, p3, planePoint);
            distance = intersectRaySphere(polygonPoint, -direction, source, 1);
            if (distance > 0) spherePoint = polygonPoint - distance * direction;
        }

        if (CheckPointInSphere(polygonPoint, source, 1)) packet->embedded = true;

        if ((distance > 0 || touching) && distance <= length &&
            (!packet->foundCollision || distance < packet->nearestDistance)) {
            packet->nearestDistance = distance;
            packet->nearestSpherePoint = spherePoint;
            packet->nearestPolygonPoint = polygonPoint;
            packet->foundCollision = true;
            packet->collidedObject = this;
        }
    }
}
