/*
 * Turns a fraction of a polyline's length into a point, which the scene graph places in the world,
 * and draws the same polyline as guide lines. Both read the points only while drawn is 1. Lengths
 * are summed anew on each call, so points can be edited between calls.
 */
#include "curve.hpp"

#include "gl.hpp"

#include <cmath>

#include "ObjectAddress.hpp"
#include "SceneGraph.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "drawTransform.hpp"

namespace {

float length(const FloatVector3d& v) { return v.magnitude(); }

// Fractions above 1 wrap by whole lengths: 1.25 is 0.25, 2 is 1. Done by
// remainder, so that huge and infinite fractions end too.
float wrapped(float x) {
    // The negated test also lets NaN through, which getPos then takes as 0.
    if (!(x > 1)) return x;
    if (std::isinf(x)) return 1;
    float rest = std::fmod(x, 1.0f);
    return rest == 0 ? 1 : rest;
}

void segment(const FloatVector3d& a, const FloatVector3d& b) {
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
}

}  // namespace

FloatVector3d Curve::getPos(float x) {
    FloatVector3d r;
    if (drawn == 1) {
        const Array<FloatVector3d>& p = points;
        const size_t n = p.size();
        // along[k]: the path length from the first point to the end of segment k.
        Array<float> along(n);
        float total = 0;
        for (size_t k = 1; k < n; ++k) {
            total += length(p[k] - p[k - 1]);
            along[k - 1] = total;
        }
        if (closed && n >= 1) {
            total += length(p[n - 1] - p[0]);
            along[n - 1] = total;
        }
        x = wrapped(x);
        // Tests n first because n - 1 would wrap round on an empty unsigned count.
        const size_t segments = closed ? n : (n > 0 ? n - 1 : 0);
        const float d = total * (x > 0 ? x : 0);
        bool found = false;
        for (size_t i = 0; i < segments && !found; ++i) {
            // Takes the first segment that ends strictly beyond d, so its length is above zero and
            // the divisions below hold. With points at x 0, 2 and 10 and fraction 0.5, along is 2,
            // 10 and d is 5: segment 1, t 3/8, giving x 5.
            if (!(along[i] > d)) continue;
            found = true;
            if (i == 0) {
                r = p[0] + (p[1] - p[0]) * (d / along[0]);
            } else {
                float t = (d - along[i - 1]) / (along[i] - along[i - 1]);
                if (closed && i == segments - 1)
                    r = p[n - 1] + (p[0] - p[n - 1]) * t;
                else
                    r = p[i] + (p[i + 1] - p[i]) * t;
            }
        }
        // At fraction 1 no segment ends beyond d, so the end point is given here; a path without
        // length keeps the default r.
        if (!found && d == total && total > 0) r = closed ? p[0] : p[n - 1];
    }
    SceneGraph* graph = currentSceneGraph();
    if (!graph) return r;
    return graph->globalPos(ObjectAddress(OBJECT_CURVE, this), r);
}

void Curve::draw() {
    if (drawn != 1) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslateRotateScale(position, rotation, scale);
    glColor4f(0, 0.4f, 0, 1);
    glBegin(GL_LINES);
    for (size_t i = 1; i < points.size(); ++i) segment(points[i - 1], points[i]);
    if (closed && !points.empty()) segment(points.back(), points.front());
    glEnd();
    glPopMatrix();
}

void Curve::drawRaw() {
    if (drawn != 1) return;
    glColor4f(0, 0, 0.4f, 1);
    glBegin(GL_LINES);
    for (size_t i = 1; i < points.size(); ++i) segment(points[i - 1], points[i]);
    glEnd();
    glColor4f(1, 0, 0, 1);
    glBegin(GL_LINES);
    segment(FloatVector3d(0, 100, 0), FloatVector3d(0, -100, 0));
    segment(FloatVector3d(100, 0, 0), FloatVector3d(-100, 0, 0));
    segment(FloatVector3d(0, 0, 100), FloatVector3d(0, 0, -100));
    glEnd();
}
