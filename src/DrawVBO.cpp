#include "DrawVBO.hpp"

#include "gl.hpp"

#include <map>

#include "Containers.hpp"
#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "DrawModern.hpp"
#include "conf.hpp"
#include "elementHolders.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "timeingMac.hpp"

unsigned long vboFills = 0;

namespace {

// Position, normal, layer uv 0 and the base uv of one vertex.
const int floatsPerVertex = 10;
const GLsizei stride = floatsPerVertex * sizeof(float);

struct Run {
    GLenum mode;
    GLint first;
    GLsizei count;
};

struct MeshBuffer {
    GLuint buffer = 0;
    Array<Run> runs;
    // What the buffer was filled from: another list means another mesh.
    const Vertex* vertices = nullptr;
    int vertexCount = 0;
};

std::map<const Object*, MeshBuffer> buffers;

// The runs the markers make, as the immediate path draws them.
Array<Run> runsOf(const Object* mesh) {
    Array<Run> runs;
    bool open = false;
    for (int i = 0, n = mesh->verticesInUse(); i < n; ++i) {
        int marker = mesh->vertices[i].marker;
        if (marker == 3 || marker == 4) {
            runs.push_back(Run{marker == 4 ? GLenum(GL_TRIANGLE_STRIP) : GLenum(GL_TRIANGLES), i, 0});
            open = true;
        }
        if (open) ++runs.back().count;
        if (open && (marker == 1 || marker == 2)) open = false;
    }
    return runs;
}

void fill(const Object* mesh, MeshBuffer& record) {
    int n = mesh->verticesInUse();
    Array<float> data;
    data.reserve(static_cast<size_t>(n) * floatsPerVertex);
    for (int i = 0; i < n; ++i) {
        const Vertex& v = mesh->vertices[i];
        const float values[floatsPerVertex] = {v.pos.x,    v.pos.y,        v.pos.z,        v.normal.x, v.normal.y,
                                               v.normal.z, v.layerUv[0].x, v.layerUv[0].y, v.uv.x,     v.uv.y};
        data.insert(data.end(), values, values + floatsPerVertex);
    }
    if (record.buffer == 0) glGenBuffersARB(1, &record.buffer);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, record.buffer);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    record.runs = runsOf(mesh);
    record.vertices = mesh->vertices.data();
    record.vertexCount = n;
    ++vboFills;
}

MeshBuffer& recordOf(const Object* mesh, bool& fresh) {
    auto found = buffers.find(mesh);
    fresh = found == buffers.end() || found->second.vertices != mesh->vertices.data() ||
            found->second.vertexCount != mesh->verticesInUse();
    return buffers[mesh];
}

const float* offset(int floats) { return reinterpret_cast<const float*>(static_cast<size_t>(floats) * sizeof(float)); }

void sendBuffer(const Object* mesh) {
    auto found = buffers.find(mesh);
    if (found == buffers.end()) return;
    const MeshBuffer& record = found->second;
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, record.buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, offset(0));
    glNormalPointer(GL_FLOAT, stride, offset(3));
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, offset(6));
    glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, offset(8));
    for (const Run& run : record.runs) glDrawArrays(run.mode, run.first, run.count);
}

void drawMesh(Object* mesh) { drawArrayInnerWith(mesh, true, sendBuffer); }

void drawCallback(ObjectAddress address) {
    if (address.type == OBJECT_MESH) drawMesh(static_cast<Object*>(address.pointer));
}

bool filled(const Object* mesh) { return buffers.count(mesh) != 0; }

// A mesh's buffer goes with the mesh; a level that is only no longer current
// keeps its meshes' buffers.
class BufferHolder : public ElementHolder {
public:
    void letGo(const void* element) override { forgetVBO(static_cast<const Object*>(element)); }
    void letGoOfLevel(const Level&) override {}
};

BufferHolder bufferHolder;

}  // namespace

void forgetVBO(const Object* mesh) {
    auto found = buffers.find(mesh);
    if (found == buffers.end()) return;
    if (found->second.buffer != 0) glDeleteBuffersARB(1, &found->second.buffer);
    buffers.erase(found);
}

unsigned int vertexBufferOf(const Object* mesh) {
    auto found = buffers.find(mesh);
    return found == buffers.end() ? 0 : found->second.buffer;
}

void buildVBOs() {
    if (!level) return;
    bool fresh = false;
    for (Object* mesh : level->staticObjects) {
        MeshBuffer& record = recordOf(mesh, fresh);
        if (!fresh && mesh->renderListBuilt) continue;
        fill(mesh, record);
        // The static lists of "modern" are compiled again if that path runs next.
        mesh->renderListBuilt = true;
        modernStaticBuilt = false;
    }
    for (Object* mesh : level->nonstaticObjects) {
        MeshBuffer& record = recordOf(mesh, fresh);
        if (fresh || mesh->dirty) fill(mesh, record);
    }
}

void drawVBOs() {
    if (!level) return;
    FrustumPlanes planes = beginCulledPass();
    if (conf->sceneGraph) {
        markSceneGraph(planes, false);
        engineTime.endTimer("sort", false);
        level->sceneGraph.draw(drawCallback, false);
    } else {
        Array<Object*> sorted = nearestFirst(planes, filled);
        engineTime.endTimer("sort", false);
        for (Object* mesh : sorted) drawMesh(mesh);
    }
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glClientActiveTextureARB(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}
