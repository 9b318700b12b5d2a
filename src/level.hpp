#pragma once

// One loaded scene: every element by kind (in creation order) and by name,
// the mesh render lists that the renderer walks, the texture, lightmap and
// material arrays, the scene graph with the current camera, the fog, the
// ambient light and the level's own name and file. Several levels can be
// loaded at once; one of them is current (the global level), and Lua's
// level, obj, mat, fog and camera tables describe that one.

#include <cstddef>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "SceneGraph.hpp"
#include "Types.hpp"
#include "fog.hpp"
#include "material.hpp"
#include "numberedNames.hpp"
#include "os.h"
#include "texture_image.hpp"

class Box;
class Camera;
class Circle;
class Curve;
class Disk;
class Hair;
class IkEffector;
class IkJoint;
class IkRoot;
class Instance;
class Light;
class Line2d;
class Line3d;
class LuaType;
class NullObject;
class Object;
class Panel;
class Particle;
class Particle2d;
class Point3d;
class Sphere;
class TextPanel;
class Thumbnails;
class VideoPanel;

class Level {
public:
    unsigned int staticList = 0;  // display list of the static meshes
    // Set when static meshes went away (a removal, a clear) or a texture of the
    // level's images did (an image erased, a lightmap given anew): the scene
    // pass then compiles staticList anew and marks the nonstatic meshes' lists
    // due before it draws this level.
    bool staticGeometryChanged = false;
    // Binding records of the level's Lua tables (see scriptInit).
    LuaType* luaMat = nullptr;
    LuaType* luaObj = nullptr;
    LuaType* luaLevel = nullptr;
    LuaType* luaLevelManager = nullptr;
    LuaType* luaFog = nullptr;
    LuaType* luaCamera = nullptr;
    int objectCount = 0;  // object records of the level files loaded into it
    unsigned int textureCount = 0;
    Array<TextureImage> textures;  // a material slot indexes it
    unsigned int lightmapCount = 0;
    Array<TextureImage> lightmaps;  // a mesh's lightmap index indexes it
    int materialCount = 0;
    SafeArray<Material> materials;  // a mesh's material index indexes it
    Fog fog;
    FloatVector2d viewportPos;  // kept for scripts only
    FloatVector2d viewportScale{1, 1};
    FloatVector3d ambient{1, 1, 1};

    // Mesh lists; a mesh can stand in several. objects owns them.
    Array<Object*> collideObjects;      // the camera collides with these
    Array<Object*> physicsObjects;      // nothing fills it
    Array<Object*> staticObjects;       // compiled once into staticList
    Array<Object*> nonstaticObjects;    // updated and drawn one by one
    Array<Object*> transparentObjects;  // the transparent pass
    Array<Object*> reflectiveObjects;   // mirror meshes
    Array<Object*> objects;             // every mesh

    // One list per element kind, in creation order; the level owns them.
    Array<Light*> lights;
    Array<Camera*> cameras;
    Array<Particle*> particles;
    Array<Particle2d*> particles2d;
    Array<Panel*> panels;
    Array<Line3d*> lines;
    Array<Line2d*> lines2d;
    Array<Point3d*> points;
    Array<Thumbnails*> thumbnails;
    Array<TextPanel*> textPanels;
    Array<VideoPanel*> videoPanels;
    Array<Hair*> hair;
    Array<NullObject*> nulls;
    Array<IkRoot*> ikRoots;
    Array<IkJoint*> ikJoints;
    Array<IkEffector*> ikEffectors;
    Array<Curve*> curves;
    Array<Sphere*> spheres;
    Array<Disk*> disks;
    Array<Circle*> circles;
    Array<Box*> boxes;
    Array<Instance*> instances;

    Object* water = nullptr;  // the water mesh, or none

