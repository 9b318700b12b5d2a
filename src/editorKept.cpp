/*
 * Holds numbered snapshots of meshes, lights, nulls and materials, and turns edits into pairs of
 * undo and redo texts. A keep function copies the thing into a Kept subclass stored in keptStates;
 * functions such as materialEdit compare the thing with its earlier snapshot and return a KeptStep
 * whose texts are editor.restore calls; restoreKept looks a number up and writes that state into
 * the current level. Snapshots name things by name or identity, not by pointer, since these may be
 * deleted and made again in between. The snapshot has to be taken before the edit begins.
 */
#include "editorKept.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "SceneGraph.hpp"
#include "ScriptConsole.hpp"
#include "editorGraphPlace.hpp"
#include "editorMeshEdit.hpp"
#include "editorSelectionLists.hpp"
#include "level.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "texture_image.hpp"

namespace {

// ---- textures and lightmaps ----

// An entry of the level's textures or lightmaps, told by its identity; its name only says which
// one is gone.
struct KeptImage {
    unsigned long long identity = 0;  // 0: none
    String name;

    KeptImage() = default;
    // An index is good only for the moment, as removing an earlier image shifts the later ones, so
    // the identity is taken from it here. An index outside the list, such as -1 for an empty slot,
    // leaves identity 0.
    KeptImage(const Array<TextureImage>& images, int index) {
        if (index < 0 || static_cast<size_t>(index) >= images.size()) return;
        identity = images[static_cast<size_t>(index)].identity;
        name = images[static_cast<size_t>(index)].name;
    }

    bool none() const { return identity == 0; }

    // Its place in images now; -1 when it kept none or the entry is gone.
    int find(const Array<TextureImage>& images) const {
        if (none()) return -1;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i].identity == identity) return static_cast<int>(i);
        return -1;
    }
};

// ---- vertices ----

// A vertex's skin weights are a row of its mesh's weight table: kept as the row's offset, which
// a restore points into the table the mesh has then.
struct KeptVertex {
    // Its own weights pointer is null while kept; weightRow stands in for it, with -1 for no row.
    Vertex vertex;
    std::ptrdiff_t weightRow = -1;
};

// The table may move or be replaced, so the pointer becomes an offset in floats: a row at table +
// 12 is kept as 12 and comes back as the new table + 12. A null pointer, or one outside the table,
// gives -1.
KeptVertex keptVertexOf(const Vertex& v, const Object& mesh) {
    KeptVertex k{v, -1};
    const float* table = mesh.weightTable.data();
    const float* row = v.weights;
    if (row != nullptr && row >= table && row < table + mesh.weightTable.size()) k.weightRow = row - table;
    k.vertex.weights = nullptr;
    return k;
}

// Copies the first verticesInUse() entries; whatever lies past that count is not kept.
Array<KeptVertex> keptVerticesOf(const Object& mesh) {
    Array<KeptVertex> kept;
    const int n = mesh.verticesInUse();
    kept.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) kept.push_back(keptVertexOf(mesh.vertices[i], mesh));
    return kept;
}

// The kept pointer is null, so the offset is turned back into an address in the mesh's present
// table and compared with the vertex's pointer. This tells whether the vertex uses the same row,
// not whether the numbers in the row are the same.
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
    // Indices are measured against the mesh's present count, so this has to run after that count
    // is set: with 6 vertices left of 9, a selected vertex 7 is dropped and 5 stays. The selection
    // lists run parallel to selectedObjects but may be shorter, in which case the entry is passed
    // over.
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

// The mesh gets count vertices, of which those at places take the kept records (places empty:
// the records are the whole list, in order).
void putVertices(Object& mesh, int count, const Array<int>& places, const Array<KeptVertex>& records) {
    // Shrinking cuts off the tail. Growing adds blank vertices that the records must fill, which
    // holds for verticesEdit because it records every place past the shorter list.
    mesh.vertices.resize(static_cast<size_t>(count));
    float* table = mesh.weightTable.data();
    for (size_t i = 0; i < records.size(); ++i) {
        const int at = places.empty() ? static_cast<int>(i) : places[i];
        if (at < 0 || at >= count) continue;
        const KeptVertex& k = records[i];
        Vertex& v = mesh.vertices[at];
        v = k.vertex;
        // An offset past the table the mesh has now, say 40 in a table of 32 floats, gives null
        // instead of a pointer outside it.
        const bool row = k.weightRow >= 0 && static_cast<size_t>(k.weightRow) < mesh.weightTable.size();
        v.weights = row ? table + k.weightRow : nullptr;
    }
    // The count comes before the pruning, which depends on it.
    mesh.setVertexCount(count);
    markForRebuild(mesh);
    verticesChanged(mesh);
    pruneSelectionOf(mesh);
}

