/*
 * Sorts occluder triangles into a binary tree of boxes and prepares the ray test against those
 * boxes. build measures one box per triangle, buildNode halves a list of triangle indices until
 * the pieces are small, and build then copies the triangles in that final order, so each leaf is
 * one unbroken run. For a query, makeRay does the per-ray work once and meets is asked for each
 * box on the way down. Queries only read the tree, while build and clear replace it, so the two
 * must not overlap.
 */
#include "lightmapOccluders.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A range of this many triangles or fewer becomes a leaf.
const int leafTriangles = 4;

// The ray test counts a hit up to 0.000625 of an edge's length outside the
// edge (where the point sees the edge at nearly half a turn); boxes take
// 0.001 of the longest edge. The hit point and the boxes themselves round to
// single precision: a millionth of the coordinates' size covers that.
const float edgeShare = 0.001f;
const float roundingShare = 1e-6f;

float largest(float a, float b, float c) { return std::max(a, std::max(b, c)); }
float smallest(float a, float b, float c) { return std::min(a, std::min(b, c)); }

// The widened box of a triangle: low x, y, z, then high x, y, z.
void triangleBox(const OccluderTree::Triangle& t, float* box) {
    const float edge = largest((t.a - t.b).magnitude(), (t.b - t.c).magnitude(), (t.c - t.a).magnitude());
    const float a[3] = {t.a.x, t.a.y, t.a.z}, b[3] = {t.b.x, t.b.y, t.b.z}, c[3] = {t.c.x, t.c.y, t.c.z};
    // Starting at 1 keeps a rounding margin of at least a millionth for triangles close to the
    // origin.
    float size = 1;
    for (int axis = 0; axis < 3; ++axis)
        size = std::max(size, largest(std::fabs(a[axis]), std::fabs(b[axis]), std::fabs(c[axis])));
    // A longest edge of 10 with coordinates up to 200 gives 0.01 + 0.0002 = 0.0102 on every side.
    const float margin = edgeShare * edge + roundingShare * size;
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = smallest(a[axis], b[axis], c[axis]) - margin;
        box[3 + axis] = largest(a[axis], b[axis], c[axis]) + margin;
    }
}

}  // namespace

void OccluderTree::build(std::vector<Triangle> list) {
    clear();
    if (list.empty()) return;
    const int count = static_cast<int>(list.size());
    // Six floats per triangle, found by its index in list. Only order is rearranged during the
    // build; the boxes stay where they are.
    std::vector<float> boxes(static_cast<size_t>(count) * 6);
    std::vector<int> order(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        triangleBox(list[k], &boxes[static_cast<size_t>(k) * 6]);
        order[k] = k;
    }
    // An estimate, not a bound: 10 triangles reserve 6 nodes but need 7 (10 into 5 and 5, each
    // into 2 and 3). The nodes may therefore move in memory while the tree grows.
    nodes.reserve(static_cast<size_t>(count / leafTriangles + 1) * 2);
    buildNode(order, boxes, 0, count);
    triangles.reserve(list.size());
    for (int k : order) triangles.push_back(list[k]);
}

void OccluderTree::clear() {
    nodes.clear();
    triangles.clear();
}

int OccluderTree::buildNode(std::vector<int>& order, std::vector<float>& boxes, int begin, int end) {
    const int index = static_cast<int>(nodes.size());
    // Takes the slot before any child is added. The values are gathered in a local node and stored
    // by index at the end, since a reference into nodes could dangle after the recursion.
    nodes.push_back(Node());
    Node node;
    float centreLow[3], centreHigh[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Infinities the wrong way round, so the first box replaces them.
        node.low[axis] = centreLow[axis] = HUGE_VALF;
        node.high[axis] = centreHigh[axis] = -HUGE_VALF;
    }
    auto centre = [&](int triangle, int axis) {
        const float* box = &boxes[static_cast<size_t>(triangle) * 6];
        return 0.5f * (box[axis] + box[3 + axis]);
    };
    for (int k = begin; k < end; ++k) {
        const float* box = &boxes[static_cast<size_t>(order[k]) * 6];
        for (int axis = 0; axis < 3; ++axis) {
            node.low[axis] = std::min(node.low[axis], box[axis]);
            node.high[axis] = std::max(node.high[axis], box[3 + axis]);
            centreLow[axis] = std::min(centreLow[axis], centre(order[k], axis));
            centreHigh[axis] = std::max(centreHigh[axis], centre(order[k], axis));
        }
    }
    if (end - begin <= leafTriangles) {
        node.first = begin;
        node.count = end - begin;
        nodes[index] = node;
        return index;
    }
    // Halved at the median along the axis where the centres spread most.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (centreHigh[a] - centreLow[a] > centreHigh[axis] - centreLow[axis]) axis = a;
    // At least five triangles are left here, so neither half is empty. Splitting by count also
    // ends the recursion when all centres coincide. nth_element only parts the range around the
    // middle, which is all the halves need.
    const int middle = begin + (end - begin) / 2;
    std::nth_element(order.begin() + begin, order.begin() + middle, order.begin() + end,
                     [&](int p, int q) { return centre(p, axis) < centre(q, axis); });
    node.count = 0;
    // The first half must be built right after this node's slot is taken: any looks for that child
    // at index + 1 and has only the second child's index stored.
    buildNode(order, boxes, begin, middle);
    node.first = buildNode(order, boxes, middle, end);
    nodes[index] = node;
    return index;
}

bool OccluderTree::makeRay(const FloatVector3d& origin, const FloatVector3d& direction, float length, Ray& ray) {
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    double size = std::fabs(static_cast<double>(length));
    for (int axis = 0; axis < 3; ++axis) {
        if (std::isnan(o[axis]) || std::isnan(d[axis])) return false;
        ray.origin[axis] = o[axis];
        // A zero component has no inverse. It is flagged instead, and meets then compares the
        // origin with the box on that axis.
        ray.along[axis] = d[axis] != 0;
        ray.inverse[axis] = ray.along[axis] ? 1.0 / static_cast<double>(d[axis]) : 0;
        size = std::max(size, static_cast<double>(std::fabs(o[axis])));
    }
    if (std::isnan(length)) return false;
    // An origin coordinate of 200 and a length of 50 give a margin of 0.000201.
    ray.reach = length;
    // The hit point is rounded to single precision at the ray's scale.
    ray.margin = static_cast<double>(roundingShare) * (size + 1);
    return true;
}

// Narrows the stretch of the ray that lies inside the box, axis by axis; once it is empty the box
// is missed. Merely touching still counts as meeting.
bool OccluderTree::meets(const Node& node, const Ray& ray) {
    double enter = -ray.margin, leave = ray.reach + ray.margin;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = node.low[axis] - ray.margin, high = node.high[axis] + ray.margin;
        if (!ray.along[axis]) {
            if (ray.origin[axis] < low || ray.origin[axis] > high) return false;
            continue;
        }
        // From origin 0 with a direction component of 0.5, a box from 2 to 4 is entered at 4 and
        // left at 8, margins aside. A negative component yields the two in reverse, hence the
        // swap.
        double near = (low - ray.origin[axis]) * ray.inverse[axis];
        double far = (high - ray.origin[axis]) * ray.inverse[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}
