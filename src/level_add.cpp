// Adding, renaming, copying and removing a level's elements by name, and the
// first material of a level.

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "BoxObject.hpp"
#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "curve.hpp"
#include "disk.hpp"
#include "elementHolders.hpp"
#include "hair.hpp"
#include "ikchain.hpp"
#include "instance.hpp"
#include "leaks.hpp"
#include "level.hpp"
#include "light.hpp"
#include "line.hpp"
#include "line2d.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "point.hpp"
#include "projectDatabase.hpp"
#include "script.hpp"
#include "textpanel.hpp"
#include "thumbnails.hpp"
#include "toolsAsset.hpp"
#include "videopanel.hpp"

namespace {

// A new element of a kind: named, listed and mapped.
template <class Element>
Element* make(const String& name, Array<Element*>& list, Map<String, Element*>& map) {
    Element* element = new Element;
    element->name = name;
    enterElement(element, list, map);
    return element;
}

// A new node at the end of the root's children. Shapes stand under the root
// without a parent link.
SceneGraphNode* hang(SceneGraph& graph, int type, void* element, bool parentLink) {
    SceneGraphNode* node = new SceneGraphNode;
    node->address = ObjectAddress(type, element);
    node->parent = parentLink ? &graph.root : nullptr;
    graph.root.children.push_back(node);
    return node;
}

// Whether the kind keeps a link to its scene-graph node.
template <class Element, class = void>
struct hasNode : std::false_type {};
template <class Element>
struct hasNode<Element, std::void_t<decltype(std::declval<Element>().node)>> : std::true_type {};

bool isMaterialWord(const String& type) { return type == "material" || type == "Material"; }

template <class List>
bool removeFrom(List& list, const typename List::value_type& element) {
    auto found = std::find(list.begin(), list.end(), element);
    if (found == list.end()) return false;
    list.erase(static_cast<int>(found - list.begin()));
    return true;
}

// Compared in place: a list of Strings made for every kind asked about would cost an add
// of the kinds tested last a few dozen allocations.
bool in(std::initializer_list<const char*> words, const String& word) {
    for (const char* w : words)
        if (word == w) return true;
    return false;
}

}  // namespace

template <class Element>
ObjectAddress Level::addElement(const String& name, Array<Element*>& list, Map<String, Element*>& map, int code,
                                Placement placement) {
    Element* element = make(name, list, map);
    if constexpr (hasNode<Element>::value)
        if (placement != NO_NODE) element->node = hang(sceneGraph, code, element, placement == CHILD_OF_ROOT);
    luaUpload(element);
    return ObjectAddress(code, element);
}

bool Level::nameTaken(const String& name) const {
    return objectMap.count(name) || lightMap.count(name) || sphereMap.count(name) || diskMap.count(name) ||
           cameraMap.count(name) || panelMap.count(name) || instanceMap.count(name) || thumbnailsMap.count(name) ||
           particleMap.count(name);
}

