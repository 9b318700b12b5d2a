#pragma once

// Stand-ins for the level-store services that the engine shell and the script
// console call, with their final names and the least behaviour: an empty level
// with its fog, camera and flags, the lists and name maps of the kinds built so
// far, the Lua globals of the current level with a few live fields, the Lua
// entries of curves, instances and shapes, and a background pass that clears
// to the fog colour. The level-store component replaces this file pair; the
// Lua entries go to the level scripting interface.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "SceneGraph.hpp"
#include "Types.hpp"
#include "camera.hpp"
#include "objects.hpp"
#include "os.h"
#include "services_scene.hpp"

// A level's fog; its colour is also the level's background.
class Fog {
public:
    FloatVector3d color{1, 1, 1};
    float near = 100;
    float far = 500;
    bool on = true;

    // Applies the fog and its colour as the clear colour; always true.
    bool update();
};

class Box;
class Circle;
class Curve;
class Disk;
class IkJoint;
class IkRoot;
class Instance;
class Light;
class Line2d;
class Line3d;
class LuaType;
class NullObject;
class Point3d;
class Sphere;

// One loaded scene.
class Level {
public:
    Level();
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    LuaType* luaObj = nullptr;  // the level's obj table, once scriptInit made it
    Fog fog;
    FloatVector3d ambient{1, 1, 1};
    // What the mesh update works against: the level's materials (a mesh's
    // material index points into it), the meshes the camera collides with,
    // and the physics list that nothing fills.
    SafeArray<Material> materials;
    Array<Object*> collideObjects;
    Array<Object*> physicsObjects;
    Array<Object*> nonstaticObjects;   // meshes drawn one by one every frame
    Array<Object*> reflectiveObjects;  // mirror meshes
    // The level owns the elements of these lists.
    Array<Line3d*> lines;
    Array<Line2d*> lines2d;
    Array<Point3d*> points;
    Array<Curve*> curves;
    Array<Sphere*> spheres;
    Array<Disk*> disks;
    Array<Circle*> circles;
    Array<Box*> boxes;
    Array<Instance*> instances;
    Object* water = nullptr;  // the water mesh, or none
    // Elements by name.
    Map<String, Object*> objectMap;
    Map<String, Curve*> curveMap;
    Map<String, Instance*> instanceMap;
    SceneGraph sceneGraph;  // the level's hierarchy
    Camera* camera;         // the current camera; owned
    bool visible = true;    // drawn by the frame
    String maskName;        // level whose drawing masks this one; empty for none
    String name;
    Path path;  // the level file last loaded

    // Creates the Lua globals of the current level (level, levelManager, fog,
    // camera; obj and mat too when objTablesExist is false); always true.
    bool scriptInit(bool objTablesExist);
    // Publish an element as the entry of the level's obj table under its
    // name, fields bound to its members; 1 (0 before the table exists). Curves,
    // instances and shapes without a name get no entry (0).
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
    // Drops the instance's obj entry, and its bindings with it.
    int luaRemove(Instance* instance);
    // The per-frame update of the current level: fog and ambient light.
    void update();
    // The background pass before the level is drawn: clears the colour buffer
    // to the fog colour.
    void perFrame();
};

// The current level, every loaded level in load order, and whether a level
// file is being read.
extern Level* level;
extern Array<Level*> loadedLevels;
extern bool currentlyLoading;

// Loads the current level's file again; 1 (the console ignores the result).
int reloadLevel();