// Looks the mesh up at restore time, as the one that was kept may have been replaced by a new one
// of the same name. A null result is already reported on the console, so callers just return
// false.
Object* meshNamed(Level& into, const String& name) {
    Object* mesh = into.objectMap.valueOr(name, nullptr);
    if (mesh == nullptr) console()->write("restore error: no mesh named '" + name + "'");
    return mesh;
}

// Brings the list in line with wanted whatever its state: an element already there is not added
// twice, and an absent one is no error. A newly added element goes to the end, so its former
// position in the list is not kept.
template <class List, class Element>
void putInList(List& list, Element* element, bool wanted) {
    const auto found = std::find(list.begin(), list.end(), element);
    if (wanted && found == list.end()) list.push_back(element);
    if (!wanted && found != list.end()) list.erase(found);
}

// Capacity rather than size, since that is what the list has allocated. Memory that the elements
// own themselves is not counted.
template <class T>
size_t heapBytes(const Array<T>& list) {
    return list.capacity() * sizeof(T);
}

// ---- the kept states ----

class Kept {
public:
    virtual ~Kept() = default;
    // Const, so the same state can be put back again and again as undo and redo alternate. False
    // means the state could not be put back; images that no longer exist are noted in
    // restored.gone without making it fail.
    virtual bool restore(Level& into, Restored& restored) const = 0;
    // What it holds, itself and its lists.
    virtual size_t bytes() const = 0;
};

// A mesh's vertices whole: the start of an edit, until the edit ends.
class KeptVertices : public Kept {
public:
    explicit KeptVertices(const Object& mesh) : name(mesh.name), vertices(keptVerticesOf(mesh)) {}

    bool restore(Level& into, Restored&) const override {
        Object* mesh = meshNamed(into, name);
        if (mesh == nullptr) return false;
        // With no places given, record i goes to vertex i and the mesh ends with exactly as many
        // vertices as were kept.
        putVertices(*mesh, static_cast<int>(vertices.size()), {}, vertices);
        return true;
    }

    size_t bytes() const override { return sizeof(*this) + heapBytes(vertices); }

    bool of(const Object& mesh) const { return mesh.name == name; }
    const String& meshName() const { return name; }
    const Array<KeptVertex>& records() const { return vertices; }

private:
    String name;
    Array<KeptVertex> vertices;
};

// One side of an edit of a mesh's vertices, before or after it: the vertex count and the records at
// the places the edit changed.
class KeptVertexChanges : public Kept {
public:
    // The count is kept beside the records because an edit may change nothing but the length:
    // growing from 6 to 9 vertices with the first 6 untouched gives an undo side with count 6 and
    // no records, and a redo side with count 9 and records 6, 7 and 8.
    KeptVertexChanges(const String& mesh, int vertexCount) : name(mesh), count(vertexCount) {}

    void add(int place, const KeptVertex& record) {
        places.push_back(place);
        records.push_back(record);
    }

    bool restore(Level& into, Restored&) const override {
        Object* mesh = meshNamed(into, name);
        if (mesh == nullptr) return false;
        putVertices(*mesh, count, places, records);
        return true;
    }

    size_t bytes() const override { return sizeof(*this) + heapBytes(places) + heapBytes(records); }

    bool empty() const { return places.empty(); }

private:
    String name;
    int count;
    Array<int> places;
    Array<KeptVertex> records;  // parallel to places
};

class KeptMeshFlags : public Kept {
public:
    explicit KeptMeshFlags(const Object& mesh)
        : name(mesh.name), flags(mesh.flags), collide(mesh.collide), noclip(mesh.noclip) {}

    bool restore(Level& into, Restored&) const override {
        Object* mesh = meshNamed(into, name);
        if (mesh == nullptr) return false;
        mesh->flags = flags;
        mesh->noclip = noclip;
        mesh->collide = collide;
        // The level holds collision twice, as the mesh's field and as membership in
        // collideObjects, so both are put back together.
        putInList(into.collideObjects, mesh, collide);
        return true;
    }

