// The mesh's per-frame update: every step compares an input with the copy
// the last update applied and works only where it changed.

#include <algorithm>
#include <cmath>

#include "camera.hpp"
#include "envelope.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "physics.hpp"

namespace {

void eraseFirst(Array<Object*>& list, const Object* mesh) {
    auto found = std::find(list.begin(), list.end(), mesh);
    if (found != list.end()) list.erase(found);
}

bool differs(const FloatVector2d& a, const FloatVector2d& b) { return a.x != b.x || a.y != b.y; }

// A zero scale component would make the ratio between scales meaningless.
void replaceZeros(FloatVector2d& scale) {
    const float tiny = 1e-7f;
    if (scale.x == 0) scale.x = tiny;
    if (scale.y == 0) scale.y = tiny;
}

// The coordinate a uv transform drives: layer 0 to 6, or the base uv for -1.
FloatVector2d& driven(Vertex& v, int layer) { return layer < 0 ? v.uv : v.layerUv[layer]; }

// Moves the driven coordinates by what changed in one of the material's uv
// transforms since it was last applied; true when anything changed.
bool applyUvTransform(Object& mesh, int layer, UvTransform& wanted, UvTransform& applied) {
    bool change = false;
    const int n = mesh.verticesInUse();
    if (differs(applied.pos, wanted.pos)) {
        FloatVector2d delta = wanted.pos - applied.pos;
        for (int k = 0; k < n; ++k) {
            FloatVector2d& uv = driven(mesh.vertices[k], layer);
            uv = uv + delta;
        }
        applied.pos = wanted.pos;
        change = true;
    }
    if (differs(applied.scale, wanted.scale)) {
        replaceZeros(applied.scale);
        replaceZeros(wanted.scale);
        FloatVector2d ratio(wanted.scale.x / applied.scale.x, wanted.scale.y / applied.scale.y);
        if (differs(ratio, FloatVector2d(1, 1)) && ratio.x != 0 && ratio.y != 0) {
            for (int k = 0; k < n; ++k) {
                FloatVector2d& uv = driven(mesh.vertices[k], layer);
                uv = FloatVector2d(std::fabs(uv.x) * ratio.x, std::fabs(uv.y) * ratio.y);
            }
        }
        applied.scale = wanted.scale;
        change = true;
    }
    if (differs(applied.extra, wanted.extra)) {
        applied.extra = wanted.extra;
        change = true;
    }
    return change;
}

// Whether every uv transform of the material is the one the mesh applied
// last, compared as applyUvTransform compares them: then none of them has
// anything to do.
bool uvTransformsApplied(const Object& mesh, const Material& material) {
    for (int layer = 0; layer < 7; ++layer)
        if (material.uvLayers[layer] != mesh.appliedUvLayers[layer]) return false;
    return material.uvLightmap == mesh.appliedUvLightmap;
}

// The bounds of the eight corners of the local box under T·Rz·Ry·Rx·S.
void transformBox(Object& mesh) {
    FloatVector3d corners[8];
    mesh.boxCorners(corners);
    const float big = 1000000;
    Box3d& world = mesh.worldBox;
    world.minX = world.minY = world.minZ = big;
    world.maxX = world.maxY = world.maxZ = -big;
    for (const FloatVector3d& p : corners) {
        world.minX = std::min(world.minX, p.x);
        world.maxX = std::max(world.maxX, p.x);
        world.minY = std::min(world.minY, p.y);
        world.maxY = std::max(world.maxY, p.y);
        world.minZ = std::min(world.minZ, p.z);
        world.maxZ = std::max(world.maxZ, p.z);
    }
}

bool strictlyInside(const DoubleVector3d& p, const Box3d& box) {
    return box.minX < p.x && p.x < box.maxX && box.minY < p.y && p.y < box.maxY && box.minZ < p.z && p.z < box.maxZ;
}

void setFlag(int& flags, int bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

// Keeps the mesh's place in one of the collide and physics lists in step
// with its flag. The physics hooks see a mesh enter the first of the two
// lists and leave the last.
void keepMembership(Object* mesh, bool wanted, bool& member, Array<Object*>& list, const Array<Object*>& other) {
    if (wanted && !member) {
        if (!other.contains(mesh)) physics.registerObject(mesh);
        if (!list.contains(mesh)) list.push_back(mesh);
        member = true;
    } else if (!wanted && member) {
        eraseFirst(list, mesh);
        if (!other.contains(mesh)) physics.removeObject(mesh);
        member = false;
    }
}

}  // namespace

void Object::boxCorners(FloatVector3d corners[8]) const {
    Matrix4d4d m;
    m.loadIdentity();
    m.translate(pos.x, pos.y, pos.z);
    m.rotateZ(rot.z);
    m.rotateY(rot.y);
    m.rotateX(rot.x);
    m.scale(scale.x, scale.y, scale.z);
    for (int corner = 0; corner < 8; ++corner) {
        FloatVector4d p =
            m * FloatVector4d(corner & 1 ? localBox.maxX : localBox.minX, corner & 2 ? localBox.maxY : localBox.minY,
                              corner & 4 ? localBox.maxZ : localBox.minZ, 1);
        corners[corner] = FloatVector3d(p.x, p.y, p.z);
    }
}

void Object::update() {
    dirty = false;
    if (vertexCount != lastVertexCount) {
        dirty = true;
        lastVertexCount = vertexCount;
    }

    if (material != appliedMaterial) {
        if (Material* next = level->materialAt(material))
            if (!next->users.contains(this)) next->listUser(this);
        if (Material* previous = level->materialAt(appliedMaterial)) previous->unlistUser(this);
        dirty = true;
        appliedMaterial = material;
    }

    bool uvChanged = false;
    if (Material* current = level->materialAt(material)) {
        if (current->changed) dirty = true;
        if (!uvTransformsApplied(*this, *current)) {
            for (int layer = 0; layer < 7; ++layer)
                uvChanged |= applyUvTransform(*this, layer, current->uvLayers[layer], appliedUvLayers[layer]);
            uvChanged |= applyUvTransform(*this, -1, current->uvLightmap, appliedUvLightmap);
        }
    }

    // Against the box of the previous update.
    if (flags & OBJECT_FLAG_INSIDE_BOX_TEST) insidebb = strictlyInside(level->camera->pos, worldBox);

    bool boxRebuilt = false;
    if (!boxBuilt) {
        buildBox();
        boxBuilt = true;
        boxRebuilt = true;
    }
    bool moved = pos != appliedPos || rot != appliedRot || scale != appliedScale;
    if (moved || boxRebuilt) transformBox(*this);
    if (moved) worldStale = true;
    appliedPos = pos;
    appliedScale = scale;
    appliedRot = rot;

    if (uvChanged) dirty = true;

    setFlag(flags, OBJECT_FLAG_COLLIDE, collide);
    keepMembership(this, collide, inCollideList, level->collideObjects, level->physicsObjects);
    setFlag(flags, OBJECT_FLAG_VISIBLE, visible);
    setFlag(flags, OBJECT_FLAG_PHYSICS, physics);
    keepMembership(this, physics, inPhysicsList, level->physicsObjects, level->collideObjects);

    // Built once; later edits of the vertices or envelopes keep them, on the list as it is now.
    keepSkinPiecesOnVertices(*this);
    if (pieceCount == 0 && pieceVertices.empty() && envelopes.size() > static_cast<size_t>(maxPieceBones))
        buildSkinPieces(*this);
}

void Object::rebuildUVs() {
    for (int k = 0, n = verticesInUse(); k < n; ++k)
        for (FloatVector2d& layer : vertices[k].layerUv) layer = vertices[k].uv;
    for (UvTransform& applied : appliedUvLayers) applied = UvTransform();
    dirty = true;
}
