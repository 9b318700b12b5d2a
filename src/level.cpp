#include "level.hpp"

#include "currentScene.hpp"

#include <lua.hpp>

#include <algorithm>
#include <set>

#include "BoxObject.hpp"
#include "ScriptConsole.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "curve.hpp"
#include "disk.hpp"
#include "elementHolders.hpp"
#include "gl.hpp"
#include "hair.hpp"
#include "ikchain.hpp"
#include "instance.hpp"
#include "light.hpp"
#include "line.hpp"
#include "line2d.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "particle.hpp"
#include "particle2d.hpp"
#include "point.hpp"
#include "prefetch.hpp"
#include "script.hpp"
#include "textpanel.hpp"
#include "texture.hpp"
#include "thumbnails.hpp"
#include "videopanel.hpp"

Level* level = nullptr;
Array<Level*> loadedLevels;
bool currentlyLoading = false;
Level* currentWhileDrawing = nullptr;

bool levelLoaded(const Level* candidate) {
    return std::find(loadedLevels.begin(), loadedLevels.end(), candidate) != loadedLevels.end();
}

bool Level::refusesRemoval(const char* kind, const String& name, const char* change) const {
    if (fileReads > 0) {
        console()->write(String(kind) + " '" + name + "' can not be " + change +
                         " while a level file is read into its level");
        return true;
    }
    return refusedDuringEngineWork([&] { return String(kind) + " '" + name + "' can not be " + change; });
}

Camera* currentCamera() { return level ? level->camera : nullptr; }

Object* currentMesh(const String& name) { return level ? level->objectMap.valueOr(name, nullptr) : nullptr; }

SceneGraph* currentSceneGraph() { return level ? &level->sceneGraph : nullptr; }

const Array<Object*>* currentCollideObjects() { return level ? &level->collideObjects : nullptr; }

Level::Level() : camera(new Camera), ownCamera(camera) {}

void Level::useCamera(Camera* next) { camera = next; }

