#include "editorKept.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "EditorMaterial.hpp"
#include "EditorUndo.hpp"
#include "SceneGraph.hpp"
#include "ScriptConsole.hpp"
#include "editor.hpp"
#include "editorMeshEdit.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"

namespace {

// ---- the scene graph ----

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

// A node told by its element's kind and name, which outlive the node.
struct NodeName {
    int type = OBJECT_NAME_TAKEN;
    String name;
};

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

// Where an element stood in the scene graph: under which node and at which place among its
// children, the nodes below it (a removal hangs them under its parent), whether the graph knew
// it by name and drew it.
struct GraphPlace {
    bool hadNode = false;
    NodeName parent;  // none: the root
    size_t index = 0;
    Array<NodeName> children;
    bool named = false;
    bool drawList = false;

    void keep(SceneGraph& graph, const SceneGraphNode* node, const String& name) {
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

    // The element's new node goes back to where the element stood, and the nodes that stood below
    // it go back below it.
    void restore(SceneGraph& graph, SceneGraphNode* node, const String& name) const {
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
};

// ---- vertices ----

// A vertex's skin weights are a row of its mesh's weight table: kept as the row's offset, which
// a restore points into the table the mesh has then.
struct KeptVertex {
    Vertex vertex;
    std::ptrdiff_t weightRow = -1;
};

Array<KeptVertex> keptVerticesOf(const Object& mesh) {
    Array<KeptVertex> kept;
    const int n = mesh.verticesInUse();
    kept.reserve(static_cast<size_t>(n));
    const float* table = mesh.weightTable.data();
    for (int i = 0; i < n; ++i) {
        KeptVertex k{mesh.vertices[i], -1};
        const float* row = k.vertex.weights;
        if (row != nullptr && row >= table && row < table + mesh.weightTable.size()) k.weightRow = row - table;
        k.vertex.weights = nullptr;
        kept.push_back(k);
    }
    return kept;
}

bool sameVertex(const KeptVertex& kept, const Vertex& v, const Object& mesh) {
    const Vertex& k = kept.vertex;
    if (!(k.pos == v.pos && k.normal == v.normal && k.tangent == v.tangent && k.binormal == v.binormal &&
          k.uv == v.uv && k.marker == v.marker && k.vertexKey == v.vertexKey))
        return false;
    for (int j = 0; j < 7; ++j)
        if (!(k.layerUv[j] == v.layerUv[j])) return false;
    const float* row = kept.weightRow < 0 ? nullptr : mesh.weightTable.data() + kept.weightRow;
    return row == v.weights;
}

// Each selected object's sub-object entries keep only the indices the mesh still has.
void pruneSelectionOf(const Object& mesh) {
    const int n = mesh.verticesInUse();
    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        if (selectedObjects[k] != &mesh) continue;
        auto prune = [](Array<Array<int>>& lists, size_t entry, auto gone) {
            if (entry >= lists.size()) return;
            Array<int>& list = lists[entry];
            list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
        };
        prune(selectedPolygons, k, [&](int p) { return !triangleInMesh(mesh, p); });
        prune(selectedEdges, k, [&](int e) { return !edgeInMesh(mesh, e); });
        prune(selectedVertices, k, [&](int v) { return v < 0 || v >= n; });
    }
}

void putVertices(Object& mesh, const Array<KeptVertex>& kept) {
    mesh.vertices.clear();
    mesh.vertices.reserve(kept.size());
    float* table = mesh.weightTable.data();
    for (const KeptVertex& k : kept) {
        mesh.vertices.push_back(k.vertex);
        const bool row = k.weightRow >= 0 && static_cast<size_t>(k.weightRow) < mesh.weightTable.size();
        mesh.vertices.back().weights = row ? table + k.weightRow : nullptr;
    }
    mesh.setVertexCount(static_cast<int>(kept.size()));
    markForRebuild(mesh);
    verticesChanged(mesh);
    pruneSelectionOf(mesh);
}

Object* meshNamed(Level& into, const String& name) {
    Object* mesh = into.objectMap.valueOr(name, nullptr);
    if (mesh == nullptr) console()->write("restore error: no mesh named '" + name + "'");
    return mesh;
}

template <class List, class Element>
void putInList(List& list, Element* element, bool wanted) {
    const auto found = std::find(list.begin(), list.end(), element);
    if (wanted && found == list.end()) list.push_back(element);
    if (!wanted && found != list.end()) list.erase(found);
}

// ---- the kept states ----

class Kept {
public:
    virtual ~Kept() = default;
    virtual bool restore(Level& into) const = 0;
};

class KeptVertices : public Kept {
public:
    explicit KeptVertices(const Object& mesh) : name(mesh.name), vertices(keptVerticesOf(mesh)) {}

