#pragma once

// Elements hung into a scene graph as a level would hold them: owned here,
// each with its node under a given parent (the root when none is given).

#include <memory>
#include <vector>

#include "SceneGraph.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace scenetest {

struct SceneElements {
    SceneGraph& graph;
    std::vector<std::unique_ptr<Object>> meshes;
    std::vector<std::unique_ptr<NullObject>> nulls;

    explicit SceneElements(SceneGraph& graph) : graph(graph) {}

    template <class Element>
    SceneGraphNode* hang(SceneGraphNode* parent, int type, Element* element) {
        SceneGraphNode* node = new SceneGraphNode;
        node->address = ObjectAddress(type, element);
        node->parent = parent ? parent : &graph.root;
        node->parent->children.push_back(node);
        element->node = node;
        return node;
    }
    Object* mesh(SceneGraphNode* parent, FloatVector3d pos) {
        meshes.emplace_back(new Object);
        meshes.back()->pos = pos;
        hang(parent, OBJECT_MESH, meshes.back().get());
        return meshes.back().get();
    }
    NullObject* null(SceneGraphNode* parent, FloatVector3d pos, FloatVector3d rot = {},
                     FloatVector3d scale = {1, 1, 1}) {
        nulls.emplace_back(new NullObject);
        NullObject* n = nulls.back().get();
        n->pos = pos;
        n->rot = rot;
        n->scale = scale;
        hang(parent, OBJECT_NULL, n);
        return n;
    }
};

inline ObjectAddress at(Object* mesh) { return ObjectAddress(OBJECT_MESH, mesh); }
inline ObjectAddress at(NullObject* null) { return ObjectAddress(OBJECT_NULL, null); }

}  // namespace scenetest