ObjectAddress Level::add(const String& name, const String& type) {
    const EngineWork working;
    const bool materialWord = isMaterialWord(type);
    if (!materialWord && nameTaken(name)) {
        console()->write("add error: an object named '" + name + "' already exists!");
        return ObjectAddress(OBJECT_NAME_TAKEN, nullptr);
    }
    if (materialWord && materialMap.count(name)) {
        console()->write("add error: a material named '" + name + "' already exists!");
        return ObjectAddress(OBJECT_NAME_TAKEN, nullptr);
    }

    if (in({"object", "poly", "polygon", "mesh", "polymesh", "PolyMesh"}, type)) {
        leaks[LeakSite::levelObjects]++;
        // The default material first: its publication can fail with a Lua error (no Lua memory
        // left), which must not leave the mesh made and not yet held.
        defaultMaterial();
        Object* mesh = new Object;
        mesh->name = name;
        mesh->kind = 0;
        mesh->material = 0;
        // A user of that material as any other: its alpha takes the mesh along.
        if (!materials.empty()) materials[0]->addUser(mesh);
        enterElement(mesh, objects, objectMap);
        nonstaticObjects.pushBack(mesh);
        mesh->node = hang(sceneGraph, OBJECT_MESH, mesh, true);
        luaUpload(mesh);
        return ObjectAddress(OBJECT_MESH, mesh);
    }
    if (in({"camera", "Camera"}, type)) return addElement(name, cameras, cameraMap, OBJECT_CAMERA, NO_NODE);
    if (in({"panel", "Panel"}, type)) {
        leaks[LeakSite::levelPanels]++;
        return addElement(name, panels, panelMap, OBJECT_PANEL, NO_NODE);
    }
    if (in({"thumbnails", "Thumbnails"}, type))
        return addElement(name, thumbnails, thumbnailsMap, OBJECT_THUMBNAILS, NO_NODE);
    if (in({"videopanel", "VideoPanel"}, type))
        return addElement(name, videoPanels, videoPanelMap, OBJECT_VIDEO_PANEL, NO_NODE);
    if (in({"textpanel", "TextPanel"}, type))
        return addElement(name, textPanels, textPanelMap, OBJECT_TEXT_PANEL, NO_NODE);
    const bool spot = in({"spotlight", "SpotLight"}, type);
    if (spot || in({"pointlight", "PointLight", "Point Light"}, type)) {
        ObjectAddress made = addElement(name, lights, lightMap, OBJECT_LIGHT, CHILD_OF_ROOT);
        static_cast<Light*>(made.pointer)->spot = spot;
        return made;
    }
    if (in({"hair", "Hair"}, type)) return addElement(name, hair, hairMap, OBJECT_HAIR, NO_NODE);
    if (in({"line", "Line"}, type)) return addElement(name, lines, lineMap, OBJECT_LINE_SPHERE_BOX, UNDER_ROOT);
    if (in({"instance", "Instance"}, type))
        return addElement(name, instances, instanceMap, OBJECT_INSTANCE, CHILD_OF_ROOT);
    if (in({"circle", "Circle"}, type)) return addElement(name, circles, circleMap, OBJECT_CIRCLE, UNDER_ROOT);
    if (in({"sphere", "Sphere"}, type)) return addElement(name, spheres, sphereMap, OBJECT_LINE_SPHERE_BOX, UNDER_ROOT);
    if (in({"box", "Box"}, type)) return addElement(name, boxes, boxMap, OBJECT_LINE_SPHERE_BOX, UNDER_ROOT);
    if (in({"disk", "Disk"}, type)) return addElement(name, disks, diskMap, OBJECT_DISK, UNDER_ROOT);
    if (in({"line2d", "Line2d"}, type)) return addElement(name, lines2d, line2dMap, OBJECT_LINE_2D, NO_NODE);
    if (in({"point", "Point"}, type)) return addElement(name, points, pointMap, OBJECT_POINT, UNDER_ROOT);
    if (materialWord) {
        materials.push_back(new Material);
        Material* made = materials.back();
        made->name = name;
        materialMap[name] = made;
        materialPositions()[name] = static_cast<int>(materials.size()) - 1;
        materialCount++;
        luaUpload(made);
        made->uploaded = true;
        return ObjectAddress(OBJECT_MATERIAL, made);
    }
    if (in({"particle", "particles", "Particle"}, type))
        return addElement(name, particles, particleMap, OBJECT_PARTICLE, NO_NODE);
    if (in({"particle2d", "particles2d", "Particle2d"}, type))
        return addElement(name, particles2d, particle2dMap, OBJECT_PARTICLE_2D, NO_NODE);
    // Nulls and curves made by name have no node.
    if (type == "null") return addElement(name, nulls, nullMap, OBJECT_NULL, NO_NODE);
    if (type == "curve") return addElement(name, curves, curveMap, OBJECT_CURVE, NO_NODE);
    console()->write("level.add error: unknown type '" + type + "'");
    return ObjectAddress(OBJECT_UNKNOWN_KIND, nullptr);
}

bool Level::rename(String oldName, String newName) {
    auto found = objectMap.find(oldName);
    if (found == objectMap.end()) return false;
    Object* mesh = found->second;
    // Taking another element's name would leave that element unreachable by
    // name: its obj entry overwritten, and no way to delete it.
    if (newName != oldName && nameTaken(newName)) {
        console()->write("rename error: an object named '" + newName + "' already exists!");
        return false;
    }
    // A rename takes a name away as a removal does: a removal, copy or load under way holds the
    // mesh's place in the name map or publishes its entry.
    if (refusesRemoval("object", oldName, "renamed")) return false;
    const EngineWork working;
    // The map holds the new name before a script can run (a metamethod in the publication): no
    // add takes the name meanwhile.
    objectMap.erase(found);
    elementNumbers.freed(oldName);
    objectMap[newName] = mesh;
    // The entry under the name it was published by: a script may have
    // written another element's name into its name field.
    dropLuaEntry(luaObj, oldName, mesh, sizeof *mesh);
    mesh->name = newName;
    luaUpload(mesh);
    return true;
}

bool Level::copy(String source, String destination) {
    auto found = objectMap.find(source);
    if (found == objectMap.end()) {
        console()->write("copy error, source object not found");
        return false;
    }
    // The source stays until the copy has its vertices: no finalizer runs in between.
    const EngineWork working;
    // A taken name (add says so) leaves every mesh as it was.
    const ObjectAddress made = add(destination, "mesh");
    if (made.type != OBJECT_MESH) return false;
    Object* copied = static_cast<Object*>(made.pointer);
    copied->become(found->second);
    // The copy counts with the source's material, not with the first one it was made with.
    if (copied->material != 0 && !materials.empty()) {
        materials[0]->removeUser(copied);
        if (copied->material > 0 && static_cast<size_t>(copied->material) < materials.size())
            materials[copied->material]->addUser(copied);
    }
    return true;
}

bool Level::applyMaterial(String meshName, String materialName) {
    Object* mesh = objectMap.valueOr(meshName, nullptr);
    Material* next = materialMap.valueOr(materialName, nullptr);
    Map<String, int>& positions = materialPositions();
    auto index = positions.find(materialName);
    if (!mesh || !next || index == positions.end()) return false;
    // Only a mesh the old material counted leaves its count.
    if (Material* old = materialAt(mesh->material)) old->removeUser(mesh);
    mesh->material = index->second;
    next->addUser(mesh);
    return true;
}