    // Elements by the name they had when entered.
    Map<String, Object*> objectMap;
    Map<String, Light*> lightMap;
    Map<String, Camera*> cameraMap;
    Map<String, Particle*> particleMap;
    Map<String, Particle2d*> particle2dMap;
    Map<String, Panel*> panelMap;
    Map<String, Line3d*> lineMap;
    Map<String, Line2d*> line2dMap;
    Map<String, Point3d*> pointMap;
    Map<String, TextPanel*> textPanelMap;
    Map<String, Thumbnails*> thumbnailsMap;
    Map<String, VideoPanel*> videoPanelMap;
    Map<String, Hair*> hairMap;
    Map<String, NullObject*> nullMap;
    Map<String, Material*> materialMap;
    Map<String, IkRoot*> ikRootMap;
    Map<String, IkJoint*> ikJointMap;
    Map<String, IkEffector*> ikEffectorMap;
    Map<String, Curve*> curveMap;
    Map<String, Sphere*> sphereMap;
    Map<String, Disk*> diskMap;
    Map<String, Circle*> circleMap;
    Map<String, Box*> boxMap;
    Map<String, Instance*> instanceMap;

    SceneGraph sceneGraph;  // the level's hierarchy
    Camera* camera;         // the current camera
    bool visible = true;    // drawn by the frame
    String maskName;        // the loaded level whose drawing masks this one
    String name;            // Lua level.name; names the tables set aside
    Path path;              // the level file last loaded
    // The camera the level was made with, which no list holds. It lives as
    // long as the level: the level's Lua camera table stays bound to it when
    // another camera becomes current.
    Camera* ownCamera;
    // Loads running on the level (a script that a load calls may start
    // another), and of them the ones still reading its file, before the
    // create calls: the reader keeps pointers and positions into its lists.
    int loadsRunning = 0;
    int fileReads = 0;

    Level();
    // Makes next the current camera.
    void useCamera(Camera* next);
    // Drops the level's kept obj and mat tables, its OpenGL lists and
    // textures, and every element it owns.
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // The per-frame update of the current level: fog, ambient light, the
    // materials in use or published, the nonstatic then the transparent
    // meshes, the inverse-kinematics effectors and roots, the nulls.
    void update();
    // The level's fog and ambient light as OpenGL state: each level is drawn
    // in its own, whichever level drew before it.
    void applyLight();
    // The level's background before it is drawn.
    void perFrame();
    // Whether a mesh, null, light, image or text panel, instance or IK node
    // holds the name (the loader's uniqueness test).
    bool objectExists(String name);
    // Where the loader's searches for a free numbered name begin: among the
    // names objectExists tests, and among the material names. Whatever takes
    // a name out of the level's name maps tells them (NumberedNames::freed).
    NumberedNames elementNumbers;
    NumberedNames materialNumbers;

    // ---- elements by name ----
    // Makes an element of the kind a type word names (ObjectType code; code
    // 0 for a taken name, 3 for an unknown word, with a console line).
    ObjectAddress add(const String& name, const String& type);
    // Whether a mesh, light, sphere, disk, camera, panel, instance,
    // thumbnail grid or particle system holds the name (the test of add).
    bool nameTaken(const String& name) const;
    // Gives a mesh another name and publishes it again; false for no mesh,
    // and, with a console line, for a name another element holds and while
    // removals are refused (refusesRemoval).
    bool rename(String oldName, String newName);
    // Makes a new mesh destination a copy of the mesh source; false, with
    // Level::add's console line, when the name is taken.
    bool copy(String source, String destination);
    // Gives the mesh of that name the material of that name: the mesh leaves
    // its old material's users and joins the new one's at the end. Names the
    // level does not have change nothing (false).
    bool applyMaterial(String meshName, String materialName);
    // Deletes the mesh, light, particle system, null, panel or instance of
    // that name; false, with a console line, for none and while removals
    // are refused (refusesRemoval).
    bool remove(String name);
    // Whether the element of that kind ("object", "texture", ...) and name, said
    // on the console as kind 'name', cannot be removed (or, as change says,
    // renamed) now: while a level file is read into the level (the loading
    // progress a script hears comes in the middle of the reading) and during
    // the engine's own work (refusedDuringEngineWork). The line is made only
    // when it is said: every removal asks.
    bool refusesRemoval(const char* kind, const String& name, const char* change = "removed") const;
    // Gives a level without materials the material "default"; true.
    bool defaultMaterial();
    // The material at the index; none for -1 or for an index the level does not hold (a file can
    // name any).
    Material* materialAt(int index) const {
        return index >= 0 && static_cast<size_t>(index) < materials.size() ? materials[static_cast<size_t>(index)]
                                                                           : nullptr;
    }
    // The position in materials of each material, by the name it was entered
    // under.
    Map<String, int>& materialPositions();
    // The material entered under name left materials from position: its entry
    // goes, and the positions past it move down one when next asked for, so
    // that deleting many materials walks the names once, not once each.
    void forgetMaterialPosition(const String& name, int position);
    // Before an element is deleted: the holders outside the level let go of
    // it, the instances linked to it unlink, the constraint and envelope
    // targets that resolved to it are cleared, and its node leaves the
    // graph's name map. The hair on a mesh lets go of it apart (dropHairOn).
    void forgetReferencesTo(const void* element, SceneGraphNode* node);

