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

// Whether the node gets a record: a mesh, light or null that hangs below the
// root. Other nodes (cameras, inverse-kinematics nodes, instances, shapes)
// get none, but their children count one level deeper.
bool hasObjectRecord(const SceneGraphNode* node);

// Writes the offset table of the records below node, the first at offset;
// returns the offset after the last of them.
unsigned long writeObjectsHeader(SceneGraphNode* node, std::ostream* out, unsigned long offset);
// Stores each element's depth below node (node's children get depth + 1)
// and writes the records in the order of the table.
void writeObjects(SceneGraphNode* node, std::ostream* out, unsigned int depth);
// The number of records below node.
int getTotalObjCnt(SceneGraphNode* node);

// The images' part of the preparation for a save to the file savePath (the
// level file's relative text). With references, an image with a file becomes
// a reference to it (relative path recomputed), every lightmap too; without,
// every image is stored with its pixels, read again from its file. Images
// that came stored in a level file stay stored either way, and an image that
// is to be stored gets its pixels back from that file when they were released.
void prepareTexturesForSave(Array<TextureImage>& textures, const String& savePath, bool references);
void prepareLightmapsForSave(Array<TextureImage>& lightmaps, const String& savePath, bool references);

// The byte sizes of the current level's texture, material and lightmap
// sections: 4 per table entry and the records.
int getTexturesSize();
int getMaterialsSize();
int getLightmapsSize();

// level.save(path, references): saves the current level; a failed save
// shows an alert. Any other number of arguments writes a console line.
int luaSave(lua_State* L);
