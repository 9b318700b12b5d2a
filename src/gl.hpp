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