    // ---- level file ----
    // Writes the level to the file named by the path's relative text (an
    // absolute path has none), after one update and savePrep. references:
    // images with a file are stored as references to it, else every image
    // is stored with its pixels. The file is replaced only by a whole new
    // one; false when it could not be written, and then the meshes' flags
    // and the images' forms are as they were before the save.
    bool save(Path path, bool references);
    // Brings the images into the form the save stores and the meshes' flags
    // in line with their visibility; true.
    bool savePrep(Path path, bool references);

    // ---- Lua ----
    // Makes the current level's Lua globals; objTablesExist says that its obj
    // and mat tables already exist. Always true.
    bool scriptInit(bool objTablesExist);
    // Publishes every nonstatic mesh and every panel again; true.
    bool luaUploadAll();
    // Each publishes the element as obj[name] (a material as mat[name]),
    // fields bound to its members; the results are ignored.
    int luaUpload(Object* mesh);
    int luaUpload(Light* light);
    int luaUpload(NullObject* null);
    int luaUpload(IkRoot* root);
    int luaUpload(IkJoint* joint);
    int luaUpload(Curve* curve);
    int luaUpload(Instance* instance);
    int luaUpload(Line3d* line);
    int luaUpload(Line2d* line);
    int luaUpload(Circle* circle);
    int luaUpload(Box* box);
    int luaUpload(Sphere* sphere);
    int luaUpload(Disk* disk);
    int luaUpload(Point3d* point);
    int luaUpload(Camera* camera);
    int luaUpload(Material* material);
    int luaUpload(Panel* panel);
    int luaUpload(TextPanel* panel);
    int luaUpload(Thumbnails* thumbnails);
    int luaUpload(VideoPanel* panel);
    int luaUpload(Particle* particle);
    int luaUpload(Particle2d* particle);
    int luaUpload(Hair* hair);
    // image[name] of a texture or lightmap image the level file holds, with
    // copies of its size and depth; nothing (0) for an image without a name.
    int luaUpload(TextureImage* image);
    // Drop the element's obj entry and every binding into the element (an
    // instance also drops the table it made of its target).
    template <class Element>
    int luaRemove(Element* element) {
        dropLuaEntry(luaObj, element->name, element, sizeof *element);
        return 1;
    }
    int luaRemove(Instance* instance);
    // Sets table[key] to nil, the key passed to Lua as a string value, and
    // drops the records under table that bind into [element, element + size).
    void dropLuaEntry(LuaType* table, const String& key, const void* element, size_t size);
    // table[key] = nil for a global table's record, through the Lua C API.
    static void dropGlobalEntry(LuaType* table, const String& key);

