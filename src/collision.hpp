#pragma once

// The working state of one sweep of the camera's collide-and-slide: a unit
// sphere moving through a world divided by the ellipsoid's radii, and the
// nearest triangle it meets. Each collision mesh tests its triangles against
// it (Object::CheckCollision); the camera's response moves and slides.

#include "Types.hpp"

class Object;

struct TCollisionPacket {
    Object* collidedObject = nullptr;  // mesh of the nearest hit; for inspection only
    DoubleVector3d velocity;           // movement of the current pass
    DoubleVector3d sourcePoint;        // sphere centre at the start of the pass
    DoubleVector3d radius;             // the ellipsoid radii that divide the triangle corners
    DoubleVector3d safePosition;       // last pass start clear of every triangle; for inspection only
    bool embedded = false;             // a triangle point lies inside the sphere at the pass start
    bool foundCollision = false;
    double nearestDistance = 0;  // along the movement to the nearest hit; -1 before the first
    DoubleVector3d nearestSpherePoint;
    DoubleVector3d nearestPolygonPoint;
};
