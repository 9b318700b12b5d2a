#pragma once

// Writing a level file: the relative paths stored for image files, and the
// two walks over the scene graph that write the object section, its offset
// table first and then its records, in pre-order. Level::save puts the rest
// of the file around them.

#include <iosfwd>

#include "Containers.hpp"
#include "HelperLibString.hpp"

class SceneGraphNode;
class TextureImage;
struct lua_State;

// target as a path relative to the folder of the file base, with "\"
// separators. When the first components differ the target is kept whole;
// a base of one component counts as a folder.
String relative(String target, String base);

// Whether the node gets a record: an element of a kind the loader makes
// (mesh, light, null, camera, inverse-kinematics node, curve) that hangs
// below the root. Other nodes (instances, shapes) get none.
bool hasObjectRecord(const SceneGraphNode* node);

// Writes the offset table of the records below node, the first at offset;
// returns the offset after the last of them.
unsigned long writeObjectsHeader(SceneGraphNode* node, std::ostream* out, unsigned long offset);
// Stores each recorded element's depth below node and writes the records in
// the order of the table. Depths count records only: called on the root
// with 0, its children get 1; a node without a record passes its own depth
// on to its children, so the loader hangs them under the record above it.
void writeObjects(SceneGraphNode* node, std::ostream* out, unsigned int depth);
// The number of records below node.
int getTotalObjCnt(SceneGraphNode* node);

// The images' part of the preparation for a save to the file levelFile (the
// absolute text the level will be read from). With references, an image with
// a file becomes a reference to it, every lightmap too, its relative path
// being the way from the level file's folder to the image; without, every
// image is stored with its pixels, read again from its file. Images that came
// stored in a level file stay stored either way, as does a texture found only
// in a texture library (the loader looks for files); an image that is to be
// stored gets its pixels back from where they came when they were released.
void prepareTexturesForSave(Array<TextureImage>& textures, const String& levelFile, bool references);
void prepareLightmapsForSave(Array<TextureImage>& lightmaps, const String& levelFile, bool references);

// The byte sizes of the current level's texture, material and lightmap
// sections: 4 per table entry and the records.
int getTexturesSize();
int getMaterialsSize();
int getLightmapsSize();

// level.save(path, references): saves the current level; a failed save
// shows an alert. Any other number of arguments writes a console line.
int luaSave(lua_State* L);