    bool restore(Level& into) const override {
        Object* mesh = meshNamed(into, name);
        if (mesh == nullptr) return false;
        putVertices(*mesh, vertices);
        return true;
    }

    bool of(const Object& mesh) const { return mesh.name == name; }

    bool same(const Object& mesh) const {
        if (static_cast<size_t>(mesh.verticesInUse()) != vertices.size()) return false;
        for (size_t i = 0; i < vertices.size(); ++i)
            if (!sameVertex(vertices[i], mesh.vertices[i], mesh)) return false;
        return true;
    }

private:
    String name;
    Array<KeptVertex> vertices;
};

class KeptMeshFlags : public Kept {
public:
    explicit KeptMeshFlags(const Object& mesh)
        : name(mesh.name), flags(mesh.flags), collide(mesh.collide), noclip(mesh.noclip) {}

    bool restore(Level& into) const override {
        Object* mesh = meshNamed(into, name);
        if (mesh == nullptr) return false;
        mesh->flags = flags;
        mesh->noclip = noclip;
        mesh->collide = collide;
        putInList(into.collideObjects, mesh, collide);
        return true;
    }

    bool same(const Object& mesh) const {
        return mesh.flags == flags && mesh.collide == collide && mesh.noclip == noclip;
    }

private:
    String name;
    int flags;
    bool collide, noclip;
};

class KeptMaterial : public Kept {
public:
    explicit KeptMaterial(const Material& material) : name(material.name), shader(material.shader) {
        std::copy(std::begin(material.textureSlots), std::end(material.textureSlots), slots);
        if (level != nullptr && level->water != nullptr) water = level->water->name;
    }

    bool restore(Level& into) const override {
        Material* material = into.materialMap.valueOr(name, nullptr);
        if (material == nullptr) {
            console()->write("restore error: no material named '" + name + "'");
            return false;
        }
        material->shader = shader;
        for (int s = 0; s < SLOT_COUNT; ++s)
            material->textureSlots[s] =
                slots[s] >= 0 && static_cast<size_t>(slots[s]) < into.textures.size() ? slots[s] : -1;
        material->changed = true;
        into.water = water.empty() ? nullptr : into.objectMap.valueOr(water, nullptr);
        for (Object* mesh : into.objects)
            if (into.materialAt(mesh->material) == material) markForRebuild(*mesh);
        dirty = true;  // a shown material window reads it again
        return true;
    }

    bool same(const Material& material) const {
        const String now = level != nullptr && level->water != nullptr ? level->water->name : String();
        return material.shader == shader && std::equal(std::begin(slots), std::end(slots), material.textureSlots) &&
               now == water;
    }

private:
    String name;
    unsigned int shader;
    int slots[SLOT_COUNT];
    String water;  // the level's water mesh, or none
};

class KeptMesh : public Kept {
public:
    KeptMesh(const Object& mesh, const String& mapped) : name(mapped), vertices(keptVerticesOf(mesh)) {
        Level& from = *level;
        pos = mesh.pos, rot = mesh.rot, scale = mesh.scale;
        basePos = mesh.basePos, baseRot = mesh.baseRot, baseScale = mesh.baseScale;
        useBase = mesh.useBase, visible = mesh.visible, noclip = mesh.noclip, noFog = mesh.noFog;
        collide = mesh.collide, physics = mesh.physics;
        flags = mesh.flags, lightmap = mesh.lightmap, depth = mesh.depth, kind = mesh.kind;
        vertexCount = mesh.getVertexCount();
        scriptName = mesh.scriptName, rotMode = mesh.rotMode;
        channels = mesh.channels;
        if (const Material* material = from.materialAt(mesh.material)) materialName = material->name;

        inStatic = from.staticObjects.contains(&mesh);
        inNonstatic = from.nonstaticObjects.contains(&mesh);
        inTransparent = from.transparentObjects.contains(&mesh);
        inReflective = from.reflectiveObjects.contains(&mesh);
        inCollide = from.collideObjects.contains(&mesh);
        inPhysics = from.physicsObjects.contains(&mesh);
        water = from.water == &mesh;
        place.keep(from.sceneGraph, mesh.node, mapped);
    }

