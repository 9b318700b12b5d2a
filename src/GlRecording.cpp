/*
 * Plays recorded GL calls back in order, and compares and hashes whole recordings by their bytes.
 * The glRec functions fill a GlCalls while glRecordingInto is set; play then turns each entry back
 * into the GL call it stands for. Equality and hash read the same two arrays, so recordings that
 * compare equal also hash equal and can serve as lookup keys.
 */
#include "GlRecording.hpp"

#include <cstring>
#include <functional>
#include <string_view>

GlCalls* glRecordingInto = nullptr;
void (*glHeldBack)() = nullptr;

// Calls GL directly rather than through glRec, so playing neither appends to a running capture nor
// issues what glHeldBack holds. A new GlCall::Op needs its case here, since an operation without
// one is skipped silently.
void GlCalls::play() const {
    for (const GlCall& call : calls) {
        const GLenum* e = call.e;
        const float* f = call.f;
        switch (call.op) {
            case GlCall::enable:
                glEnable(e[0]);
                break;
            case GlCall::disable:
                glDisable(e[0]);
                break;
            case GlCall::activeTexture:
                glActiveTextureARB(e[0]);
                break;
            case GlCall::bindTexture:
                glBindTexture(e[0], e[1]);
                break;
            case GlCall::lightfv:
                glLightfv(e[0], e[1], f);
                break;
            case GlCall::materialfv:
                glMaterialfv(e[0], e[1], f);
                break;
            case GlCall::materiali:
                // The value was stored as an unsigned GLenum; the cast restores its sign.
                glMateriali(e[0], e[1], static_cast<GLint>(e[2]));
                break;
            case GlCall::stencilOp:
                glStencilOp(e[0], e[1], e[2]);
                break;
            case GlCall::color4f:
                glColor4f(f[0], f[1], f[2], f[3]);
                break;
            case GlCall::matrixMode:
                glMatrixMode(e[0]);
                break;
            case GlCall::loadIdentity:
                glLoadIdentity();
                break;
            case GlCall::alphaFunc:
                glAlphaFunc(e[0], f[0]);
                break;
            case GlCall::useProgramObject:
                glUseProgramObjectARB(e[0]);
                break;
            case GlCall::bindProgram:
                glBindProgramARB(e[0], e[1]);
                break;
            case GlCall::programLocalParameter4f:
                glProgramLocalParameter4fARB(e[0], e[1], f[0], f[1], f[2], f[3]);
                break;
            case GlCall::programLocalParameter4dv:
                // e[2] is the position in doubles of the call's first of four values, 0 for the
                // first such call and 4 for the second. A position stays valid when the vector
                // grows or the recording is copied, which a pointer would not.
                glProgramLocalParameter4dvARB(e[0], e[1], &doubles[e[2]]);
                break;
            case GlCall::begin:
                glBegin(e[0]);
                break;
            case GlCall::end:
                glEnd();
                break;
            case GlCall::normal3f:
                glNormal3f(f[0], f[1], f[2]);
                break;
            case GlCall::multiTexCoord2f:
                glMultiTexCoord2fARB(e[0], f[0], f[1]);
                break;
            case GlCall::multiTexCoord3f:
                glMultiTexCoord3fARB(e[0], f[0], f[1], f[2]);
                break;
            case GlCall::multiTexCoord4fv:
                glMultiTexCoord4fvARB(e[0], f);
                break;
            case GlCall::vertex3f:
                glVertex3f(f[0], f[1], f[2]);
                break;
        }
    }
}

namespace {

// Byte for byte: calls are recorded with every field set, and a float is the
// same argument only when its bits are (0 and -0, or two NaNs, may differ to GL).
template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // Sizes are compared first so memcmp stays within both arrays, and empty vectors skip it
    // because their data() may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The seed carries the hash of what came before, and its shifted copies make the order of the
// arrays count.
template <class T>
size_t hashBytes(const std::vector<T>& v, size_t seed) {
    // The view only borrows the vector's memory for this call, with its length in bytes rather
    // than elements.
    std::string_view bytes(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
    return seed ^ (std::hash<std::string_view>()(bytes) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

bool GlCalls::operator==(const GlCalls& other) const {
    return sameBytes(calls, other.calls) && sameBytes(doubles, other.doubles);
}

// Calls are hashed first and their result seeds the doubles, so recordings differing only in
// double arguments normally get different hashes. Unequal recordings can still collide, so a match
// needs operator== as well.
size_t GlCalls::hash() const { return hashBytes(doubles, hashBytes(calls, 0)); }
