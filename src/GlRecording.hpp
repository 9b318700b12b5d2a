#pragma once

// GL calls kept in memory to be played later, as a display list plays what
// was compiled into it, but without GL's cost of making a list. The calls of
// the immediate path that draw and record meshes go through the glRec
// functions below: they reach GL at once, or, while a GlCapture lives, are
// appended to its GlCalls instead (nothing reaches GL then, as nothing is
// executed while a list is compiled). They are also where the renderer sets
// GL's state, which issues whatever was held back first (glHeldBack).

#include "gl.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// One recorded call: the function, its whole-number arguments and its float arguments.
struct GlCall {
    enum Op : uint32_t {
        enable,
        disable,
        activeTexture,
        bindTexture,
        lightfv,
        materialfv,
        materiali,
        stencilOp,
        color4f,
        matrixMode,
        loadIdentity,
        alphaFunc,
        useProgramObject,
        bindProgram,
        programLocalParameter4f,
        programLocalParameter4dv,
        // Vertex calls, from here on.
        begin,
        end,
        normal3f,
        multiTexCoord2f,
        multiTexCoord3f,
        multiTexCoord4fv,
        vertex3f,
    };
    Op op;
    GLenum e[3];
    float f[4];

    bool vertexCall() const { return op >= begin; }
};
// Whole, without padding: two recordings of the same calls are the same bytes.
static_assert(sizeof(GlCall) == 4 + 3 * sizeof(GLenum) + 4 * sizeof(float), "GlCall has padding");

class GlCalls {
public:
    std::vector<GlCall> calls;
    std::vector<double> doubles;  // the arguments of the double-precision calls, four a call

    // Issues every call, in order, to GL.
    void play() const;
    bool operator==(const GlCalls& other) const;
    size_t hash() const;
    void clear() {
        calls.clear();
        doubles.clear();
    }
};

// The calls being recorded into, or null while calls go to GL.
extern GlCalls* glRecordingInto;

// Work held back from GL that counts on GL's state staying as it was (the
// recorded meshes' batch, meshRecording): issued, and let go of, before any
// glRec call below reaches GL, so that a state change made through them never
// reaches drawings made before it, nor goes unseen by those after it. Null
// while nothing is held back.
extern void (*glHeldBack)();

// While it lives, the glRec calls are recorded into `into`; captures do not nest.
class GlCapture {
public:
    explicit GlCapture(GlCalls& into) { glRecordingInto = &into; }
    ~GlCapture() { glRecordingInto = nullptr; }
    GlCapture(const GlCapture&) = delete;
    GlCapture& operator=(const GlCapture&) = delete;
};

namespace glRec {

// True while the calls are recorded; otherwise the call is about to reach GL,
// and what was held back reaches it first.
inline bool toRecording() {
    if (glRecordingInto) return true;
    if (void (*held)() = glHeldBack) {
        glHeldBack = nullptr;
        held();
    }
    return false;
}

inline void record(GlCall::Op op, GLenum a = 0, GLenum b = 0, GLenum c = 0, float x = 0, float y = 0, float z = 0,
                   float w = 0) {
    glRecordingInto->calls.push_back(GlCall{op, {a, b, c}, {x, y, z, w}});
}

inline void Enable(GLenum cap) { toRecording() ? record(GlCall::enable, cap) : glEnable(cap); }
inline void Disable(GLenum cap) { toRecording() ? record(GlCall::disable, cap) : glDisable(cap); }
inline void ActiveTextureARB(GLenum unit) {
    toRecording() ? record(GlCall::activeTexture, unit) : glActiveTextureARB(unit);
}
inline void BindTexture(GLenum target, GLuint name) {
    toRecording() ? record(GlCall::bindTexture, target, name) : glBindTexture(target, name);
}
inline void Lightfv(GLenum light, GLenum name, const GLfloat* v) {
    toRecording() ? record(GlCall::lightfv, light, name, 0, v[0], v[1], v[2], v[3]) : glLightfv(light, name, v);
}
inline void Materialfv(GLenum face, GLenum name, const GLfloat* v) {
    toRecording() ? record(GlCall::materialfv, face, name, 0, v[0], v[1], v[2], v[3]) : glMaterialfv(face, name, v);
}
inline void Materiali(GLenum face, GLenum name, GLint value) {
    toRecording() ? record(GlCall::materiali, face, name, static_cast<GLenum>(value)) : glMateriali(face, name, value);
}
inline void StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    toRecording() ? record(GlCall::stencilOp, fail, depthFail, pass) : glStencilOp(fail, depthFail, pass);
}
inline void Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    toRecording() ? record(GlCall::color4f, 0, 0, 0, r, g, b, a) : glColor4f(r, g, b, a);
}
inline void MatrixMode(GLenum mode) { toRecording() ? record(GlCall::matrixMode, mode) : glMatrixMode(mode); }
inline void LoadIdentity() { toRecording() ? record(GlCall::loadIdentity) : glLoadIdentity(); }
inline void AlphaFunc(GLenum func, GLclampf ref) {
    toRecording() ? record(GlCall::alphaFunc, func, 0, 0, ref) : glAlphaFunc(func, ref);
}
inline void UseProgramObjectARB(GLhandleARB program) {
    toRecording() ? record(GlCall::useProgramObject, static_cast<GLenum>(program)) : glUseProgramObjectARB(program);
}
inline void BindProgramARB(GLenum target, GLuint program) {
    toRecording() ? record(GlCall::bindProgram, target, program) : glBindProgramARB(target, program);
}
inline void ProgramLocalParameter4fARB(GLenum target, GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    toRecording() ? record(GlCall::programLocalParameter4f, target, index, 0, x, y, z, w)
                  : glProgramLocalParameter4fARB(target, index, x, y, z, w);
}
inline void ProgramLocalParameter4dvARB(GLenum target, GLuint index, const GLdouble* p) {
    if (!toRecording()) return glProgramLocalParameter4dvARB(target, index, p);
    record(GlCall::programLocalParameter4dv, target, index, static_cast<GLenum>(glRecordingInto->doubles.size()));
    glRecordingInto->doubles.insert(glRecordingInto->doubles.end(), p, p + 4);
}
inline void Begin(GLenum mode) { toRecording() ? record(GlCall::begin, mode) : glBegin(mode); }
inline void End() { glRecordingInto ? record(GlCall::end) : glEnd(); }
inline void Normal3f(GLfloat x, GLfloat y, GLfloat z) {
    glRecordingInto ? record(GlCall::normal3f, 0, 0, 0, x, y, z) : glNormal3f(x, y, z);
}
inline void MultiTexCoord2fARB(GLenum unit, GLfloat s, GLfloat t) {
    glRecordingInto ? record(GlCall::multiTexCoord2f, unit, 0, 0, s, t) : glMultiTexCoord2fARB(unit, s, t);
}
inline void MultiTexCoord3fARB(GLenum unit, GLfloat s, GLfloat t, GLfloat r) {
    glRecordingInto ? record(GlCall::multiTexCoord3f, unit, 0, 0, s, t, r) : glMultiTexCoord3fARB(unit, s, t, r);
}
inline void MultiTexCoord4fvARB(GLenum unit, const GLfloat* v) {
    glRecordingInto ? record(GlCall::multiTexCoord4fv, unit, 0, 0, v[0], v[1], v[2], v[3])
                    : glMultiTexCoord4fvARB(unit, v);
}
inline void Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    glRecordingInto ? record(GlCall::vertex3f, 0, 0, 0, x, y, z) : glVertex3f(x, y, z);
}

}  // namespace glRec