    bool restore(Level& into) const override {
        const ObjectAddress made = into.add(name, "mesh");
        if (made.type != OBJECT_MESH || made.pointer == nullptr) return false;
        Object& mesh = *static_cast<Object*>(made.pointer);
        mesh.pos = pos, mesh.rot = rot, mesh.scale = scale;
        mesh.basePos = basePos, mesh.baseRot = baseRot, mesh.baseScale = baseScale;
        mesh.useBase = useBase, mesh.visible = visible, mesh.noclip = noclip, mesh.noFog = noFog;
        mesh.collide = collide, mesh.physics = physics;
        mesh.flags = flags, mesh.depth = depth, mesh.kind = kind;
        mesh.scriptName = scriptName, mesh.rotMode = rotMode;
        mesh.channels = channels;
        mesh.lightmap = lightmap >= 0 && static_cast<size_t>(lightmap) < into.lightmaps.size() ? lightmap : -1;
        putVertices(mesh, vertices);
        mesh.setVertexCount(std::min(vertexCount, static_cast<int>(vertices.size())));
        if (!materialName.empty()) into.applyMaterial(name, materialName);
        putInList(into.nonstaticObjects, &mesh, inNonstatic);
        putInList(into.staticObjects, &mesh, inStatic);
        if (inStatic) into.staticGeometryChanged = true;
        putInList(into.transparentObjects, &mesh, inTransparent);
        putInList(into.reflectiveObjects, &mesh, inReflective);
        putInList(into.collideObjects, &mesh, inCollide);
        putInList(into.physicsObjects, &mesh, inPhysics);
        if (water) into.water = &mesh;
        place.restore(into.sceneGraph, mesh.node, name);
        return true;
    }

private:
    String name;
    Array<KeptVertex> vertices;
    FloatVector3d pos, rot, scale, basePos, baseRot, baseScale;
    bool useBase = false, visible = true, noclip = false, noFog = false, collide = false, physics = false;
    int flags = 0, lightmap = -1, depth = 0, vertexCount = 0;
    unsigned char kind = 0;
    String scriptName, rotMode, materialName;
    Array<ObjectAnimation> channels;
    bool inStatic = false, inNonstatic = false, inTransparent = false, inReflective = false, inCollide = false,
         inPhysics = false, water = false;
    GraphPlace place;
};

class KeptLight : public Kept {
public:
    KeptLight(const Light& light, const String& mapped) : name(mapped), fields(light) {
        fields.node = nullptr;
        place.keep(level->sceneGraph, light.node, mapped);
    }

    bool restore(Level& into) const override {
        const ObjectAddress made = into.add(name, fields.spot ? "spotlight" : "pointlight");
        if (made.type != OBJECT_LIGHT || made.pointer == nullptr) return false;
        Light& light = *static_cast<Light*>(made.pointer);
        SceneGraphNode* node = light.node;
        light = fields;
        light.node = node;
        light.name = name;
        place.restore(into.sceneGraph, node, name);
        return true;
    }

private:
    String name;
    Light fields;
    GraphPlace place;
};

class KeptNull : public Kept {
public:
    KeptNull(const NullObject& null, const String& mapped) : name(mapped) {
        kind = null.kind, flags = null.flags, visible = null.visible, useBase = null.useBase, depth = null.depth;
        basePos = null.basePos, baseRot = null.baseRot, baseScale = null.baseScale;
        pos = null.pos, rot = null.rot, scale = null.scale;
        channels = null.channels;
        place.keep(level->sceneGraph, null.node, mapped);
    }