void Level::forgetReferencesTo(const void* element, SceneGraphNode* node) {
    letGoOf(element);
    // The holders of an address of this element are reached directly, not looked for among every
    // element: the instances that link it unlink; the constraint slots and skin bones left forget it.
    for (Instance* instance : Instance::linkedTo(element)) instance->unlink();
    HeldAddress::resetEveryOn(element);
    if (node) sceneGraph.forgetName(node);
}

void Level::forgetMesh(Object* mesh) {
    if (Material* current = materialAt(mesh->material)) current->removeUser(mesh);
    // The mesh's update may have listed it with the material it applied before; every other
    // material is looked at only while the mesh counts entries left.
    for (Material* listing : {materialAt(mesh->material), materialAt(mesh->appliedMaterial)})
        while (listing && listing->unlistUser(mesh)) {}
    for (size_t i = 0; mesh->userEntries > 0 && i < materials.size(); ++i)
        while (materials[i]->unlistUser(mesh)) {}
    if (removeFrom(staticObjects, mesh)) staticGeometryChanged = true;
    removeFrom(nonstaticObjects, mesh);
    removeFrom(collideObjects, mesh);
    removeFrom(physicsObjects, mesh);
    removeFrom(transparentObjects, mesh);
    removeFrom(reflectiveObjects, mesh);
    if (water == mesh) water = nullptr;
    dropHairOn(*mesh);
}

template <class Element>
void Level::removeElement(const String& name, Array<Element*>& list, Map<String, Element*>& map, const char* leakSite) {
    // Found once: nothing below adds or removes this name in the map (removals are refused meanwhile).
    const auto found = map.find(name);
    Element* element = found->second;
    SceneGraphNode* node = nullptr;
    if constexpr (hasNode<Element>::value) node = element->node;
    if (node) sceneGraph.remove(node);
    // The obj entry stands under the name the element was published by,
    // which a script may have changed in the element since.
    if constexpr (std::is_same<Element, Instance>::value) element->dropLuaTable();
    dropLuaEntry(luaObj, name, element, sizeof *element);
    if (!removeFrom(list, element)) console()->write("delete error");
    map.erase(found);
    elementNumbers.freed(name);
    forgetReferencesTo(element, node);
    // Only now that no name finds the mesh: a script run above (a metamethod) may have given it a
    // material or grown hair on it.
    if constexpr (std::is_same<Element, Object>::value) forgetMesh(element);
    delete element;
    leaks[leakSite]--;
}

bool Level::remove(String name) {
    if (refusesRemoval("object", name)) return false;
    const EngineWork working;
    if (objectMap.count(name)) {
        removeElement(name, objects, objectMap, LeakSite::levelObjects);
        return true;
    }
    if (lightMap.count(name)) {
        removeElement(name, lights, lightMap, LeakSite::levelLights);
        return true;
    }
    if (particleMap.count(name)) {
        removeElement(name, particles, particleMap, LeakSite::levelParticles);
        return true;
    }
    if (nullMap.count(name)) {
        removeElement(name, nulls, nullMap, LeakSite::levelNulls);
        return true;
    }
    if (panelMap.count(name)) {
        removeElement(name, panels, panelMap, LeakSite::levelPanels);
        return true;
    }
    if (instanceMap.count(name)) {
        removeElement(name, instances, instanceMap, LeakSite::levelInstances);
        return true;
    }
    console()->write("delete error: object '" + name + "' not found");
    return false;
}

Map<String, int>& Level::materialPositions() {
    if (!erasedMaterialPositions.empty()) {
        for (auto& entry : materialIndex)
            for (int erased : erasedMaterialPositions)
                if (entry.second > erased) entry.second--;
        erasedMaterialPositions.clear();
    }
    return materialIndex;
}

void Level::forgetMaterialPosition(const String& name, int position) {
    materialIndex.erase(name);
    erasedMaterialPositions.pushBack(position);
}

bool Level::defaultMaterial() {
    if (materialCount != 0) return true;
    String texturePath;
    const ProjectDatabase& e = projectDatabase();
    if (projectOpen(e)) {
        const String folder = e.projects[e.currentProject] + "/" + e.projectLevels[e.currentProject][e.currentLevel];
        texturePath = folder + "/default.bmp";
        if (!os()->folderExists(Path(folder))) os()->mkdir(Path(folder));
        Path shipped;
        if (!os()->fileExists(Path(texturePath)) &&
            findToolsAsset("default.bmp", shipped, ToolsAssetOrder::toolsFoldersOnly))
            os()->copy(shipped, Path(texturePath));
    }
    add("default", "material");
    Material* first = materials[0];
    first->diffuse = FloatVector4d(1, 1, 1, 1);
    first->uvLayers[0].scale.x = 6;
    first->addTexture("diffuse", Path(texturePath));
    return true;
}
