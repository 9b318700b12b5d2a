#pragma once

// The mesh element of a level: a flat list of vertices, three consecutive ones
// per triangle in object space, with the mesh's transform, flags, material and
// lightmap and the derived state that the per-frame update, the renderer, the
// camera, the animation player, the level file and the editor keep on it.
// Lights and nulls borrow the mesh's record form through a temporary Object.

#include <iosfwd>
#include <memory>

#include "ConstraintSlot.hpp"
#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"
#include "UvTransform.hpp"
#include "animation.hpp"
#include "levelFile.hpp"

class Hair;
class MeshGl;
struct TCollisionPacket;
class SceneGraphNode;

// One corner of a triangle. A plain value: copying it copies the weights
// pointer, not the weights, which the mesh owns.
struct Vertex {
    FloatVector3d pos;  // object space
    FloatVector3d normal;
    FloatVector3d tangent;   // texture unit 3 of the water and mirror passes
    FloatVector3d binormal;  // texture unit 4
    FloatVector2d uv;        // base and lightmap coordinate
    FloatVector2d layerUv[7];
    // 3 begins a triangle list, 4 a triangle strip, 1 or 2 ends the run, 0 goes on.
    int marker = 0;
    // One fraction per skin envelope of the owning mesh, or null: the vertex's
    // row of the mesh's weightTable, never freed through a vertex.
    float* weights = nullptr;
    // This corner's vertex number in the source mesh; envelopes name it.
    unsigned int vertexKey = 0;

    // The 64-byte vertex record of the level file (binormal before tangent;
    // no layer coordinates, no weights); 1.
    int write(std::ostream* out) const;
    static int size() { return vertexRecordBytes; }
};

// One skin bone of a mesh. The two arrays are of equal length, pairwise: the
// bone moves vertex vertexKeys[i] by weights[i] percent.
struct ObjectEnvelope {
    HeldAddress target;  // the bone, once a load resolved it
    String targetName;
    int targetKind = 0;  // the bone's record kind in the level file
    Array<float> weights;
    Array<unsigned int> vertexKeys;

    // The envelope record: target name and kind, then (vertex key, weight)
    // pairs; 1. Only whole pairs are written, so two arrays of unequal
    // length never lead past the shorter one.
    int write(std::ostream* out) const;
    int size() const;
    size_t pairCount() const { return weights.size() < vertexKeys.size() ? weights.size() : vertexKeys.size(); }
};

// T·Rz·Ry·Rx·S with the sines and cosines of its rotations worked out once,
// for the many vertices one transform places.
class VertexTransform {
public:
    VertexTransform(FloatVector3d pos, FloatVector3d rot, FloatVector3d scale);
    // v scaled, rotated about x, y, then z (degrees), then moved; the three
    // directions rotated alone, not renormalised.
    Vertex operator()(Vertex v) const;
    // The position alone, as the vertex would have it.
    FloatVector3d point(FloatVector3d p) const;

private:
    // One rotation about x, y or z; none for a zero angle.
    struct Turn {
        bool any = false;
        float c = 1, s = 0;
    };
    FloatVector3d pos, scale;
    Turn turns[3];  // about x, y and z

    void turn(FloatVector3d& v) const;
};

// Meaning of the bits of Object::flags; the other bits are kept as they are.
enum ObjectFlag : int {
    OBJECT_FLAG_VISIBLE = 0x001,
    OBJECT_FLAG_COLLIDE = 0x002,
    OBJECT_FLAG_STATIC = 0x008,
    OBJECT_FLAG_WATER = 0x010,
    OBJECT_FLAG_TRANSPARENT = 0x020,
    OBJECT_FLAG_PHYSICS = 0x080,
    OBJECT_FLAG_INSIDE_BOX_TEST = 0x100,
    OBJECT_FLAG_NO_FOG = 0x200,
    OBJECT_FLAG_NOCLIP = 0x400,
};

class Object {
public:
    // What the update and the drawing passes read of every mesh every frame
    // comes first, together: a pass over thousands of meshes then finds each
    // one's in a few neighbouring cache lines.
    SceneGraphNode* node = nullptr;
    // The GL objects the renderer made for the mesh (its recorded drawing,
    // display lists and vertex buffer); null before it made any. They go with
    // the mesh, released by the renderer's own code, which the pointer took
    // along when the renderer made them.
    std::shared_ptr<MeshGl> gl;
    int flags = 0;      // ObjectFlag bits
    int material = -1;  // index into the level's materials
    int pieceCount = 0;
    int currentPiece = 0;  // the skin piece being drawn
    bool visible = true;
    bool noclip = false;
    // Something the display lists depend on changed.
    bool dirty = true;
    bool renderListBuilt = false;
    bool boxBuilt = false;  // localBox and uvBoxes are current
    bool noFog = false;
    unsigned char kind = 0;  // record kind: 0 for every mesh
    FloatVector3d pos;
    FloatVector3d rot;  // degrees
    FloatVector3d scale{1, 1, 1};
    Box3d worldBox;
    Array<ObjectEnvelope> envelopes;

    // What the last update saw.
    int lastVertexCount = 0;
    // Vertices in use; independent of the length of the list.
    int vertexCount = 0;
    int appliedMaterial = -1;  // the material whose users list holds this mesh
    // How many entries of the mesh the materials' users lists hold: its removal
    // looks beyond the lists of material and appliedMaterial only while any are left.
    int userEntries = 0;
    bool inCollideList = false;
    bool inPhysicsList = false;
    bool collide = false;
    bool physics = false;
    bool insidebb = false;  // the camera is inside worldBox
    FloatVector3d appliedPos;
    FloatVector3d appliedRot;
    FloatVector3d appliedScale;
    UvTransform appliedUvLightmap;
    UvTransform appliedUvLayers[7];