    // A texture or lightmap image leaves its array; the material slots and
    // mesh lightmap indices that named it become -1 and later ones move down
    // with their images. Its GL texture goes unless another image holds it,
    // and the display lists are made again.
    void eraseTexture(int index);
    void eraseLightmap(int index);
    // The mesh's lightmap becomes entry. When the mesh's entry came from the
    // same file and no other mesh uses it, entry takes its place (keeping the
    // name scripts know it by) and its texture goes; otherwise entry is
    // appended. The mesh's display lists are made again.
    void giveLightmap(Object& mesh, TextureImage entry);
    // The images own their GL textures, which images may share (a cube map's
    // faces, the images of one file): a texture is deleted with the last
    // image of a loaded level that holds it, once, after whatever shows it
    // let go. releaseTexture takes an image that left its array; true when
    // its texture was deleted.
    bool releaseTexture(const TextureImage& gone);
    // Every texture of the level's images that no other loaded level holds,
    // before the images go (the level's end, its reload).
    void releaseTextures();

    // The start picture of a load: a red quad over the window, not swapped.
    void loadingScreen();

    // ---- reading files ----
    // Appends a level file (".kxl", or an OBJ file by the extension "obj")
    // to the level; false when the file could not be read whole. A level
    // file is read all or nothing: one refused at any record leaves the level
    // as it was, and loadFailure says why (an OBJ import keeps the meshes it
    // made before it stopped).
    bool load(Path path);
    // What was wrong with the level file the last load refused: the reason,
    // the record and its byte; empty after a load that worked.
    String loadFailure;
    // Every element of the kinds a level file holds: meshes, lights, nulls,
    // inverse-kinematics nodes, curves and the cameras read from a file (by
    // their nodes).
    Array<ObjectAddress> fileKindElements() const;
    // Takes the elements (of those kinds) away with everything that names
    // them (names, nodes, obj entries, bindings, render lists, users,
    // instances' links, targets, hair), and the materials, textures and
    // lightmaps from the given positions on (with their mat and image
    // entries and the textures no image holds any more); the slots and
    // indices that named those become -1. What a failed load brought, or
    // what a reload reads again.
    void takeAway(const Array<ObjectAddress>& elements, size_t materialsFrom, size_t texturesFrom,
                  size_t lightmapsFrom);
    // Whether an element of the level of any kind holds the name.
    bool nameHeld(const String& name) const;
    // Wavefront OBJ: groups and objects become meshes of the current level.
    bool loadObj(Path path);
    // The end of a load binds what the files name by name, over every
    // element of the level: roots to their joints (lists rebuilt from the
    // names), joints and effectors to their root, with the chain rotations;
    // the constraint slots of meshes, roots and nulls; the envelopes of the
    // nonstatic meshes, with one weight per envelope on every vertex.
    void resolveChains();
    void resolveConstraints();
    void resolveEnvelopes();
    // The elements that name others (a constraint slot, a skin envelope) or
    // carry a script name, in the order they came: only a load gives an
    // element such names, so the end of a load binds again and calls the
    // "create" functions of these alone, at what they cost rather than at
    // what the level holds. An entry empties when its element goes.
    Array<HeldAddress> namingElements;
    // Enters a mesh, null or IK root that names others or carries a script
    // name; any other element is passed over.
    void keepNaming(const ObjectAddress& element);
    // resolveConstraints and resolveEnvelopes over namingElements alone, the
    // emptied entries dropped: the same bindings, since no other element
    // names anything.
    void resolveNaming();

private:
    Map<String, int> materialIndex;
    // The positions materials left from since materialIndex was last brought
    // up to date, in the order they left, each as the list stood then.
    Array<int> erasedMaterialPositions;

