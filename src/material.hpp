#pragma once

// The surface of a level's meshes: four colours, a shininess, the uv
// transforms of the lightmap and of seven texture layers, ten texture slots
// (indices into the current level's textures, -1 empty) and a shader word
// that tells the renderer how to combine them. A mesh names its material by
// index; the material lists its users. The per-frame update follows the
// Lua-facing values by comparison with what it saw last.

#include <ostream>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "UvTransform.hpp"
#include "os.h"

class Object;
class TextureImage;

// The slots by position.
enum MaterialSlot : int {
    SLOT_DIFFUSE = 0,
    SLOT_DISPLACEMENT = 1,
    SLOT_SPECULAR = 2,
    SLOT_BUMP = 3,
    SLOT_LAYER1 = 4,
    SLOT_MASK1 = 5,
    SLOT_LAYER2 = 6,
    SLOT_MASK2 = 7,
    SLOT_LAYER3 = 8,
    SLOT_MASK3 = 9,
    SLOT_COUNT = 10,
};

class Material {
public:
    FloatVector4d previousDiffuse;
    FloatVector4d previousAmbient;
    FloatVector4d previousSpecular;
    int previousUserCount = 0;
    float previousShiny = 50;  // a new material reports no change of shininess
    bool uploaded = false;     // published in the level's mat table
    int userCount = 0;
    // Not owned. Entries come and go through the functions below, which keep
    // each mesh's count of its entries (Object::userEntries).
    Array<Object*> users;
    String name;
    unsigned int shader = 0;  // 0 standard, 1 multitexturing, 2 environment map
    FloatVector4d diffuse;
    FloatVector4d specular;
    FloatVector4d ambient;
    FloatVector4d reflectivity;
    UvTransform uvLightmap;
    UvTransform uvLayers[7];
    bool changed = false;  // the meshes' display lists are due again
    float shiny = 50;
    int textureSlots[SLOT_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // The per-frame step: notes changed colours and shininess (a NaN counts
    // as a change), publishes the material once it first has users, and moves
    // its users to the current level's transparent list when the diffuse
    // alpha drops below 1. The move is one way.
    void update();
    // Loads an image file as a new texture of the current level and puts it
    // into the slot of that kind ("diffuse", "color 1", "mask 3", ...).
    bool addTexture(String kind, Path file);
    // Empties the slot of that kind.
    bool deleteTexture(String kind);
    // The mesh joins the users at the end and the count with it.
    void addUser(Object* mesh);
    // The mesh's first entry leaves the users and the count with it; false
    // when it was not listed.
    bool removeUser(Object* mesh);
    // As addUser and removeUser, without the count: a mesh's update lists it
    // with the material it now shows.
    void listUser(Object* mesh);
    bool unlistUser(Object* mesh);
    // The material record of the level file; 1.
    int write(std::ostream* out);
    // That record's byte length: the name's record + 288.
    int size();
};

// The slot a kind word fills, lower-cased first ("diffuse", "base", "color 1",
// "front", ...); -1 for another word.
int materialSlotForAdd(String kind);
// The slot of one of the ten kind names, lower-cased first; -1 otherwise.
int materialSlotForDelete(String kind);
// The Lua image name of a texture file: the text without its dots' final
// piece, without the dots, and after the last "/" ("maps/my.wall.tga" gives
// "mywall"; a text without "." gives "").
String textureNameFromPath(const String& text);
// Makes the image file a texture now (from the file, else from the loaded
// texture libraries) and gives the record its name and size; false, leaving
// the record as it was, when neither has the file.
bool loadTextureFile(const Path& file, TextureImage& image);

// The Lua table material: scripts add and delete the current level's
// materials by name. No state; the one instance is the global material.
class MaterialControl {
public:
    // Registers the table with add and delete; always true.
    static bool scriptInit();
    // Level::add of a material on the current level; 1.
    int add(const String& name);
    // Deletes the current level's material of that name unless a mesh uses
    // it; the meshes' material indices follow the array.
    bool deleteMaterial(const String& name);
};
extern MaterialControl material;