    // Skin pieces of a mesh with many bones: per piece its corners and its
    // envelope indices (ascending); the renderer keeps a display list of each.
    Array<Array<Vertex*>> pieceVertices;
    // The vertex list the pieces point into, as it was when they were last set: while it is
    // the same list of the same length, every corner pointer is good.
    const Vertex* pieceVertexStorage = nullptr;
    size_t pieceVertexLength = 0;
    bool piecesCurrent() const { return pieceVertexStorage == vertices.data() && pieceVertexLength == vertices.size(); }
    Array<Array<int>> pieceBones;

    Array<Vertex> vertices;
    Array<Vertex> worldVertices;  // see getVertex
    bool worldStale = true;

    // The hair growing on the mesh, not owned (Hair::setObject lists it).
    Array<Hair*> grownHair;

    // Position, rotation and scale constraints; the targets are the mesh's own.
    ConstraintSlot constraintSlots[3];
    HeldAddress constraintTargets[3];

    Array<ObjectAnimation> channels;
    // The skin weights of the vertices in use, one row of an envelope count
    // of fractions per vertex; the vertices point at their rows. Made by the
    // envelope resolution of a load.
    Array<float> weightTable;

    // Whether picking and editor lists of the mesh are current: the editor's
    // geometry edits clear them; nothing keeps such lists.
    bool editorFaceListBuilt = false;
    bool editorEdgeListBuilt = false;
    bool editorVertexListBuilt = false;
    bool pickingListBuilt = false;

    Box3d localBox;
    Box2d uvBoxes[7];  // of layerUv 0 to 6: minX/maxX are u, minY/maxY are v

    int lightmap = -1;     // index into the level's lightmaps
    int depth = 0;         // scene-graph depth written to the level file
    bool useBase = false;  // as stored; the scene graph decides by the envelopes
    FloatVector3d basePos;
    FloatVector3d baseRot;
    FloatVector3d baseScale;
    String name;
    String scriptName;          // Lua function called with "create" after a load
    String rotMode = "global";  // or "local"

    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int getVertexCount() const { return vertexCount; }
    // vertexCount, but never more than the list holds: a count read from a
    // file never leads past the list.
    int verticesInUse() const;
    // Neither grows nor shrinks the list.
    void setVertexCount(int n) { vertexCount = n; }
    // Room for exactly n entries when there is less; the length stays.
    void reserveVertices(int n);
    // Append to the list; the count and the flags stay.
    void addVertex(const Vertex& v) { vertices.push_back(v); }
    void addVertex() { vertices.emplace_back(); }
    // Object-space entry i, unchecked.
    const Vertex& getVertexRaw(int i) const { return vertices[i]; }
    // The same for writing: the box and the display lists are due again (the
    // world-space copy is not).
    Vertex& setVertexRaw(int i);
    Array<Vertex>& Vertices() { return vertices; }
    // World-space entry i (the mesh's own transform, not its parents'),
    // rebuilt first when the transform changed since the last rebuild.
    Vertex& getVertex(int i);

    // v under VertexTransform(pos, rot, scale).
    static Vertex transformVertex(Vertex v, FloatVector3d pos, FloatVector3d rot, FloatVector3d scale);

    // Takes over another mesh's transform, indices, flags and vertices.
    void become(Object* other);
    // Recomputes localBox (copied into worldBox) and uvBoxes over the vertices in use.
    void buildBox();
    // The eight corners of localBox under T·Rz·Ry·Rx·S of the mesh's own
    // transform: corner k has the maximum x when bit 0 of k is set, else the
    // minimum, and y and z likewise by bits 1 and 2.
    void boxCorners(FloatVector3d corners[8]) const;

    // Brings the derived state in line with the inputs that changed since the
    // last call: display lists due, the material's users, its uv transforms
    // applied to the vertices, the boxes, the world copy marked stale, the
    // flags, the level's collide and physics lists, and once the skin pieces.
    void update();
    // Every layer coordinate back to the base uv; the next update applies the
    // material's layer transforms to them again.
    void rebuildUVs();

    // The object record of the level file, lights' and nulls' too: prints
    // "write object '<name>'" to standard output, writes the record and
    // returns 1. The stream is not checked. The vertex count written is the
    // number of vertices in use (verticesInUse), so the record never reads
    // past the list.
    int write(std::ostream* out) const;
    // The record's byte length; always what write writes.
    int size() const;

    // Sweeps the packet's unit sphere along its velocity against every whole
    // triangle (world space, divided by the packet's radii) and records the
    // nearest hit closer than the movement's length; equal distances keep the
    // earlier hit.
    void CheckCollision(TCollisionPacket* packet);

    // Immediate-mode drawings under the caller's matrices; the renderer
    // defines them (DrawMisc.cpp), as the scene model makes no GL call.
    void draw(int mode);
    void drawPolygon();
    void drawEdge();
    void drawVertex();
    void drawNormals();
    void drawBB();
};

// The beginning of the record of every kind without a material or lightmap;
// visible sets the visible flag and nothing else.
void fillRecordHead(Object& head, int kind, bool visible, int depth, const String& name, const FloatVector3d& pos,
                    const FloatVector3d& rot, const FloatVector3d& scale);

// The record of an element that borrows the mesh's record form (a light, a
// null): its getObj fills a temporary mesh, which writes or measures it.
template <class Element>
int writeAsObjectRecord(const Element& element, std::ostream* out) {
    Object record;
    element.getObj(record);
    return record.write(out);
}

template <class Element>
int objectRecordSize(const Element& element) {
    Object record;
    element.getObj(record);
    return record.size();
}
