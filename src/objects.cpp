#include "objects.hpp"

#include "HelperLibMath.hpp"
#include "ObjectAddress.hpp"
#include "largeBlocks.hpp"

namespace {

// Rotations about one axis in the right-handed sense, by the angle whose
// cosine and sine are given.
void rotateAboutX(FloatVector3d& v, float c, float s) {
    float y = v.y * c - v.z * s;
    float z = v.y * s + v.z * c;
    v.y = y;
    v.z = z;
}

void rotateAboutY(FloatVector3d& v, float c, float s) {
    float x = v.x * c + v.z * s;
    float z = -v.x * s + v.z * c;
    v.x = x;
    v.z = z;
}

void rotateAboutZ(FloatVector3d& v, float c, float s) {
    float x = v.x * c - v.y * s;
    float y = v.x * s + v.y * c;
    v.x = x;
    v.y = y;
}

}  // namespace

VertexTransform::VertexTransform(FloatVector3d pos, FloatVector3d rot, FloatVector3d scale) : pos(pos), scale(scale) {
    const float degrees[3] = {rot.x, rot.y, rot.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (degrees[axis] == 0) continue;
        turns[axis].any = true;
        turns[axis].c = math.cos(degrees[axis]);
        turns[axis].s = math.sin(degrees[axis]);
    }
}

void VertexTransform::turn(FloatVector3d& v) const {
    if (turns[0].any) rotateAboutX(v, turns[0].c, turns[0].s);
    if (turns[1].any) rotateAboutY(v, turns[1].c, turns[1].s);
    if (turns[2].any) rotateAboutZ(v, turns[2].c, turns[2].s);
}

FloatVector3d VertexTransform::point(FloatVector3d p) const {
    p.x *= scale.x;
    p.y *= scale.y;
    p.z *= scale.z;
    turn(p);
    p += pos;
    return p;
}

Vertex VertexTransform::operator()(Vertex v) const {
    v.pos = point(v.pos);
    turn(v.normal);
    turn(v.tangent);
    turn(v.binormal);
    return v;
}

int Object::verticesInUse() const {
    size_t held = vertices.size();
    return vertexCount < 0 ? 0 : static_cast<size_t>(vertexCount) < held ? vertexCount : static_cast<int>(held);
}

void Object::reserveVertices(int n) {
    if (n <= 0 || vertices.capacity() >= static_cast<size_t>(n)) return;
    vertices.reserve(static_cast<size_t>(n));
    prepareLargeBlock(vertices.data(), vertices.capacity() * sizeof(Vertex));
}

Vertex& Object::setVertexRaw(int i) {
    boxBuilt = false;
    dirty = true;
    return vertices[i];
}

Vertex& Object::getVertex(int i) {
    if (worldStale) {
        if (worldVertices.size() < vertices.size()) worldVertices.resize(vertices.size());
        const VertexTransform world(pos, rot, scale);
        for (size_t k = 0; k < vertices.size(); ++k) worldVertices[k] = world(vertices[k]);
        worldStale = false;
    } else if (worldVertices.size() < vertices.size()) {
        // Vertices appended since (addPolygon): the copy grows by them alone,
        // the corners it holds stay as they are until the transform changes.
        const VertexTransform world(pos, rot, scale);
        for (size_t k = worldVertices.size(); k < vertices.size(); ++k) worldVertices.push_back(world(vertices[k]));
    }
    return worldVertices[i];
}

Vertex Object::transformVertex(Vertex v, FloatVector3d pos, FloatVector3d rot, FloatVector3d scale) {
    return VertexTransform(pos, rot, scale)(v);
}

void Object::become(Object* other) {
    pos = other->pos;
    rot = other->rot;
    scale = other->scale;
    visible = other->visible;
    material = other->material;
    lightmap = other->lightmap;
    kind = other->kind;
    flags = other->flags;
    vertices.reserve(vertices.size() + other->vertices.size());
    // The weights stay with the other mesh, which owns them (and its envelopes,
    // which are not taken over): two meshes sharing them would free them twice.
    for (const Vertex& v : other->vertices) {
        vertices.push_back(v);
        vertices.back().weights = nullptr;
    }
    vertexCount = other->vertexCount;
}

void Object::buildBox() {
    // The bounds are kept as one row of lanes (x, y, z, then u and v of each
    // layer), each taking the lower (higher) value by a comparison rather than
    // a branch, so that a large mesh is one plain pass the compiler can do
    // several lanes at a time.
    constexpr int lanes = 3 + 2 * 7;
    const float big = 1000000;
    float low[lanes], high[lanes];
    for (int c = 0; c < lanes; ++c) {
        low[c] = big;
        high[c] = -big;
    }
    const Vertex* v = vertices.data();
    for (int k = 0, n = verticesInUse(); k < n; ++k, ++v) {
        float value[lanes] = {v->pos.x, v->pos.y, v->pos.z};
        for (int j = 0; j < 7; ++j) {
            value[3 + 2 * j] = v->layerUv[j].x;
            value[4 + 2 * j] = v->layerUv[j].y;
        }
        for (int c = 0; c < lanes; ++c) {
            low[c] = value[c] < low[c] ? value[c] : low[c];
            high[c] = value[c] > high[c] ? value[c] : high[c];
        }
    }
    for (int j = 0; j < 7; ++j) uvBoxes[j] = Box2d(low[3 + 2 * j], high[3 + 2 * j], low[4 + 2 * j], high[4 + 2 * j]);
    for (Box3d* box : {&localBox, &worldBox}) {
        box->minX = low[0];
        box->maxX = high[0];
        box->minY = low[1];
        box->maxY = high[1];
        box->minZ = low[2];
        box->maxZ = high[2];
    }
}