    size_t bytes() const override { return sizeof(*this); }

    bool same(const Object& mesh) const {
        return mesh.flags == flags && mesh.collide == collide && mesh.noclip == noclip;
    }

private:
    String name;
    int flags;
    bool collide, noclip;
};

// A material's shader and texture slots, along with the level's choice of water mesh, which is
// undone in the same step.
class KeptMaterial : public Kept {
public:
    explicit KeptMaterial(const Material& material) : name(material.name), shader(material.shader) {
        // Slots are indices into the level's textures, so without a level they cannot be resolved
        // and stay none.
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (level != nullptr) slots[s] = KeptImage(level->textures, material.textureSlots[s]);
        if (level != nullptr && level->water != nullptr) water = level->water->name;
    }

    bool restore(Level& into, Restored& restored) const override {
        Material* material = into.materialMap.valueOr(name, nullptr);
        if (material == nullptr) {
            console()->write("restore error: no material named '" + name + "'");
            return false;
        }
        material->shader = shader;
        for (int s = 0; s < SLOT_COUNT; ++s) {
            // A deleted texture gives -1, which empties the slot. The message is added only where
            // a texture had been kept, so a slot that was empty from the start causes none.
            material->textureSlots[s] = slots[s].find(into.textures);
            if (material->textureSlots[s] < 0 && !slots[s].none())
                restored.gone.push_back("Texture '" + slots[s].name + "' of material '" + name +
                                        "' was deleted: its slot stays empty");
        }
        material->changed = true;
        // No water kept, or a water mesh whose name is gone, leaves the level without water.
        into.water = water.empty() ? nullptr : into.objectMap.valueOr(water, nullptr);
        for (Object* mesh : into.objects)
            if (into.materialAt(mesh->material) == material) markForRebuild(*mesh);
        restored.material = true;
        return true;
    }

    size_t bytes() const override { return sizeof(*this); }

    // Slots are compared by identity, not by number: if deleting texture 2 moves a slot's image
    // from 5 to 4, the material still counts as the same. The water mesh counts as well, so
    // changing it alone is enough to make a step.
    bool same(const Material& material) const {
        const String now = level != nullptr && level->water != nullptr ? level->water->name : String();
        if (material.shader != shader || now != water) return false;
        for (int s = 0; s < SLOT_COUNT; ++s)
            if (level != nullptr && KeptImage(level->textures, material.textureSlots[s]).identity != slots[s].identity)
                return false;
        return true;
    }

private:
    String name;
    unsigned int shader;
    KeptImage slots[SLOT_COUNT];
    String water;  // the level's water mesh, or none
};

// A whole mesh, kept so that it can be made anew by name. The constructor reads the mesh's
// membership in the level's lists and its node in the graph, so it must run while the mesh still
// stands there, and level must be set.
class KeptMesh : public Kept {
public:
    KeptMesh(const Object& mesh, const String& mapped) : name(mapped), vertices(keptVerticesOf(mesh)) {
        Level& from = *level;
        pos = mesh.pos, rot = mesh.rot, scale = mesh.scale;
        basePos = mesh.basePos, baseRot = mesh.baseRot, baseScale = mesh.baseScale;
        useBase = mesh.useBase, visible = mesh.visible, noclip = mesh.noclip, noFog = mesh.noFog;
        collide = mesh.collide, physics = mesh.physics;
        flags = mesh.flags, depth = mesh.depth, kind = mesh.kind;
        lightmap = KeptImage(from.lightmaps, mesh.lightmap);
        vertexCount = mesh.getVertexCount();
        scriptName = mesh.scriptName, rotMode = mesh.rotMode;
        channels = mesh.channels;
        if (const Material* material = from.materialAt(mesh.material)) materialName = material->name;

        // Membership is noted list by list instead of being derived from fields such as collide or
        // physics, so a restore brings back both the fields and the lists as they were.
        inStatic = from.staticObjects.contains(&mesh);
        inNonstatic = from.nonstaticObjects.contains(&mesh);
        inTransparent = from.transparentObjects.contains(&mesh);
        inReflective = from.reflectiveObjects.contains(&mesh);
        inCollide = from.collideObjects.contains(&mesh);
        inPhysics = from.physicsObjects.contains(&mesh);
        water = from.water == &mesh;
        place.keep(from.sceneGraph, mesh.node, mapped);
    }

