#pragma once
// The one way into OpenGL, GLU and freeglut: the extension entry points are
// declared the same way in every file that draws.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <vector>

// Debug and sanitizer builds (ORRERY_GL_CHECKS) read OpenGL's error flag after
// each pass of the frame: a pass that leaves an error writes a line to the
// renderer log and is kept in glPassErrors(), which fails the GL tests. Other
// builds leave the flag alone.
struct GlPassError {
    const char* pass;
    GLenum error;
};

#ifdef ORRERY_GL_CHECKS
void glPassCheck(const char* pass);
// The passes that left an error since the last clearGlPassErrors().
const std::vector<GlPassError>& glPassErrors();
void clearGlPassErrors();
// Called with the pass's name after each check; the GL tests compare the
// state a pass leaves with the state it found.
extern void (*glPassWatcher)(const char* pass);
#else
inline void glPassCheck(const char*) {}
#endif