namespace {

template <class Element>
void deleteAll(Array<Element*>& elements) {
    for (Element* e : elements) delete e;
    elements.clear();
}

bool holdsTexture(const Array<TextureImage>& images, GLuint name) {
    for (const TextureImage& image : images)
        if (image.glNameSet() && image.glName() == name) return true;
    return false;
}

// Whether an image of another loaded level holds the texture.
bool heldByOtherLevel(const Level& owner, GLuint name) {
    for (const Level* other : loadedLevels)
        if (other != &owner && (holdsTexture(other->textures, name) || holdsTexture(other->lightmaps, name)))
            return true;
    return false;
}

void deleteTextureOfImages(GLuint name) {
    letGoOfTexture(name);
    texture.release(name);
}

// Cameras read from a level file belong to no list: only their nodes hold them.
void deleteFileCameras(SceneGraphNode& node) {
    for (SceneGraphNode* child : node.children) {
        if (child->address.type == OBJECT_CAMERA) delete static_cast<Camera*>(child->address.pointer);
        deleteFileCameras(*child);
    }
}

// Whether another loaded level holds the record too: a level whose name was
// empty could not set its tables aside.
bool sharedRecord(const Level* owner, const LuaType* record) {
    for (const Level* other : loadedLevels)
        if (other != owner && (other->luaObj == record || other->luaMat == record || other->luaCamera == record))
            return true;
    return false;
}

// Whether another loaded level has a record of that name: a level whose name
// was empty kept its tables' names (obj, mat), which the current level's
// tables bear too once it is shown again.
bool nameInUse(const Level* owner, const String& name) {
    for (const Level* other : loadedLevels) {
        if (other == owner) continue;
        for (const LuaType* r : {other->luaObj, other->luaMat, other->luaCamera})
            if (r && r->name == name) return true;
    }
    return false;
}

// Sets the global a binding record names to nil, unless another level's table
// goes by that name now, and drops the record.
void dropGlobalTable(const Level* owner, LuaType*& record) {
    if (!record || sharedRecord(owner, record)) return;
    Script* host = script();
    if (!nameInUse(owner, record->name)) {
        lua_State* L = host->state;
        lua_pushlstring(L, record->name.data(), record->name.size());
        lua_pushnil(L);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    host->deleteGlobal(record);
    record = nullptr;
}

// Takes away every binding into the elements of the list.
template <class Element>
void removeEveryBindingIntoAll(const std::vector<Element*>& elements) {
    for (const Element* e : elements) script()->removeEveryBindingInto(e, sizeof *e);
}

// No table a script may still hold reaches the level's memory once it goes: a
// level named "" shares its obj, mat and camera tables with the level made
// after it (they could not be set aside), and those stay when it goes.
void removeBindingsIntoLevel(Level& owner) {
    removeEveryBindingIntoAll(owner.objects);
    removeEveryBindingIntoAll(owner.lights);
    removeEveryBindingIntoAll(owner.cameras);
    removeEveryBindingIntoAll(owner.particles);
    removeEveryBindingIntoAll(owner.particles2d);
    removeEveryBindingIntoAll(owner.panels);
    removeEveryBindingIntoAll(owner.lines);
    removeEveryBindingIntoAll(owner.lines2d);
    removeEveryBindingIntoAll(owner.points);
    removeEveryBindingIntoAll(owner.thumbnails);
    removeEveryBindingIntoAll(owner.textPanels);
    removeEveryBindingIntoAll(owner.videoPanels);
    removeEveryBindingIntoAll(owner.hair);
    removeEveryBindingIntoAll(owner.nulls);
    removeEveryBindingIntoAll(owner.ikRoots);
    removeEveryBindingIntoAll(owner.ikJoints);
    removeEveryBindingIntoAll(owner.curves);
    removeEveryBindingIntoAll(owner.spheres);
    removeEveryBindingIntoAll(owner.disks);
    removeEveryBindingIntoAll(owner.circles);
    removeEveryBindingIntoAll(owner.boxes);
    removeEveryBindingIntoAll(owner.instances);
    removeEveryBindingIntoAll(owner.materials);
    script()->removeEveryBindingInto(owner.ownCamera, sizeof *owner.ownCamera);
    script()->removeEveryBindingInto(&owner, sizeof owner);
}

}  // namespace

Level::~Level() {
    // The holders that keep a level's elements in one list let go of them
    // all in one pass.
    letGoOfLevel(*this);
    // A level is destroyed while another is current, so these records name
    // its set-aside tables (obj + name, mat + name). Its camera table stays in
    // Lua but loses its bindings: the camera goes with the level. At the end
    // of the run the Lua state has closed, and the records went with it.
    if (script()->state && (luaMat || luaObj || luaCamera)) {
        dropGlobalTable(this, luaMat);
        dropGlobalTable(this, luaObj);
        if (!sharedRecord(this, luaCamera)) script()->deleteGlobal(luaCamera);
        luaCamera = nullptr;
        script()->run("collectgarbage('collect')");
    }
    if (script()->state) removeBindingsIntoLevel(*this);

    if (staticList) glDeleteLists(staticList, 1);
    releaseTextures();

    deleteAll(objects);  // each mesh takes its GL objects along
    deleteAll(panels);
    deleteAll(nulls);
    deleteAll(lights);
    useCamera(nullptr);
    delete ownCamera;
    deleteAll(cameras);
    deleteFileCameras(sceneGraph.root);
    deleteAll(particles);
    deleteAll(particles2d);
    deleteAll(thumbnails);
    deleteAll(textPanels);
    deleteAll(videoPanels);
    deleteAll(hair);
    deleteAll(ikRoots);
    deleteAll(ikJoints);
    deleteAll(ikEffectors);
    deleteAll(curves);
    deleteAll(lines);
    deleteAll(lines2d);
    deleteAll(points);
    deleteAll(spheres);
    deleteAll(disks);
    deleteAll(circles);
    deleteAll(boxes);
    deleteAll(instances);
}

void Level::applyLight() {
    fog.update();
    const GLfloat light[] = {ambient.x, ambient.y, ambient.z, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, light);
}

void Level::update() {
    applyLight();
    // Lengths are read again at every step: an update may change the lists.
    for (size_t i = 0; i < materials.size(); ++i) {
        Material* material = materials[i];
        if (material->uploaded || material->userCount > 0) material->update();
    }
    for (size_t i = 0; i < nonstaticObjects.size(); ++i) {
        prefetchAhead(nonstaticObjects, i, 6, 448);
        nonstaticObjects[i]->update();
    }
    for (size_t i = 0; i < transparentObjects.size(); ++i) transparentObjects[i]->update();
    for (size_t i = 0; i < ikEffectors.size(); ++i) ikEffectors[i]->update();
    for (size_t i = 0; i < ikRoots.size(); ++i) ikRoots[i]->update();
    for (size_t i = 0; i < nulls.size(); ++i) nulls[i]->update();
}

void Level::perFrame() { fog.perFrame(); }

bool Level::objectExists(String name) {
    return objectMap.count(name) || nullMap.count(name) || lightMap.count(name) || panelMap.count(name) ||
           textPanelMap.count(name) || instanceMap.count(name) || ikRootMap.count(name) || ikJointMap.count(name) ||
           ikEffectorMap.count(name);
}

// Cameras have no obj entry.
namespace {

// An index into an array that lost element erased: -1 where it named it,
// one less past it.
void followErase(int& index, int erased) {
    if (index == erased)
        index = -1;
    else if (index > erased)
        index--;
}

}  // namespace

void Level::eraseTexture(int index) {
    const TextureImage gone = textures[static_cast<size_t>(index)];
    textures.erase(index);
    if (textureCount > 0) textureCount--;
    for (Material* material : materials)
        for (int& slot : material->textureSlots) followErase(slot, index);
    releaseTexture(gone);
    staticGeometryChanged = true;
}

void Level::eraseLightmap(int index) {
    const TextureImage gone = lightmaps[static_cast<size_t>(index)];
    lightmaps.erase(index);
    if (lightmapCount > 0) lightmapCount--;
    for (Object* mesh : objects) followErase(mesh->lightmap, index);
    releaseTexture(gone);
    staticGeometryChanged = true;
}

void Level::giveLightmap(Object& mesh, TextureImage entry) {
    const int index = mesh.lightmap;
    bool own = index >= 0 && static_cast<size_t>(index) < lightmaps.size() &&
               lightmaps[static_cast<size_t>(index)].absolutePath == entry.absolutePath;
    for (size_t i = 0; own && i < objects.size(); ++i) own = objects[i] == &mesh || objects[i]->lightmap != index;
    if (own) {
        TextureImage& replaced = lightmaps[static_cast<size_t>(index)];
        const TextureImage gone = replaced;
        entry.name = replaced.name;
        replaced = entry;
        releaseTexture(gone);
    } else {
        lightmaps.pushBack(entry);
        lightmapCount++;
        mesh.lightmap = static_cast<int>(lightmaps.size()) - 1;
    }
    mesh.renderListBuilt = false;
    staticGeometryChanged = true;
}

bool Level::releaseTexture(const TextureImage& gone) {
    if (!gone.glNameSet()) return false;
    const GLuint name = gone.glName();
    if (holdsTexture(textures, name) || holdsTexture(lightmaps, name) || heldByOtherLevel(*this, name)) return false;
    deleteTextureOfImages(name);
    return true;
}

void Level::releaseTextures() {
    std::set<GLuint> names;
    for (const Array<TextureImage>* images : {&textures, &lightmaps})
        for (const TextureImage& image : *images)
            if (image.glNameSet()) names.insert(image.glName());
    for (GLuint name : names)
        if (!heldByOtherLevel(*this, name)) deleteTextureOfImages(name);
}

int Level::luaUpload(Camera*) { return 0; }