    bool restore(Level& into, Restored& restored) const override {
        const ObjectAddress made = into.add(name, "mesh");
        // Any result but a mesh address, such as a name already taken, ends the restore before the
        // fields and lists below are touched.
        if (made.type != OBJECT_MESH || made.pointer == nullptr) return false;
        Object& mesh = *static_cast<Object*>(made.pointer);
        mesh.pos = pos, mesh.rot = rot, mesh.scale = scale;
        mesh.basePos = basePos, mesh.baseRot = baseRot, mesh.baseScale = baseScale;
        mesh.useBase = useBase, mesh.visible = visible, mesh.noclip = noclip, mesh.noFog = noFog;
        mesh.collide = collide, mesh.physics = physics;
        mesh.flags = flags, mesh.depth = depth, mesh.kind = kind;
        mesh.scriptName = scriptName, mesh.rotMode = rotMode;
        into.keepNaming(made);
        mesh.channels = channels;
        mesh.lightmap = lightmap.find(into.lightmaps);
        if (mesh.lightmap < 0 && !lightmap.none())
            restored.gone.push_back("Lightmap '" + lightmap.name + "' of mesh '" + name +
                                    "' was deleted: the mesh has none");
        putVertices(mesh, static_cast<int>(vertices.size()), {}, vertices);
        // putVertices has set the count to the number of records; the kept count now replaces it,
        // but may not exceed the records: 30 over 36 records gives 30, and 40 gives 36.
        mesh.setVertexCount(std::min(vertexCount, static_cast<int>(vertices.size())));
        if (!materialName.empty()) into.applyMaterial(name, materialName);
        // Level::add may already have entered the new mesh in some lists, so putInList both adds
        // and removes until the membership matches the kept one.
        putInList(into.nonstaticObjects, &mesh, inNonstatic);
        putInList(into.staticObjects, &mesh, inStatic);
        if (inStatic) into.staticGeometryChanged = true;
        putInList(into.transparentObjects, &mesh, inTransparent);
        putInList(into.reflectiveObjects, &mesh, inReflective);
        putInList(into.collideObjects, &mesh, inCollide);
        putInList(into.physicsObjects, &mesh, inPhysics);
        // Sets the water but does not clear it: a mesh that was not the water leaves the level's
        // present choice alone.
        if (water) into.water = &mesh;
        // Moves the new mesh's node to its former parent and index, and hangs the former children
        // back below it where they can still be found by name.
        place.restore(into.sceneGraph, mesh.node, name);
        return true;
    }

    size_t bytes() const override { return sizeof(*this) + heapBytes(vertices) + heapBytes(channels); }

private:
    String name;
    Array<KeptVertex> vertices;
    FloatVector3d pos, rot, scale, basePos, baseRot, baseScale;
    bool useBase = false, visible = true, noclip = false, noFog = false, collide = false, physics = false;
    int flags = 0, depth = 0, vertexCount = 0;
    KeptImage lightmap;
    unsigned char kind = 0;
    String scriptName, rotMode, materialName;
    Array<ObjectAnimation> channels;
    bool inStatic = false, inNonstatic = false, inTransparent = false, inReflective = false, inCollide = false,
         inPhysics = false, water = false;
    GraphPlace place;
};

// A light is kept as one full copy, so its fields need no listing here; the node and the name are
// the two that a restore treats apart.
class KeptLight : public Kept {
public:
    KeptLight(const Light& light, const String& mapped) : name(mapped), fields(light) {
        // The node belongs to the original light and may be gone by the time of a restore, so the
        // copy must not point to it. Its surroundings are kept in place instead.
        fields.node = nullptr;
        place.keep(level->sceneGraph, light.node, mapped);
    }

    bool restore(Level& into, Restored&) const override {
        const ObjectAddress made = into.add(name, fields.spot ? "spotlight" : "pointlight");
        if (made.type != OBJECT_LIGHT || made.pointer == nullptr) return false;
        Light& light = *static_cast<Light*>(made.pointer);
        // The assignment that follows overwrites node with the copy's null, so the new light's own
        // node is saved first and put back after. Without this the light would lose its link to
        // the graph.
        SceneGraphNode* node = light.node;
        light = fields;
        light.node = node;
        light.name = name;
        place.restore(into.sceneGraph, node, name);
        return true;
    }