    // Where a new element's scene-graph node goes: none, a child of the root,
    // or in the root's list without a parent link (the shapes).
    enum Placement { NO_NODE, CHILD_OF_ROOT, UNDER_ROOT };
    // A new element: named, listed, mapped, placed and published.
    template <class Element>
    ObjectAddress addElement(const String& name, Array<Element*>& list, Map<String, Element*>& map, int code,
                             Placement placement);
    // The element mapped under the name leaves the level: its node leaves the graph, its Lua entry
    // and the references to it are dropped, it leaves its list and map, and
    // it is deleted (its leak site counted down).
    template <class Element>
    void removeElement(const String& name, Array<Element*>& list, Map<String, Element*>& map, const char* leakSite);
    // A mesh that no name finds any more leaves its materials' users lists and the level's lists
    // of meshes, and the hair on it lets go of it.
    void forgetMesh(Object* mesh);
    // The last materials, or images, from the position on go (see takeAway).
    void takeAwayMaterialsFrom(size_t from);
    void takeAwayImagesFrom(Array<TextureImage>& images, unsigned int& count, size_t from);
};

// An element joins its kind's list and is mapped under its name, as an add
// and a level file's load enter it; both or, when memory runs out, neither.
template <class Element>
void enterElement(Element* element, Array<Element*>& list, Map<String, Element*>& map) {
    list.pushBack(element);
    try {
        map[element->name] = element;
    } catch (...) {
        list.pop_back();
        throw;
    }
}

// Counts one up while it lives.
class Counting {
public:
    explicit Counting(int& count) : count(count) { ++count; }
    ~Counting() { --count; }
    Counting(const Counting&) = delete;
    Counting& operator=(const Counting&) = delete;

private:
    int& count;
};

// The current level, every loaded level in creation order, and whether a
// level file is being read.
extern Level* level;
extern Array<Level*> loadedLevels;
extern bool currentlyLoading;
// Whether the level is one of the loaded levels.
bool levelLoaded(const Level* candidate);

// While the frame draws the loaded levels one after another, level is the one
// being drawn and this the current one; null outside the drawing.
extern Level* currentWhileDrawing;
// Calls call (a script, or an editor button) from the drawing of a level with
// the current level as level, since that is the level a script acts on: it
// may make another level current and destroy the one being drawn. Afterwards
// level is the drawn level again, or the current one when the drawn one went.
template <class Call>
void callFromDrawing(Call call) {
    if (!currentWhileDrawing) {
        call();
        return;
    }
    Level* drawn = level;
    level = currentWhileDrawing;
    call();
    currentWhileDrawing = level;
    if (levelLoaded(drawn)) level = drawn;
}

// The mesh an OBJ import fills when geometry comes before any group: named
// "unnamed", or the first of "unnamed0", "unnamed1", ... that is free, on the
// current level; its address goes to made. False when it could not be made.
bool createObjDefaultObj(ObjectAddress* made);
// The most face corners (vertices) one OBJ import makes; past it the import
// stops with a console line, keeping what it made. Tests lower it.
extern size_t objCornerLimit;
// The longest line an OBJ import reads (no line it accepts needs a fraction
// of it); a longer one stops the import with a console line.
constexpr size_t objLineLimit = size_t(1) << 20;

// The entry image[name] after an image of that name went: made again from
// the first image still of that name (listed for scripts, or of a loaded
// level), or dropped when there is none.
void refreshImageEntry(const String& name);
// Drops the entry image[name] and its records.
void unpublishImage(const String& name);

// A new empty level becomes current; the old one's tables are set aside.
bool newLevel();
// The first loaded level of that name becomes visible and current.
bool showLevel(String name);
// The first loaded level of that name is no longer drawn.
bool hideLevel(String name);
// Destroys the last loaded level of that name.
bool deleteLevel(String name);
// Destroys every loaded level, the current one too, at the end of the run
// once the Lua state has closed; no level is current afterwards.
void deleteAllLevels();
// Takes away every element of the kinds a level file holds (whoever made
// it), every material, texture and lightmap of the current level, and loads
// its file again; true (false, with a console line, while the engine's own
// work on the levels runs).
bool reloadLevel();