    bool restore(Level& into) const override {
        const ObjectAddress made = into.add(name, "null");
        if (made.type != OBJECT_NULL || made.pointer == nullptr) return false;
        NullObject& null = *static_cast<NullObject*>(made.pointer);
        null.kind = kind, null.flags = flags, null.visible = visible, null.useBase = useBase, null.depth = depth;
        null.basePos = basePos, null.baseRot = baseRot, null.baseScale = baseScale;
        null.pos = pos, null.rot = rot, null.scale = scale;
        null.channels = channels;
        // A null made by name has no node; one that stood in the graph gets its own back.
        if (place.hadNode) {
            SceneGraphNode* node = new SceneGraphNode;
            node->address = ObjectAddress(OBJECT_NULL, &null);
            node->parent = &into.sceneGraph.root;
            into.sceneGraph.root.children.push_back(node);
            null.node = node;
            place.restore(into.sceneGraph, node, name);
        }
        return true;
    }

private:
    String name;
    unsigned char kind = 0;
    int flags = 0, depth = 0;
    bool visible = true, useBase = false;
    FloatVector3d basePos, baseRot, baseScale, pos, rot, scale;
    Array<ObjectAnimation> channels;
    GraphPlace place;
};

// Kept state n is entry n - 1; a dropped one leaves its place empty.
std::vector<std::unique_ptr<Kept>> keptStates;

int keep(std::unique_ptr<Kept> state) {
    keptStates.push_back(std::move(state));
    return static_cast<int>(keptStates.size());
}

Kept* keptAt(int number) {
    if (number < 1 || static_cast<size_t>(number) > keptStates.size()) return nullptr;
    return keptStates[static_cast<size_t>(number) - 1].get();
}

}  // namespace

int keepVertices(const Object& mesh) { return keep(std::make_unique<KeptVertices>(mesh)); }

int keepMeshFlags(const Object& mesh) { return keep(std::make_unique<KeptMeshFlags>(mesh)); }

int keepMaterial(const Material& material) { return keep(std::make_unique<KeptMaterial>(material)); }

int keepMesh(const Object& mesh, const String& name) { return keep(std::make_unique<KeptMesh>(mesh, name)); }

int keepLight(const Light& light, const String& name) { return keep(std::make_unique<KeptLight>(light, name)); }

int keepNull(const NullObject& null, const String& name) { return keep(std::make_unique<KeptNull>(null, name)); }

bool sameVertices(int number, const Object& mesh) {
    const KeptVertices* kept = dynamic_cast<const KeptVertices*>(keptAt(number));
    return kept != nullptr && kept->same(mesh);
}

namespace {

// The step from the state kept under before to the one kept now, unless they are the same.
template <class State, class Thing>
void recordEdit(int before, const Thing& thing, int (*keepNow)(const Thing&)) {
    const State* kept = dynamic_cast<const State*>(keptAt(before));
    if (kept == nullptr) return;
    if (kept->same(thing)) {
        dropKept(before);
        return;
    }
    editor.undoHistory.add(restoreText({before}), restoreText({keepNow(thing)}));
}

}  // namespace

void recordMaterialEdit(int before, const Material& material) {
    recordEdit<KeptMaterial>(before, material, keepMaterial);
}

void recordMeshFlagsEdit(int before, const Object& mesh) { recordEdit<KeptMeshFlags>(before, mesh, keepMeshFlags); }

void recordVerticesEdit(int before, const Object& mesh) {
    const KeptVertices* kept = dynamic_cast<const KeptVertices*>(keptAt(before));
    if (kept != nullptr && !kept->of(mesh)) {
        dropKept(before);
        return;
    }
    recordEdit<KeptVertices>(before, mesh, keepVertices);
}

void dropKept(int number) {
    if (keptAt(number) != nullptr) keptStates[static_cast<size_t>(number) - 1].reset();
}

bool restoreKept(int number) {
    const Kept* kept = keptAt(number);
    if (kept == nullptr || level == nullptr) {
        console()->write("restore error: nothing kept under " + String(number));
        return false;
    }
    return kept->restore(*level);
}

String restoreText(const Array<int>& numbers) {
    String text;
    for (int number : numbers) text += "editor.restore(" + String(number) + ");";
    return text;
}
