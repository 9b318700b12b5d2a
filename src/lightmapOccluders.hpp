#pragma once

// The occluder triangles of one light's shadow stage in a bounding-volume
// hierarchy, so that a shadow ray visits only the triangles whose boxes it
// passes instead of every listed triangle. Each box is widened beyond its
// triangle as far as the ray test can still count a hit outside it (the edge
// tolerance of its point-in-triangle test and the rounding of its hit point),
// and a ray is widened by its own rounding: the tree never drops a triangle
// that the ray test would hit.

#include <vector>

#include "Types.hpp"

class OccluderTree {
public:
    struct Triangle {
        FloatVector3d a, b, c;
        // The index of the triangle's mesh in the occluder lists.
        int occluder;
    };

    // Builds the tree over these triangles; an earlier tree goes.
    void build(std::vector<Triangle> triangles);
    void clear();

    // Calls visit(triangle) for the triangles whose boxes the ray from origin
    // along the unit direction meets between 0 and length, in no set order,
    // until a visit returns true; whether one did. A ray that is not a number
    // meets nothing.
    template <class Visit>
    bool any(const FloatVector3d& origin, const FloatVector3d& direction, float length, Visit visit) const;

private:
    struct Node {
        float low[3], high[3];
        // A leaf's triangles are count from first on; an inner node (count 0)
        // has its first child right after it and its second at first.
        int first, count;
    };
    struct Ray {
        double origin[3], inverse[3], reach, margin;
        bool along[3];
    };

    static bool makeRay(const FloatVector3d& origin, const FloatVector3d& direction, float length, Ray& ray);
    static bool meets(const Node& node, const Ray& ray);
    int buildNode(std::vector<int>& order, std::vector<float>& boxes, int begin, int end);

    std::vector<Node> nodes;
    std::vector<Triangle> triangles;
};

template <class Visit>
bool OccluderTree::any(const FloatVector3d& origin, const FloatVector3d& direction, float length, Visit visit) const {
    Ray ray;
    if (nodes.empty() || !makeRay(origin, direction, length, ray)) return false;
    // Halving the triangles at each level keeps the tree shallower than this.
    int stack[64];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const int index = stack[--depth];
        const Node& node = nodes[index];
        if (!meets(node, ray)) continue;
        if (node.count == 0) {
            stack[depth++] = node.first;
            stack[depth++] = index + 1;
            continue;
        }
        for (int k = node.first; k < node.first + node.count; ++k)
            if (visit(triangles[k])) return true;
    }
    return false;
}
