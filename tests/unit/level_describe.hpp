#pragma once

// A level's elements written out for comparing two levels: the scene graph
// by kind and name, the elements that hang nowhere as the top-level nodes a
// save makes of them, every list of a kind a level file holds, the meshes'
// indices, the materials' slots and the images' sizes.

#include <sstream>
#include <string>

#include "SceneGraph.hpp"
#include "level.hpp"
#include "levelFileKinds.hpp"
#include "material.hpp"

namespace leveltest {

inline std::string typeName(int type) {
    switch (type) {
        case OBJECT_MESH:
            return "mesh";
        case OBJECT_LIGHT:
            return "light";
        case OBJECT_NULL:
            return "null";
        case OBJECT_CAMERA:
            return "camera";
        case OBJECT_IK_ROOT:
            return "root";
        case OBJECT_IK_JOINT:
            return "joint";
        case OBJECT_IK_EFFECTOR:
            return "effector";
        case OBJECT_CURVE:
            return "curve";
        default:
            return "type " + std::to_string(type);
    }
}

inline void describeNode(const SceneGraphNode* node, int depth, std::ostringstream& out) {
    for (const SceneGraphNode* child : node->children) {
        std::string name;
        visitFileKind(child->address, [&](const auto& element) { name = element.name.c_str(); });
        out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeName(child->address.type) << " '" << name
            << "'\n";
        describeNode(child, depth + 1, out);
    }
}

template <class Element>
void describeList(const char* kind, const Array<Element*>& list, std::ostringstream& out) {
    out << kind << ":";
    for (const Element* e : list) out << " '" << e->name << "'";
    out << "\n";
}

// Elements that hang nowhere (a version-1 file's) as the top-level nodes a save makes of them.
template <class Element>
void describeLoose(int type, const Array<Element*>& list, std::ostringstream& out) {
    for (const Element* e : list)
        if (!e->node) out << typeName(type) << " '" << e->name << "'\n";
}

// The level's elements: the tree by kind and name, every list of a kind a file
// holds, the materials, the meshes' vertices and the images' sizes.
inline std::string describe(const Level& l) {
    std::ostringstream out;
    describeNode(&l.sceneGraph.root, 0, out);
    describeLoose(OBJECT_MESH, l.objects, out);
    describeLoose(OBJECT_LIGHT, l.lights, out);
    describeLoose(OBJECT_NULL, l.nulls, out);
    describeLoose(OBJECT_IK_ROOT, l.ikRoots, out);
    describeLoose(OBJECT_IK_JOINT, l.ikJoints, out);
    describeLoose(OBJECT_IK_EFFECTOR, l.ikEffectors, out);
    describeLoose(OBJECT_CURVE, l.curves, out);
    describeList("meshes", l.objects, out);
    describeList("lights", l.lights, out);
    describeList("nulls", l.nulls, out);
    describeList("roots", l.ikRoots, out);
    describeList("joints", l.ikJoints, out);
    describeList("effectors", l.ikEffectors, out);
    describeList("curves", l.curves, out);
    for (const Object* mesh : l.objects)
        out << "mesh '" << mesh->name << "' " << mesh->getVertexCount() << " vertices, material " << mesh->material
            << ", lightmap " << mesh->lightmap << ", " << mesh->channels.size() << " channels, "
            << mesh->envelopes.size() << " envelopes\n";
    for (const Material* material : l.materials) {
        out << "material '" << material->name << "' slots";
        for (int slot : material->textureSlots) out << " " << slot;
        out << "\n";
    }
    for (const Array<TextureImage>* images : {&l.textures, &l.lightmaps}) {
        out << "images:";
        for (const TextureImage& image : *images)
            out << " " << image.width << "x" << image.height << "x" << image.bytesPerPixel;
        out << "\n";
    }
    return out.str();
}

}  // namespace leveltest
