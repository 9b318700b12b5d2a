// Taking a level file's content away as a whole: the elements a failed load
// made, with the materials, textures and lightmaps it appended, or all a
// reload reads again. One pass over each list, however many elements go.

#include <algorithm>
#include <set>
#include <unordered_set>

#include "elementHolders.hpp"
#include "hair.hpp"
#include "level.hpp"
#include "levelFileKinds.hpp"
#include "script.hpp"

namespace {

using Doomed = std::unordered_set<const void*>;

template <class Element>
bool isDoomed(const Doomed& doomed, const Element* element) {
    return doomed.count(element) > 0;
}

// Keeps the elements of the list that stay, in order.
template <class Element>
void keepOthers(Array<Element*>& list, const Doomed& doomed) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](Element* e) { return isDoomed(doomed, e); }), list.end());
}

// The doomed elements leave the list, which keeps the others in order, and are deleted.
template <class Element>
void deleteDoomed(Array<Element*>& list, const Doomed& doomed) {
    Array<Element*> gone;
    for (Element* e : list)
        if (isDoomed(doomed, e)) gone.pushBack(e);
    keepOthers(list, doomed);
    for (Element* e : gone) delete e;
}

// The map's entries that name a doomed element go; each name that goes may free a number.
template <class Element>
void forgetNames(Map<String, Element*>& map, const Doomed& doomed, NumberedNames& numbers) {
    for (auto entry = map.begin(); entry != map.end();) {
        if (!isDoomed(doomed, entry->second)) {
            ++entry;
            continue;
        }
        numbers.freed(entry->first);
        entry = map.erase(entry);
    }
}

// The nodes of the doomed elements below node, parents before children.
void doomedNodes(SceneGraphNode* node, const Doomed& doomed, Array<SceneGraphNode*>& found) {
    for (SceneGraphNode* child : node->children) {
        if (isDoomed(doomed, child->address.pointer)) found.pushBack(child);
        doomedNodes(child, doomed, found);
    }
}

// An index into a list cut at from: one past the cut names nothing.
void cutAt(int& index, size_t from) {
    if (index >= 0 && static_cast<size_t>(index) >= from) index = -1;
}

}  // namespace

Array<ObjectAddress> Level::fileKindElements() const {
    Array<ObjectAddress> all;
    for (Object* e : objects) all.pushBack(ObjectAddress(OBJECT_MESH, e));
    for (Light* e : lights) all.pushBack(ObjectAddress(OBJECT_LIGHT, e));
    for (NullObject* e : nulls) all.pushBack(ObjectAddress(OBJECT_NULL, e));
    for (IkRoot* e : ikRoots) all.pushBack(ObjectAddress(OBJECT_IK_ROOT, e));
    for (IkJoint* e : ikJoints) all.pushBack(ObjectAddress(OBJECT_IK_JOINT, e));
    for (IkEffector* e : ikEffectors) all.pushBack(ObjectAddress(OBJECT_IK_EFFECTOR, e));
    for (Curve* e : curves) all.pushBack(ObjectAddress(OBJECT_CURVE, e));
    // Cameras read from a file belong to no list: only their nodes hold them.
    Array<const SceneGraphNode*> walk{&sceneGraph.root};
    while (!walk.empty()) {
        const SceneGraphNode* node = walk.back();
        walk.pop_back();
        for (SceneGraphNode* child : node->children) {
            if (child->address.type == OBJECT_CAMERA && child->address.pointer) all.pushBack(child->address);
            walk.pushBack(child);
        }
    }
    return all;
}

bool Level::nameHeld(const String& name) const {
    return nameTaken(name) || nullMap.count(name) || textPanelMap.count(name) || ikRootMap.count(name) ||
           ikJointMap.count(name) || ikEffectorMap.count(name) || curveMap.count(name) || particle2dMap.count(name) ||
           lineMap.count(name) || line2dMap.count(name) || pointMap.count(name) || videoPanelMap.count(name) ||
           hairMap.count(name) || circleMap.count(name) || boxMap.count(name);
}