    size_t bytes() const override { return sizeof(*this); }

private:
    String name;
    Light fields;
    GraphPlace place;
};

// Like KeptMesh, but a null need not have a node in the graph, so its restore has to tell the two
// cases apart.
class KeptNull : public Kept {
public:
    KeptNull(const NullObject& null, const String& mapped) : name(mapped) {
        kind = null.kind, flags = null.flags, visible = null.visible, useBase = null.useBase, depth = null.depth;
        basePos = null.basePos, baseRot = null.baseRot, baseScale = null.baseScale;
        pos = null.pos, rot = null.rot, scale = null.scale;
        channels = null.channels;
        place.keep(level->sceneGraph, null.node, mapped);
    }

    bool restore(Level& into, Restored&) const override {
        const ObjectAddress made = into.add(name, "null");
        if (made.type != OBJECT_NULL || made.pointer == nullptr) return false;
        NullObject& null = *static_cast<NullObject*>(made.pointer);
        null.kind = kind, null.flags = flags, null.visible = visible, null.useBase = useBase, null.depth = depth;
        null.basePos = basePos, null.baseRot = baseRot, null.baseScale = baseScale;
        null.pos = pos, null.rot = rot, null.scale = scale;
        null.channels = channels;
        // A null made by name has no node; one that stood in the graph gets its own back.
        if (place.hadNode) {
            // The node is first linked under the root as a regular member of the graph, then
            // place.restore takes it out and inserts it under its former parent. If that parent is
            // gone it stays under the root, at the kept index or at the end when there are fewer
            // children.
            SceneGraphNode* node = new SceneGraphNode;
            node->address = ObjectAddress(OBJECT_NULL, &null);
            node->parent = &into.sceneGraph.root;
            into.sceneGraph.root.children.push_back(node);
            null.node = node;
            place.restore(into.sceneGraph, node, name);
        }
        return true;
    }

    size_t bytes() const override { return sizeof(*this) + heapBytes(channels); }

private:
    String name;
    unsigned char kind = 0;
    int flags = 0, depth = 0;
    bool visible = true, useBase = false;
    FloatVector3d basePos, baseRot, baseScale, pos, rot, scale;
    Array<ObjectAnimation> channels;
    GraphPlace place;
};

// ---- the store ----

// Kept state n is entry n - 1; a freed one leaves its place empty, so that no later state takes
// a number an old text names.
std::vector<std::unique_ptr<Kept>> keptStates;

// Takes ownership and returns the new length as the number, so the first state is 1 and 0 never
// names one.
int keep(std::unique_ptr<Kept> state) {
    keptStates.push_back(std::move(state));
    return static_cast<int>(keptStates.size());
}

// Null for a number out of range or a state already freed. The pointer stays good while more
// states are added, since the vector moves its unique_ptrs and not the states, but it ends with
// dropKept of that number.
Kept* keptAt(int number) {
    if (number < 1 || static_cast<size_t>(number) > keptStates.size()) return nullptr;
    return keptStates[static_cast<size_t>(number) - 1].get();
}

// The step from the state kept under before to the one kept now, unless they are the same.
template <class State, class Thing>
KeptStep editStep(int before, const Thing& thing, int (*keepNow)(const Thing&)) {
    // The cast also fails for a state of another kind; then the step is empty and nothing is
    // freed.
    const State* kept = dynamic_cast<const State*>(keptAt(before));
    if (kept == nullptr) return {};
    // Nothing changed, so no text will name the earlier state and it can be freed at once.
    if (kept->same(thing)) {
        dropKept(before);
        return {};
    }
    const int after = keepNow(thing);
    // With 4 kept before and 5 now, undo is "editor.restore(4);", redo is "editor.restore(5);" and
    // kept lists 4 and 5, the states that must live as long as the texts.
    return {restoreText({before}), restoreText({after}), {before, after}};
}

}  // namespace

// Joins another step to this one so that both are undone and redone together. Both texts grow at
// the end, so the undo calls stand in the order the steps were added, not reversed.
void KeptStep::add(const KeptStep& other) {
    undo += other.undo;
    redo += other.redo;
    kept.insert(kept.end(), other.kept.begin(), other.kept.end());
}

