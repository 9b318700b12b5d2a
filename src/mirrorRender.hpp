#pragma once

// What the two mirror passes (reflective objects and water) share: the whole
// level drawn a second time, mirrored about a horizontal plane, into a
// texture, and the frame, the camera and the settings put back as they were.
// The passes also share how they hand a mesh to their GPU programs.

#include "gl.hpp"

class Material;
class Object;
struct Vertex;

// The user clip plane 0 as a plane (a, b, c, d) and the matrix op that
// mirrors the camera's view. The plane is given under the camera's view
// (planeUnderMirror false) or under the mirrored view.
struct MirrorSetup {
    double plane[4];
    bool planeUnderMirror;
    void (*mirror)(const Object* mesh, double lift);
    const Object* mesh;
    double lift;
};

// Renders the current level under setup into target, a width x height
// texture: drawn into the texture itself on the level's background (where
// the driver cannot, into the lower-left corner of the frame and copied),
// the viewport that size, engine.widescreen.on off, front faces culled;
// afterwards the level's fog and clear colour, colour and depth cleared,
// counter-clockwise front faces, clip plane 0 off and zero, the setting, the
// viewport, the frame and the camera's projection and view back. Expects the
// camera's projection to be current.
void renderMirror(GLuint target, int width, int height, const MirrorSetup& setup);

// Eye-linear generation of S, T, R and Q on the active unit with the identity
// rows as planes: under the mesh's transform the coordinates are the vertex's
// own position with w = 1.
void projectiveTextureGeneration();
// On unit 0: the generation above and the texture matrix the camera's view
// followed by the mesh's transform; the modelview matrix selected after.
void projectiveUnitZero(const Object* mesh);
// Vertex locals 0 to 3 the rows of the mesh's T·Rz·Ry·Rx·S, 4 the camera's
// position (w 0), 5 to 7 the rows of its rotation.
void uploadMirrorLocals(const Object* mesh);
// The mesh's transform pushed onto the modelview matrix (left selected),
// counter-clockwise front faces, back faces culled.
void pushMeshDraw(const Object* mesh);
// The rest of a vertex after the pass's own coordinate sets: the tangent and
// binormal as sets 3 and 4, the normal and the position.
void sendTangentFrame(const Vertex& v);
// After the pass: no program bound, generation off and the identity texture
// matrix on unit 0 (the texture matrix left selected).
void endProjectivePass();
// The material a mirror or the water is drawn with: its own, or for a mesh
// without one a default of opaque white that reflects nothing.
const Material& lookOf(const Material* material);
