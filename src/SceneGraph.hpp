#pragma once

// The parent/child hierarchy of one level. Each node stands for one element
// through an ObjectAddress; the graph draws by composing each node's
// T(pos)·Rz·Ry·Rx·S(scale) on the OpenGL modelview stack and calling back for
// the nodes on the draw list, and answers world positions and rotations,
// which compose translation and rotation only and ignore every scale.

#include <unordered_map>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

class SceneGraphNode;

// What the world queries last composed for a node, kept while nothing on
// its way up to the top changed: the node's own position and rotation as
// they were then, the node above it with that node's stamp, and the result.
// A new stamp is drawn whenever the result is composed again, so a stamp
// stands for every input of the path. Never copied with a node.
struct QueryWorld {
    bool valid = false;
    bool present = false;
    FloatVector3d pos, rot;
    const SceneGraphNode* above = nullptr;
    unsigned long long aboveStamp = 0;
    unsigned long long stamp = 0;
    Matrix4d4d world;  // the forward transform from the top down to the node
    // The inverse of world without scales, as the local queries undo a
    // parent, and the stamp it was made at (0 when never).
    unsigned long long inverseStamp = 0;
    Matrix4d4d inverse;
};

class SceneGraphNode {
public:
    bool drawList = false;  // the drawing traversal calls back for this node
    ObjectAddress address;  // the element; never read for the root
    SceneGraphNode* parent = nullptr;
    SafeArray<SceneGraphNode> children;  // owned, in order
    QueryWorld queryWorld;

    SceneGraphNode() = default;
    // Deep copy: a fresh copy of every child subtree, each copied node's parent
    // being its new parent. Only applied to nodes without children of their own.
    SceneGraphNode& operator=(const SceneGraphNode& other);
    SceneGraphNode(const SceneGraphNode&) = delete;

    // Where the addressed element keeps its node reference, for a null or a
    // mesh; null for every other type.
    SceneGraphNode** sceneGraphNode();
};

class SceneGraph {
public:
    SceneGraphNode root;
    // The level loader enters every node it makes under the element's name
    // (enterName); a removed node's entry goes with it (forgetName).
    Map<String, SceneGraphNode*> nodeNames;

    SceneGraph() = default;
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // The draw-list flag of node and its subtree; null means the whole graph.
    void clearDrawList(SceneGraphNode* node);
    void enableDrawList(SceneGraphNode* node);
    // Moves node's children, with their subtrees, to the end of node's parent's
    // children and destroys node. A node without a parent reference hangs at
    // the root. Always 1.
    int remove(SceneGraphNode* node);
    // nodeNames[name] = node, a node entered under another name before leaving
    // that entry.
    void enterName(const String& name, SceneGraphNode* node);
    // Takes out the entry of nodeNames that names node, if any. The node is
    // compared, never read: it may have been destroyed.
    void forgetName(const SceneGraphNode* node);
    // Whether a loaded mesh at node must be updated every frame: node or an
    // ancestor below the root is a null, an inverse-kinematics node or a mesh
    // flagged "Static". False for the root.
    bool nonstatic(SceneGraphNode* node);

    // Registers the Lua table sceneGraph; true.
    static bool scriptInit();

    // Draws every top-level node, in list order, with its subtree; callback is
    // called for the nodes on the draw list, before or after their transform.
    void draw(void (*callback)(ObjectAddress), bool afterTransform);
    void drawRecurse(void (*callback)(ObjectAddress), SceneGraphNode* node, bool afterTransform);
    // Multiplies onto the current modelview matrix the drawing transforms of
    // node and its ancestors below top, outermost first.
    void modelviewTransform(SceneGraphNode* top, SceneGraphNode* node);
    Matrix4d4d getMatrix(SceneGraphNode* top, SceneGraphNode* node);
    Matrix4d4d getMatrixReverse(SceneGraphNode* top, SceneGraphNode* node);
    Matrix4d4d getMatrixMain(SceneGraphNode* top, SceneGraphNode* node, bool reverse);

    // World-coordinate queries of a mesh, null, inverse-kinematics node or
    // curve (types 2, 15, 17 to 20). An element without a node counts as a
    // top-level one; any other type gives (0, 0, 0), as do the scale queries.
    FloatVector3d globalPos(ObjectAddress address);
    FloatVector3d globalRot(ObjectAddress address);
    FloatVector3d globalScale(ObjectAddress address);
    FloatVector3d globalBasePos(ObjectAddress address);
    FloatVector3d globalBaseRot(ObjectAddress address);
    FloatVector3d globalBaseScale(ObjectAddress address);
    // The world position of the point v of the element's own frame.
    FloatVector3d globalPos(ObjectAddress address, FloatVector3d v);
    // The position or rotation to store in the element so that its world
    // position or rotation becomes v.
    FloatVector3d localPos(ObjectAddress address, FloatVector3d v);
    FloatVector3d localRot(ObjectAddress address, FloatVector3d v);
    FloatVector3d localScale(ObjectAddress address, FloatVector3d v);
    // The workers. global modes: 1 position, 2 rotation, 3 scale, 4 to 6 the
    // same with base transforms, 7 the point v; local modes: 1 position,
    // 2 rotation, 3 scale. Other modes give (0, 0, 0).
    FloatVector3d global(ObjectAddress address, int mode, FloatVector3d v);
    FloatVector3d local(ObjectAddress address, FloatVector3d v, int mode);

private:
    // The name each node was entered under, so that a removal finds its entry
    // without a walk over every name.
    std::unordered_map<const SceneGraphNode*, String> enteredNames_;
};

// The nodes from node up to, not including, top (or up to the last node with
// a parent reference), node first.
Array<SceneGraphNode*> pathToTop(SceneGraphNode* top, SceneGraphNode* node);
