/*
 * Keeps a vertex buffer per mesh and draws the current level from those buffers. buildVBOs brings
 * the buffers up to date through recordOf and fill; drawVBOs then draws what has a buffer, either
 * by walking the scene graph or from a list sorted nearest first. Both ways end in drawMesh, which
 * passes sendBuffer to the shared drawing code, so buffers must be built before a draw for new or
 * changed meshes to appear as they are now.
 */
#include "DrawVBO.hpp"

#include "gl.hpp"

#include "Containers.hpp"
#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "DrawModern.hpp"
#include "conf.hpp"
#include "level.hpp"
#include "meshGl.hpp"
#include "objects.hpp"
#include "timeingMac.hpp"

unsigned long vboFills = 0;

namespace {

// Position, normal, layer uv 0 and the base uv of one vertex.
const int floatsPerVertex = 10;
// Forty bytes from one vertex to the next, ten floats of four bytes. The order of values in fill
// and the offsets in pointArraysInto must change together with it.
const GLsizei stride = floatsPerVertex * sizeof(float);

// The runs the markers make, as the immediate path draws them.
Array<MeshVertexBuffer::Run> runsOf(const Object* mesh) {
    // Marker 3 opens a triangle list and 4 a strip; 1 or 2 closes the run after its own vertex was
    // counted. Markers 4, 0, 0, 1 give one strip with first 0 and count 4. Vertices outside a run
    // still go into the buffer, so that first is an index into both, but no run draws them.
    Array<MeshVertexBuffer::Run> runs;
    bool open = false;
    for (int i = 0, n = mesh->verticesInUse(); i < n; ++i) {
        int marker = mesh->vertices[i].marker;
        if (marker == 3 || marker == 4) {
            runs.push_back({marker == 4 ? GLenum(GL_TRIANGLE_STRIP) : GLenum(GL_TRIANGLES), i, 0});
            open = true;
        }
        if (open) ++runs.back().count;
        if (open && (marker == 1 || marker == 2)) open = false;
    }
    return runs;
}

void fill(const Object* mesh, MeshVertexBuffer& record) {
    int n = mesh->verticesInUse();
    Array<float> data;
    data.reserve(static_cast<size_t>(n) * floatsPerVertex);
    for (int i = 0; i < n; ++i) {
        const Vertex& v = mesh->vertices[i];
        const float values[floatsPerVertex] = {v.pos.x,    v.pos.y,        v.pos.z,        v.normal.x, v.normal.y,
                                               v.normal.z, v.layerUv[0].x, v.layerUv[0].y, v.uv.x,     v.uv.y};
        data.insert(data.end(), values, values + floatsPerVertex);
    }
    // The name is made once; a refill replaces the data of the same buffer.
    if (record.name == 0) glGenBuffersARB(1, &record.name);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, record.name);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW_ARB);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    record.runs = runsOf(mesh);
    // recordOf compares this address and count later. Vertices changed in place alter neither,
    // which is why buildVBOs also looks at the mesh's flags.
    record.filledFrom = mesh->vertices.data();
    record.vertexCount = n;
    ++vboFills;
}

// The mesh's buffer; fresh when it holds no vertices of the mesh's list as it is.
MeshVertexBuffer& recordOf(Object* mesh, bool& fresh) {
    MeshVertexBuffer& record = meshGl(mesh).buffer;
    fresh =
        record.name == 0 || record.filledFrom != mesh->vertices.data() || record.vertexCount != mesh->verticesInUse();
    return record;
}

bool filled(const Object* mesh) { return vertexBufferOf(mesh) != 0; }

// With a buffer bound, GL takes the pointer argument as a byte offset into it: offset(3) is 12.
const float* offset(int floats) { return reinterpret_cast<const float*>(static_cast<size_t>(floats) * sizeof(float)); }

void sendBuffer(const Object* mesh) {
    // Must come before gl is followed, since vertexBufferOf answers 0 for a null gl too.
    if (!filled(mesh)) return;
    const MeshVertexBuffer& record = mesh->gl->buffer;
    pointArraysInto(record.name);
    for (const MeshVertexBuffer::Run& run : record.runs) glDrawArrays(run.mode, run.first, run.count);
}

void drawMesh(Object* mesh) { drawArrayInnerWith(mesh, true, sendBuffer); }

void drawCallback(ObjectAddress address) {
    if (address.type == OBJECT_MESH) drawMesh(static_cast<Object*>(address.pointer));
}

}  // namespace

unsigned int vertexBufferOf(const Object* mesh) { return mesh->gl ? mesh->gl->buffer.name : 0; }

void pointArraysInto(unsigned int buffer) {
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, buffer);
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
}

void buildVBOs() {
    if (!level) return;
    bool fresh = false;
    for (Object* mesh : level->staticObjects) {
        MeshVertexBuffer& record = recordOf(mesh, fresh);
        if (!fresh && mesh->renderListBuilt) continue;
        fill(mesh, record);
        // The static lists of "modern" are compiled again if that path runs next.
        mesh->renderListBuilt = true;
        modernStaticBuilt = false;
    }
    for (Object* mesh : level->nonstaticObjects) {
        MeshVertexBuffer& record = recordOf(mesh, fresh);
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
    // Left bound, the buffer would make GL read later client-side array pointers as offsets. Unit
    // 0 comes last in the loop so that it ends as the active client unit.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    for (GLenum unit : {GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glClientActiveTextureARB(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}
