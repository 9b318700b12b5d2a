// The world-coordinate queries of the scene graph: translation and rotation
// only, scales ignored. Constraints ask them for the same elements frame after
// frame, so each node keeps what they composed for it (QueryWorld) while
// nothing on its way up changed; the kept matrices are the very ones the full
// composition makes, built by the same steps in the same order.

#include <cstring>

#include "SceneGraph.hpp"
#include "SceneGraphTransform.hpp"

namespace {

unsigned long long lastStamp = 0;

bool sameBits(const FloatVector3d& a, const FloatVector3d& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The query transform of the node's path, kept in the node: up to date once
// this returns. Null when the path holds an effector, whose chain other
// elements move: such paths are composed afresh every time.
QueryWorld* queryWorld(SceneGraphNode* node, const SceneGraphNode* root) {
    SceneGraphNode* up = node->parent && node->parent != root ? node->parent : nullptr;
    const QueryWorld* above = up ? queryWorld(up, root) : nullptr;
    if (up && !above) return nullptr;
    const NodeTransform own = nodeTransform(node->address, NodeUse::query);
    if (own.chain) return nullptr;
    QueryWorld& kept = node->queryWorld;
    const unsigned long long aboveStamp = above ? above->stamp : 0;
    if (kept.valid && kept.above == up && kept.aboveStamp == aboveStamp && kept.present == own.present &&
        sameBits(kept.pos, own.pos) && sameBits(kept.rot, own.rot))
        return &kept;
    if (above)
        kept.world = above->world;
    else
        kept.world.loadIdentity();
    applyOwn(own, kept.world, false);
    kept.valid = true;
    kept.present = own.present;
    kept.pos = own.pos;
    kept.rot = own.rot;
    kept.above = up;
    kept.aboveStamp = aboveStamp;
    kept.stamp = ++lastStamp;
    return &kept;
}

FloatVector3d translationOf(const Matrix4d4d& m) { return FloatVector3d(m[12], m[13], m[14]); }

// The addresses from the outermost ancestor below the root down to the
// element itself. An element without a node stands alone at the top.
Array<ObjectAddress> placement(SceneGraph& graph, const ObjectAddress& address) {
    Array<ObjectAddress> outermostFirst;
    SceneGraphNode* node = elementNode(address);
    if (!node) {
        outermostFirst.push_back(address);
        return outermostFirst;
    }
    Array<SceneGraphNode*> path = pathToTop(&graph.root, node);
    for (size_t i = path.size(); i-- > 0;) outermostFirst.push_back(path[i]->address);
    return outermostFirst;
}

}  // namespace

FloatVector3d SceneGraph::global(ObjectAddress address, int mode, FloatVector3d v) {
    if (!queriedKind(address.type) || !address.pointer) return FloatVector3d();
    if (mode != 1 && mode != 2 && mode != 4 && mode != 5 && mode != 7) return FloatVector3d();
    NodeUse use = mode == 4 || mode == 5 ? NodeUse::baseQuery : NodeUse::query;
    SceneGraphNode* node = use == NodeUse::query ? elementNode(address) : nullptr;
    const QueryWorld* kept = node ? queryWorld(node, &root) : nullptr;
    Matrix4d4d m;
    if (kept) {
        m = kept->world;
    } else {
        m.loadIdentity();
        for (const ObjectAddress& step : placement(*this, address)) applyForward(step, m, use);
    }
    if (mode == 2 || mode == 5) return m.getRotation();
    if (mode == 7) m.translate(v.x, v.y, v.z);
    return translationOf(m);
}

FloatVector3d SceneGraph::local(ObjectAddress address, FloatVector3d v, int mode) {
    if (!queriedKind(address.type) || !address.pointer) return FloatVector3d();
    if (mode != 1 && mode != 2) return FloatVector3d();
    // The inverse of the parent's world transform: the ancestors undone from
    // the parent outward. Kept in the parent while its path stays as it was.
    SceneGraphNode* node = elementNode(address);
    SceneGraphNode* parent = node && node->parent != &root ? node->parent : nullptr;
    QueryWorld* kept = parent ? queryWorld(parent, &root) : nullptr;
    Matrix4d4d m;
    if (kept && kept->inverseStamp == kept->stamp) {
        m = kept->inverse;
    } else {
        Array<ObjectAddress> outermostFirst = placement(*this, address);
        m.loadIdentity();
        for (size_t i = outermostFirst.size() - 1; i-- > 0;)
            applyInverse(outermostFirst[i], m, NodeUse::query, ChainOrder::lastToFirst);
        if (kept) {
            kept->inverse = m;
            kept->inverseStamp = kept->stamp;
        }
    }
    if (mode == 2) {
        m.rotateZ(v.z);
        m.rotateY(v.y);
        m.rotateX(v.x);
        return m.getRotation();
    }
    m.translate(v.x, v.y, v.z);
    return translationOf(m);
}

FloatVector3d SceneGraph::globalPos(ObjectAddress address) { return global(address, 1, FloatVector3d()); }
FloatVector3d SceneGraph::globalRot(ObjectAddress address) { return global(address, 2, FloatVector3d()); }
FloatVector3d SceneGraph::globalScale(ObjectAddress address) { return global(address, 3, FloatVector3d()); }
FloatVector3d SceneGraph::globalBasePos(ObjectAddress address) { return global(address, 4, FloatVector3d()); }
FloatVector3d SceneGraph::globalBaseRot(ObjectAddress address) { return global(address, 5, FloatVector3d()); }
FloatVector3d SceneGraph::globalBaseScale(ObjectAddress address) { return global(address, 6, FloatVector3d()); }
FloatVector3d SceneGraph::globalPos(ObjectAddress address, FloatVector3d v) { return global(address, 7, v); }
FloatVector3d SceneGraph::localPos(ObjectAddress address, FloatVector3d v) { return local(address, v, 1); }
FloatVector3d SceneGraph::localRot(ObjectAddress address, FloatVector3d v) { return local(address, v, 2); }
FloatVector3d SceneGraph::localScale(ObjectAddress address, FloatVector3d v) { return local(address, v, 3); }
