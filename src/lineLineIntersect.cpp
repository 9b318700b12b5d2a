/*
 * Finds where two lines come closest by solving for the two parameters whose joining segment is
 * perpendicular to both. Degenerate input is turned away before the first output is written.
 */
#include "lineLineIntersect.hpp"

#include <cmath>

#include "HelperLibMath.hpp"

namespace {

const double tolerance = 1e-5;

bool shorterThanTolerance(const FloatVector3d& v) {
    return std::fabs(v.x) < tolerance && std::fabs(v.y) < tolerance && std::fabs(v.z) < tolerance;
}

FloatVector3d along(const FloatVector3d& start, double t, const FloatVector3d& step) {
    return FloatVector3d(static_cast<float>(start.x + t * step.x), static_cast<float>(start.y + t * step.y),
                         static_cast<float>(start.z + t * step.z));
}

}  // namespace

int lineLineIntersect(FloatVector3d p1, FloatVector3d p2, FloatVector3d p3, FloatVector3d p4, FloatVector3d* pa,
                      FloatVector3d* pb, double* mua, double* mub) {
    const FloatVector3d p13 = p1 - p3;
    const FloatVector3d p43 = p4 - p3;
    if (shorterThanTolerance(p43)) return 0;
    const FloatVector3d p21 = p2 - p1;
    if (shorterThanTolerance(p21)) return 0;

    const float d1343 = math.dotProduct(p13, p43);
    const float d4321 = math.dotProduct(p43, p21);
    const float d1321 = math.dotProduct(p13, p21);
    const float d4343 = math.dotProduct(p43, p43);
    const float d2121 = math.dotProduct(p21, p21);

    // Zero for parallel steps, as the squared dot product then equals the product of the squared
    // lengths. Steps (1,0,0) and (0,1,0) give 1 * 1 - 0 = 1, while (1,0,0) and (2,0,0) give 1 * 4
    // - 2 * 2 = 0.
    const double denom = static_cast<double>(d2121) * d4343 - static_cast<double>(d4321) * d4321;
    if (std::fabs(denom) < tolerance) return 0;
    const double numer = static_cast<double>(d1343) * d4321 - static_cast<double>(d1321) * d4343;
    *mua = numer / denom;
    *mub = (d1343 + d4321 * *mua) / d4343;
    *pa = along(p1, *mua, p21);
    *pb = along(p3, *mub, p43);
    return 1;
}
