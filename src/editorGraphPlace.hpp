#pragma once

// Where an element stood in the scene graph, kept by the kinds and names of
// the nodes around it, which outlive the nodes: an undone deletion puts the
// element's new node back there.

#include <cstddef>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

class SceneGraph;
class SceneGraphNode;

// A node told by its element's kind and name, which outlive the node.
struct NodeName {
    int type = OBJECT_NAME_TAKEN;
    String name;
};

// Under which node and at which place among its children the element stood, the nodes below it
// (a removal hangs them under its parent), whether the graph knew it by name and drew it.
struct GraphPlace {
    bool hadNode = false;
    NodeName parent;  // none: the root
    size_t index = 0;
    Array<NodeName> children;
    bool named = false;
    bool drawList = false;

    // Keeps the place of the element's node (none: no node).
    void keep(SceneGraph& graph, const SceneGraphNode* node, const String& name);
    // The element's new node goes back to where the element stood, and the nodes that stood below
    // it go back below it.
    void restore(SceneGraph& graph, SceneGraphNode* node, const String& name) const;
};
