#include "meshRecording.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DrawArray.hpp"
#include "GlRecording.hpp"
#include "clientArrays.hpp"
#include "level.hpp"
#include "meshGl.hpp"
#include "objects.hpp"

unsigned long meshRecordings = 0;
unsigned long meshListCompiles = 0;

namespace {

// Recordings whose list is still to be compiled, and those of them made since
// the last compileDueLists (which that round does not compile yet).
int recordingsAwaitingList = 0;
int awaitingMadeThisRound = 0;
unsigned long long recordingSerials = 0;

// Meshes of at most this many vertices are drawn from their recording for good.
const int smallMeshVertices = 96;
// The vertices whose lists one compileDueLists makes at most (at least one list).
const int listVerticesPerRound = 1 << 14;
// compileDueLists calls so far: a recording is compiled in a later round than
// the one it was made in, so that a frame does not pay for both.
unsigned long compileRound = 0;

const int packedFloats = 16;
enum PackedAt { positionAt = 0, normalAt = 3, uv0At = 6, uv1At = 8, tangentAt = 10, binormalAt = 13 };

// The state calls recorded, one shared copy of each.
std::shared_ptr<const GlCalls> sharedState(const GlCalls& calls) {
    static std::unordered_multimap<size_t, std::weak_ptr<const GlCalls>> known;
    static size_t sweepAt = 64;
    const size_t hash = calls.hash();
    auto range = known.equal_range(hash);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (std::shared_ptr<const GlCalls> held = entry->second.lock())
            if (*held == calls) return held;
    if (known.size() >= sweepAt) {
        for (auto entry = known.begin(); entry != known.end();)
            entry = entry->second.expired() ? known.erase(entry) : std::next(entry);
        sweepAt = 2 * known.size() + 64;
    }
    std::shared_ptr<const GlCalls> made = std::make_shared<const GlCalls>(calls);
    known.emplace(hash, made);
    return made;
}

// Reads calls[at] as the next call of a vertex when it is op on unit; moves on.
bool take(const GlCall* calls, size_t size, size_t& at, GlCall::Op op, GLenum unit = 0) {
    if (at >= size || calls[at].op != op || (unit != 0 && calls[at].e[0] != unit)) return false;
    ++at;
    return true;
}

// The vertices of the calls packed, when they are runs of whole GL_TRIANGLES
// whose vertices each send what the immediate path sends (the tangent and
// binormal with every vertex or with none); false otherwise.
bool packTriangles(const GlCall* calls, size_t size, std::vector<float>& packed, bool& tangents) {
    tangents = size > 5 && calls[4].op == GlCall::multiTexCoord3f;
    size_t at = 0;
    while (at < size) {
        if (calls[at].op != GlCall::begin || calls[at].e[0] != GL_TRIANGLES) return false;
        ++at;
        int run = 0;
        while (at < size && calls[at].op != GlCall::end) {
            const size_t first = at;
            if (!take(calls, size, at, GlCall::normal3f) ||
                !take(calls, size, at, GlCall::multiTexCoord2f, GL_TEXTURE0_ARB) ||
                !take(calls, size, at, GlCall::multiTexCoord2f, GL_TEXTURE1_ARB))
                return false;
            if (tangents && (!take(calls, size, at, GlCall::multiTexCoord3f, GL_TEXTURE3_ARB) ||
                             !take(calls, size, at, GlCall::multiTexCoord3f, GL_TEXTURE4_ARB)))
                return false;
            if (!take(calls, size, at, GlCall::vertex3f)) return false;
            const float* v[6] = {calls[at - 1].f,
                                 calls[first].f,
                                 calls[first + 1].f,
                                 calls[first + 2].f,
                                 tangents ? calls[first + 3].f : nullptr,
                                 tangents ? calls[first + 4].f : nullptr};
            const int sizes[6] = {3, 3, 2, 2, 3, 3};
            for (int k = 0; k < 6; ++k)
                for (int c = 0; c < sizes[k]; ++c) packed.push_back(v[k] ? v[k][c] : 0);
            ++run;
        }
        // A run's last incomplete triangle is not drawn; in a batch it would take the next mesh's vertices.
        if (at == size || run % 3 != 0) return false;
        ++at;
    }
    return true;
}

// What drawRecorded played last: the state and the modelview matrix it was played under.
struct PlayedState {
    std::shared_ptr<const GlCalls> state;
    GLfloat modelview[16];
} played;

// Triangles kept back, drawn under the played state and their modelview matrix.
// The passes of a frame (the view, the reflections) and the frames after it
// mostly batch the same meshes in the same order: the vertices a pass batched
// stay in place for the next, and a mesh that comes where it came then is not
// copied again.
struct Batch {
    bool open = false;
    std::vector<float> packed;  // the pass's batches one after another
    size_t start = 0;           // where the batch kept back begins
    size_t filled = 0;          // and ends
    // The serials of the recordings this pass batched, in order, then those
    // of the last pass, which the vertices in place follow while `kept`.
    std::vector<unsigned long long> serials;
    size_t members = 0;
    bool kept = true;
    bool tangents = false;
    GLfloat modelview[16];

