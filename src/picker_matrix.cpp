/*
 * Finds the candidates under the pick point from their world boxes alone. Once the pick point is
 * set and the candidates are added, pick projects each box to a window rectangle, keeps those that
 * hold the point and orders them by their nearest corner. It reads the matrices and viewport
 * current at the call, so it has to run while the transforms meant for the boxes are still loaded.
 */
#include "picker_matrix.hpp"

#include "gl.hpp"

#include <limits>

#include "objects.hpp"
#include "sort.hpp"

GlPickerMatrix pickerMatrix;

namespace {

// The window rectangle and nearest depth of a projected box.
struct Projected {
    bool any = false;  // a corner that cannot be projected adds nothing
    // Both ranges start inside out, so the first corner that projects sets all their ends.
    double minX = std::numeric_limits<double>::max(), maxX = -std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max(), maxY = -std::numeric_limits<double>::max();
    double depth = std::numeric_limits<double>::max();
};

Projected project(const Box3d& box, const GLdouble* modelview, const GLdouble* projection, const GLint* viewport) {
    Projected p;
    const double xs[2] = {box.minX, box.maxX}, ys[2] = {box.minY, box.maxY}, zs[2] = {box.minZ, box.maxZ};
    for (double x : xs)
        for (double y : ys)
            for (double z : zs) {
                GLdouble wx, wy, wz;
                if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) continue;
                p.any = true;
                p.minX = std::min(p.minX, wx);
                p.maxX = std::max(p.maxX, wx);
                p.minY = std::min(p.minY, wy);
                p.maxY = std::max(p.maxY, wy);
                p.depth = std::min(p.depth, wz);
            }
    return p;
}

}  // namespace

void GlPickerMatrix::clear() {
    objects.clear();
    ids.clear();
}

void GlPickerMatrix::add(int id, Object* object) {
    // pick reads the object through this pointer, so it has to stay alive until then or until
    // clear.
    objects.push_back(object);
    ids.push_back(id);
}

Array<int> GlPickerMatrix::pick() {
    GLint viewport[4];
    GLdouble modelview[16], projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);

    float x = static_cast<float>(pickX), y = static_cast<float>(pickY);
    Array<int> hitIds;
    Array<SortItem> depths;
    for (size_t i = 0; i < objects.size(); ++i) {
        Projected p = project(objects[i]->worldBox, modelview, projection, viewport);
        if (!p.any) continue;
        // A box projected to y 100 to 200 holds pickY -150, since -200 <= -150 <= -100.
        bool hit = p.minX <= x && x <= p.maxX && -p.maxY <= y && y <= -p.minY;
        if (!hit) continue;
        // The position in hitIds goes into the sort, not the caller's id, because the loop below
        // uses what comes back as an index.
        depths.push_back(SortItem{static_cast<float>(hitIds.size()), static_cast<float>(p.depth)});
        hitIds.push_back(ids[i]);
    }
    Array<int> nearestFirst;
    for (int hit : sort.sort(depths, true)) nearestFirst.push_back(hitIds[hit]);
    return nearestFirst;
}

bool pointInRectangleR(FloatVector2d point, float minX, float maxX, float minY, float maxY) {
    return minX <= point.x && point.x <= maxX && minY <= point.y && point.y <= maxY;
}