void Level::takeAway(const Array<ObjectAddress>& elements, size_t materialsFrom, size_t texturesFrom,
                     size_t lightmapsFrom) {
    const EngineWork working;
    Doomed doomed;
    Array<const void*> all;
    for (const ObjectAddress& element : elements)
        if (element.pointer && doomed.insert(element.pointer).second) all.pushBack(element.pointer);
    // The holders let go of them all in one pass, and no name finds one from
    // here on: a script run below (a finalizer) could otherwise reach one.
    letGoOfEach(all);
    forgetNames(objectMap, doomed, elementNumbers);
    forgetNames(lightMap, doomed, elementNumbers);
    forgetNames(nullMap, doomed, elementNumbers);
    forgetNames(ikRootMap, doomed, elementNumbers);
    forgetNames(ikJointMap, doomed, elementNumbers);
    forgetNames(ikEffectorMap, doomed, elementNumbers);
    forgetNames(curveMap, doomed, elementNumbers);

    // Children before their parents: no node is moved up under another that goes.
    Array<SceneGraphNode*> nodes;
    doomedNodes(&sceneGraph.root, doomed, nodes);
    for (size_t i = nodes.size(); i-- > 0;) {
        sceneGraph.forgetName(nodes[i]);
        sceneGraph.remove(nodes[i]);
    }

    // Their obj entries, unless the name is another element's that stays;
    // every binding into them; the instances and targets that reach them.
    for (const ObjectAddress& element : elements) {
        visitFileKind(element, [&](auto& e) {
            if (e.name.empty() || nameHeld(e.name))
                script()->removeBindingsInto(luaObj, &e, sizeof e);
            else
                dropLuaEntry(luaObj, e.name, &e, sizeof e);
        });
        if (element.pointer) forgetReferencesTo(element.pointer, nullptr);
    }

    for (Object* mesh : objects) {
        if (!isDoomed(doomed, mesh)) continue;
        dropHairOn(*mesh);
        if (water == mesh) water = nullptr;
    }
    // The materials that stay lose the meshes that go from their users.
    for (size_t m = 0; m < materials.size() && m < materialsFrom; ++m) {
        Material* material = materials[m];
        for (Object* user : Array<Object*>(material->users))
            if (isDoomed(doomed, user)) material->removeUser(user);
    }
    for (Array<Object*>* list :
         {&nonstaticObjects, &transparentObjects, &reflectiveObjects, &collideObjects, &physicsObjects})
        keepOthers(*list, doomed);
    const size_t staticBefore = staticObjects.size();
    keepOthers(staticObjects, doomed);
    if (staticObjects.size() != staticBefore) staticGeometryChanged = true;

    deleteDoomed(objects, doomed);
    deleteDoomed(lights, doomed);
    deleteDoomed(nulls, doomed);
    deleteDoomed(ikRoots, doomed);
    deleteDoomed(ikJoints, doomed);
    deleteDoomed(ikEffectors, doomed);
    deleteDoomed(curves, doomed);
    // Cameras read from a file belong to no list, and never become the current one.
    for (const ObjectAddress& element : elements)
        if (element.type == OBJECT_CAMERA && element.pointer && element.pointer != camera)
            delete static_cast<Camera*>(element.pointer);

    takeAwayMaterialsFrom(materialsFrom);
    takeAwayImagesFrom(textures, textureCount, texturesFrom);
    takeAwayImagesFrom(lightmaps, lightmapCount, lightmapsFrom);
    for (Material* material : materials)
        for (int& slot : material->textureSlots) cutAt(slot, texturesFrom);
    for (Object* mesh : objects) {
        cutAt(mesh->lightmap, lightmapsFrom);
        cutAt(mesh->material, materialsFrom);
    }
}

void Level::takeAwayMaterialsFrom(size_t from) {
    // The positions of the others stay: the ones that go are the last.
    Map<String, int>& positions = materialPositions();
    while (materials.size() > from) {
        const size_t position = materials.size() - 1;
        Material* doomed = materials[position];
        const String name = doomed->name;
        // Out of the list before its entry leaves mat, which may run a script;
        // its name stays mapped until then, so that no new material takes it.
        materials[position] = nullptr;
        materials.erase(static_cast<int>(position));
        if (materialCount > 0) materialCount--;
        auto mapped = positions.find(name);
        if (mapped != positions.end() && mapped->second == static_cast<int>(position)) positions.erase(mapped);
        const bool named = materialMap.valueOr(name, nullptr) == doomed;
        if (named) dropLuaEntry(luaMat, name, doomed, sizeof *doomed);
        script()->removeEveryBindingInto(doomed, sizeof *doomed);
        if (named) {
            materialMap.erase(name);
            materialNumbers.freed(name);
        }
        HeldAddress::resetEveryOn(doomed);
        delete doomed;
    }
}

void Level::takeAwayImagesFrom(Array<TextureImage>& images, unsigned int& count, size_t from) {
    if (images.size() <= from) return;
    const Array<TextureImage> gone(images.begin() + static_cast<long>(from), images.end());
    images.resize(from);
    count = count > gone.size() ? count - static_cast<unsigned int>(gone.size()) : 0;
    // Each texture once, when no image left holds it.
    std::set<unsigned int> released;
    for (const TextureImage& image : gone)
        if (image.glNameSet() && released.insert(image.glName()).second) releaseTexture(image);
    for (const TextureImage& image : gone)
        if (!image.name.empty()) refreshImageEntry(image.name);
    staticGeometryChanged = true;
}
