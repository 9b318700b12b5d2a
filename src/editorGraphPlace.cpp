#include "editorGraphPlace.hpp"

#include <algorithm>
#include <vector>

#include "SceneGraph.hpp"
#include "ikchain.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

// The name of the element a node stands for, for the kinds a place in the graph names ("" for
// the others, which are never looked for).
String nodeName(const SceneGraphNode& node) {
    const void* element = node.address.pointer;
    switch (node.address.type) {
        case OBJECT_MESH:
            return static_cast<const Object*>(element)->name;
        case OBJECT_LIGHT:
            return static_cast<const Light*>(element)->name;
        case OBJECT_NULL:
            return static_cast<const NullObject*>(element)->name;
        case OBJECT_IK_ROOT:
            return static_cast<const IkRoot*>(element)->name;
        case OBJECT_IK_JOINT:
            return static_cast<const IkJoint*>(element)->name;
        case OBJECT_IK_EFFECTOR:
            return static_cast<const IkEffector*>(element)->name;
        default:
            return String();
    }
}

NodeName nameOf(const SceneGraphNode& node) { return {node.address.type, nodeName(node)}; }

// The first node of the graph, in depth-first order, that stands for such an element. A walk of
// its own: a deep chain would be a deep recursion.
SceneGraphNode* findNode(SceneGraph& graph, const NodeName& wanted) {
    if (wanted.name.empty()) return nullptr;
    std::vector<SceneGraphNode*> due(graph.root.children.rbegin(), graph.root.children.rend());
    while (!due.empty()) {
        SceneGraphNode* node = due.back();
        due.pop_back();
        if (node->address.type == wanted.type && nodeName(*node) == wanted.name) return node;
        due.insert(due.end(), node->children.rbegin(), node->children.rend());
    }
    return nullptr;
}

// The node leaves its parent's children without being destroyed (a shape's node has no parent
// link and stands under the root).
void detach(SceneGraph& graph, SceneGraphNode* node) {
    std::vector<SceneGraphNode*>& siblings = node->parent ? node->parent->children : graph.root.children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    node->parent = nullptr;
}

bool above(const SceneGraphNode* ancestor, const SceneGraphNode* node) {
    for (const SceneGraphNode* at = node; at != nullptr; at = at->parent)
        if (at == ancestor) return true;
    return false;
}

}  // namespace

void GraphPlace::keep(SceneGraph& graph, const SceneGraphNode* node, const String& name) {
    if (node == nullptr) return;
    hadNode = true;
    const SceneGraphNode* up = node->parent ? node->parent : &graph.root;
    if (up != &graph.root) parent = nameOf(*up);
    const auto& siblings = up->children;
    index = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
    for (const SceneGraphNode* child : node->children) children.push_back(nameOf(*child));
    named = graph.nodeNames.valueOr(name, nullptr) == node;
    drawList = node->drawList;
}

void GraphPlace::restore(SceneGraph& graph, SceneGraphNode* node, const String& name) const {
    if (node == nullptr) return;
    SceneGraphNode* up = findNode(graph, parent);
    if (up == nullptr) up = &graph.root;
    detach(graph, node);
    std::vector<SceneGraphNode*>& siblings = up->children;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), node);
    node->parent = up;
    for (const NodeName& below : children) {
        SceneGraphNode* child = findNode(graph, below);
        if (child == nullptr || above(child, node)) continue;
        detach(graph, child);
        node->children.push_back(child);
        child->parent = node;
    }
    if (named) graph.enterName(name, node);
    node->drawList = drawList;
}