    bool waiting() const { return filled > start; }
    void add(const MeshRecording& recording) {
        if (!waiting()) tangents = recording.tangents;
        const size_t size = recording.packed.size();
        if (kept && members < serials.size() && serials[members] == recording.serial) {
            ++members;
            filled += size;
            return;
        }
        kept = false;
        serials.resize(members);
        serials.push_back(recording.serial);
        ++members;
        if (packed.size() < filled + size) packed.resize(filled + size);
        std::copy(recording.packed.begin(), recording.packed.end(),
                  packed.begin() + static_cast<std::ptrdiff_t>(filled));
        filled += size;
    }
    void newPass() {
        serials.resize(members);
        start = filled = members = 0;
        kept = true;
    }
} batch;

// Draws vertices packed as the recordings pack them, as GL_TRIANGLES from
// arrays, and leaves the last one's attributes current, as after the vertex
// calls themselves.
void drawPacked(const float* data, size_t floats, bool tangents) {
    if (floats == 0) return;
    ClientArrays arrays;
    const GLsizei stride = packedFloats * sizeof(float);
    struct Coordinates {
        GLenum unit;
        GLint size;
        int at;
    };
    const Coordinates all[4] = {{GL_TEXTURE0_ARB, 2, uv0At},
                                {GL_TEXTURE1_ARB, 2, uv1At},
                                {GL_TEXTURE3_ARB, 3, tangentAt},
                                {GL_TEXTURE4_ARB, 3, binormalAt}};
    const int sets = tangents ? 4 : 2;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, data + positionAt);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, data + normalAt);
    for (int k = 0; k < sets; ++k) {
        glClientActiveTextureARB(all[k].unit);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(all[k].size, GL_FLOAT, stride, data + all[k].at);
    }
    const GLsizei count = static_cast<GLsizei>(floats / packedFloats);
    glDrawArrays(GL_TRIANGLES, 0, count);
    for (int k = 0; k < sets; ++k) {
        glClientActiveTextureARB(all[k].unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    const float* last = data + (count - 1) * packedFloats;
    glNormal3fv(last + normalAt);
    for (int k = 0; k < sets; ++k) {
        if (all[k].size == 2)
            glMultiTexCoord2fvARB(all[k].unit, last + all[k].at);
        else
            glMultiTexCoord3fvARB(all[k].unit, last + all[k].at);
    }
}

void drawBatch() {
    if (!batch.waiting()) return;
    GLfloat now[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, now);
    // The scene graph may have moved on to a child's matrix since.
    const bool elsewhere = std::memcmp(now, batch.modelview, sizeof now) != 0;
    GLint mode = GL_MODELVIEW;
    if (elsewhere) {
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(batch.modelview);
    }
    drawPacked(batch.packed.data() + batch.start, batch.filled - batch.start, batch.tangents);
    if (elsewhere) {
        glPopMatrix();
        glMatrixMode(static_cast<GLenum>(mode));
    }
    batch.start = batch.filled;
}

// The recording's calls after its state: its packed vertices, or the calls themselves.
void playRest(const MeshRecording& recording) {
    if (recording.packed.empty())
        recording.rest.play();
    else
        drawPacked(recording.packed.data(), recording.packed.size(), recording.tangents);
}

void compileFromRecording(MeshGl& gl) {
    gl.list = glGenLists(1);
    glNewList(gl.list, GL_COMPILE);
    gl.recording.state->play();
    playRest(gl.recording);
    glEndList();
    ++meshListCompiles;
    gl.recording.clear();
}

// Draws what the batch holds and forgets the state played: GL's state is
// about to change, or the pass ends.
void forgetPlayedState() {
    glHeldBack = nullptr;
    drawBatch();
    played.state.reset();
}

}  // namespace

MeshRecording::~MeshRecording() { clear(); }

void MeshRecording::clear() {
    if (listDue) {
        --recordingsAwaitingList;
        if (madeIn == compileRound) --awaitingMadeThisRound;
    }
    state.reset();
    std::vector<float>().swap(packed);
    rest = GlCalls();
    serial = 0;
    vertices = 0;
    tangents = restSetsState = listDue = false;
    madeIn = 0;
}