// The number is meant for verticesEdit, which frees this full copy once it has drawn the
// differences from it.
int keepVertices(const Object& mesh) { return keep(std::make_unique<KeptVertices>(mesh)); }

int keepMeshFlags(const Object& mesh) { return keep(std::make_unique<KeptMeshFlags>(mesh)); }

int keepMaterial(const Material& material) { return keep(std::make_unique<KeptMaterial>(material)); }

// The name given, not mesh.name, is the one a restore adds the mesh under and looks up in the
// graph.
int keepMesh(const Object& mesh, const String& name) { return keep(std::make_unique<KeptMesh>(mesh, name)); }

int keepLight(const Light& light, const String& name) { return keep(std::make_unique<KeptLight>(light, name)); }

int keepNull(const NullObject& null, const String& name) { return keep(std::make_unique<KeptNull>(null, name)); }

// The template argument must be the class that keepMaterial stores, since editStep casts the
// earlier state to it.
KeptStep materialEdit(int before, const Material& material) {
    return editStep<KeptMaterial>(before, material, keepMaterial);
}

KeptStep meshFlagsEdit(int before, const Object& mesh) { return editStep<KeptMeshFlags>(before, mesh, keepMeshFlags); }

// Replaces the full copy from the start of the edit with two small states that hold just the
// changed places, one for each direction. The start state is freed on every path, so its number
// must not be used again.
KeptStep verticesEdit(int before, const Object& mesh) {
    const KeptVertices* start = dynamic_cast<const KeptVertices*>(keptAt(before));
    if (start == nullptr || !start->of(mesh)) {
        dropKept(before);
        return {};
    }
    // The places whose records differ, and past the shorter list every place of either.
    const Array<KeptVertex>& was = start->records();
    const int wasCount = static_cast<int>(was.size()), nowCount = mesh.verticesInUse();
    auto undo = std::make_unique<KeptVertexChanges>(start->meshName(), wasCount);
    auto redo = std::make_unique<KeptVertexChanges>(start->meshName(), nowCount);
    for (int i = 0; i < std::max(wasCount, nowCount); ++i) {
        const bool inWas = i < wasCount, inNow = i < nowCount;
        // A place in both lists that differs goes to both sides. One past the old end goes to redo
        // alone, and one past the new end to undo alone, since the other side's count already
        // leaves it out.
        if (inWas && inNow && sameVertex(was[i], mesh.vertices[i], mesh)) continue;
        if (inWas) undo->add(i, was[i]);
        if (inNow) redo->add(i, keptVertexOf(mesh.vertices[i], mesh));
    }
    // Must wait until the loop is done, as was refers to records inside the state freed here.
    dropKept(before);
    // One side may be empty while its count still matters, as when vertices were just appended, so
    // the step is dropped only if both are.
    if (undo->empty() && redo->empty()) return {};
    const int undone = keep(std::move(undo)), redone = keep(std::move(redo));
    return {restoreText({undone}), restoreText({redone}), {undone, redone}};
}

// Frees the state but leaves its entry in the list, so the other numbers stay valid: after 2 of 3
// is dropped, the next state kept is 4. A number that names no state is ignored.
void dropKept(int number) {
    if (keptAt(number) != nullptr) keptStates[static_cast<size_t>(number) - 1].reset();
}

// A freed entry still counts for its pointer in the list, though no longer for a state.
size_t keptBytes() {
    size_t bytes = keptStates.size() * sizeof(keptStates[0]);
    for (const std::unique_ptr<Kept>& state : keptStates)
        if (state) bytes += state->bytes();
    return bytes;
}

// The state stays in the store after a restore, so the same number can be used again until
// dropKept. With an unknown number or no level, the failure goes to the console and the result is
// returned as constructed.
Restored restoreKept(int number) {
    Restored restored;
    const Kept* kept = keptAt(number);
    if (kept == nullptr || level == nullptr) {
        console()->write("restore error: nothing kept under " + String(number));
        return restored;
    }
    restored.done = kept->restore(*level, restored);
    return restored;
}

// One call per number, in the order given: 3 and 4 become "editor.restore(3);editor.restore(4);".
// An empty list gives an empty text.
String restoreText(const Array<int>& numbers) {
    String text;
    for (int number : numbers) text += "editor.restore(" + String(number) + ");";
    return text;
}
