// The camera's response to what its sweep meets: stop just short of the
// nearest triangle, slide along its plane, then along the crease of the
// first two planes met, in at most three passes.

#include <algorithm>

#include "camera.hpp"
#include "currentScene.hpp"
#include "objects.hpp"
#include "vectormath.hpp"

namespace {

// The response's constants are single-precision values widened, as tuned.
const double stopShort = 0.001f;
const double slideDistance = 1.001f;
const double creaseLength = 1e-8f;

}  // namespace

DoubleVector3d Camera::GetPosition(DoubleVector3d position, DoubleVector3d velocity) {
    const FloatVector3d radii = toFloat(scale);
    const FloatVector3d start = toFloat(position) / radii;
    const FloatVector3d movement = toFloat(velocity) / radii;
    const DoubleVector3d reached(toFloat(collideWithWorld(DoubleVector3d(start), DoubleVector3d(movement))) * radii);
    // A zero radius, a degenerate hit or a non-number in the input: stay put.
    return isFinite(reached) ? reached : position;
}

DoubleVector3d Camera::collideWithWorld(DoubleVector3d position, DoubleVector3d velocity) {
    DoubleVector3d p = position, v = velocity, destination = p + v;
    DoubleVector3d firstPlaneNormal;
    for (int pass = 0; pass < 3; ++pass) {
        packet.velocity = v;
        packet.sourcePoint = p;
        packet.embedded = false;
        packet.foundCollision = false;
        packet.nearestDistance = -1;
        packet.radius = scale;
        if (const Array<Object*>* colliding = currentCollideObjects())
            for (Object* mesh : *colliding) mesh->CheckCollision(&packet);
        if (!packet.foundCollision) return destination;
        if (!packet.embedded) packet.safePosition = p;

        const double distance = packet.nearestDistance;
        const FloatVector3d direction = toFloat(v.normalized());
        const DoubleVector3d touch = p + direction * distance;
        p += direction * std::max(distance - stopShort, 0.0);

        if (pass == 0) {
            const DoubleVector3d planeOrigin = packet.nearestPolygonPoint;
            firstPlaneNormal = touch - packet.nearestPolygonPoint;
            // Signed: a destination past the plane comes back to the sphere's side. Measured
            // unsigned, it went further in, and a long step stuck to the wall instead of sliding.
            double away = plane_dist(planeOrigin, firstPlaneNormal, destination);
            if (dot(destination - planeOrigin, firstPlaneNormal) < 0) away = -away;
            destination -= (away - slideDistance) * firstPlaneNormal;
            v = destination - p;
        } else if (pass == 1) {
            DoubleVector3d crease = cross(firstPlaneNormal, touch - packet.nearestPolygonPoint);
            if (crease.magnitude() <= creaseLength) continue;
            crease = crease.normalized();
            v = dot(destination - p, crease) * crease;
            destination = p + v;
        }
    }
    return p;
}