void recordMesh(Object* mesh) {
    MeshGl& gl = meshGl(mesh);
    if (gl.list != 0) glDeleteLists(gl.list, 1);
    gl.list = 0;
    gl.recording.clear();
    // Recorded into buffers kept from one recording to the next, and copied out at their size.
    static GlCalls whole, state;
    whole.clear();
    whole.calls.reserve(static_cast<size_t>(mesh->verticesInUse()) * 8 + 128);
    {
        GlCapture capture(whole);
        Array<Object*> one(1, mesh);
        drawArray(&one, false);
    }
    ++meshRecordings;

    MeshRecording* recording = &gl.recording;
    const auto first =
        std::find_if(whole.calls.begin(), whole.calls.end(), [](const GlCall& c) { return c.vertexCall(); });
    state.calls.assign(whole.calls.begin(), first);
    // The double arguments keep their places: the state has them all, and the
    // rare rest that needs them too.
    state.doubles = whole.doubles;
    recording->state = sharedState(state);
    bool restDoubles = false;
    for (auto call = first; call != whole.calls.end(); ++call) {
        recording->restSetsState |= !call->vertexCall();
        recording->vertices += call->op == GlCall::vertex3f;
        restDoubles |= call->op == GlCall::programLocalParameter4dv;
    }
    // Vertices alone, in runs of triangles, are kept packed: drawn from arrays, they cost GL one draw.
    const size_t restSize = static_cast<size_t>(whole.calls.end() - first);
    if (!recording->restSetsState && recording->vertices > 0) {
        recording->packed.reserve(static_cast<size_t>(recording->vertices) * packedFloats);
        if (!packTriangles(&*first, restSize, recording->packed, recording->tangents))
            recording->packed = std::vector<float>();
    }
    if (recording->packed.empty()) {
        recording->rest.calls.assign(first, whole.calls.end());
        if (restDoubles) recording->rest.doubles = whole.doubles;
    }
    if (recording->vertices > smallMeshVertices) {
        recording->listDue = true;
        recording->madeIn = compileRound;
        ++recordingsAwaitingList;
        ++awaitingMadeThisRound;
    }
    recording->serial = ++recordingSerials;
    // The room of a mesh of over 200,000 vertices is not kept for the next.
    if (whole.calls.capacity() > (1u << 21)) whole = GlCalls();
}

void compileDueLists() {
    const unsigned long round = compileRound++;
    // A mesh recorded anew every pass (one whose material changes every frame)
    // always awaits its list, but from this round: the meshes are not searched for it.
    const bool earlierAwait = recordingsAwaitingList > awaitingMadeThisRound;
    awaitingMadeThisRound = 0;
    if (!earlierAwait || !level) return;
    int budget = listVerticesPerRound;
    for (Object* mesh : level->objects) {
        MeshGl* gl = mesh->gl.get();
        if (!gl || !gl->recording.listDue || gl->recording.madeIn == round) continue;
        if (budget <= 0) return;
        budget -= gl->recording.vertices;
        compileFromRecording(*gl);
    }
}

void beginRecordedBatch() {
    forgetPlayedState();
    batch.newPass();
    batch.open = true;
}

void endRecordedBatch() {
    forgetPlayedState();
    batch.open = false;
}

void drawRecorded(Object* mesh, bool inBatch) {
    const MeshGl* gl = mesh->gl.get();
    const unsigned int piece = pieceListOf(mesh);
    if (piece != 0 || !gl || !gl->recording.recorded()) {
        forgetPlayedState();
        // A skin piece's list, or the list compiled from the recording; neither for a mesh its own
        // passes draw (a mirror, water), reached as an instance's copy.
        const unsigned int list = piece != 0 ? piece : gl ? gl->list : 0;
        if (list != 0) glCallList(list);
        return;
    }
    const MeshRecording& recording = gl->recording;
    const bool alone = !inBatch || !batch.open;
    GLfloat modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    if (alone || played.state != recording.state || std::memcmp(modelview, played.modelview, sizeof modelview) != 0) {
        forgetPlayedState();
        recording.state->play();
        played.state = recording.state;
        std::memcpy(played.modelview, modelview, sizeof modelview);
        glHeldBack = forgetPlayedState;
    }
    const bool batched = !alone && !recording.packed.empty() && recording.vertices <= smallMeshVertices;
    if (batched && (!batch.waiting() || batch.tangents == recording.tangents)) {
        if (!batch.waiting()) std::memcpy(batch.modelview, modelview, sizeof modelview);
        batch.add(recording);
        return;
    }
    drawBatch();
    playRest(recording);
    // Whatever its caller set for it alone (a program, a near range) stays after it.
    if (alone || recording.restSetsState) forgetPlayedState();
}
