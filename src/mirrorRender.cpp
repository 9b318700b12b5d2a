/*
 * Draws the level a second time, mirrored, into a texture, and sets up the matrices, generated
 * coordinates and program locals with which meshes are then drawn using such a texture.
 * renderMirror is complete in itself: it takes over the viewport, framebuffer, culling and clip
 * plane 0, then sets them again for the frame. The smaller functions leave GL state behind on
 * purpose, so a pass has to call them in order and undo the matrix push itself.
 */
#include "mirrorRender.hpp"

#include <algorithm>

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "draw.hpp"
#include "level.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "shader.hpp"

namespace {

// GL transforms the plane by the inverse of the modelview matrix current at this call, so the same
// four numbers mean another plane before and after the mirroring.
void setClipPlane(const double plane[4]) {
    glClipPlane(GL_CLIP_PLANE0, plane);
    glEnable(GL_CLIP_PLANE0);
}

// The mirror is drawn off the window, straight into its texture: a window
// smaller than the mirror has no pixels for the rest of it, and a copy from
// there would leave part of every reflection black. One framebuffer and one
// depth buffer, of the largest mirror asked for, serve every mirror.
struct MirrorTarget {
    GLuint framebuffer = 0;
    GLuint depth = 0;
    int width = 0, height = 0;
};

// Binds target's texture as the place to draw, with a depth buffer of its
// size; false (and the window bound again) when the driver cannot draw
// there.
bool bindMirrorTarget(GLuint target, int width, int height, GLuint window) {
    static MirrorTarget mirror;
    if (mirror.framebuffer == 0) {
        glGenFramebuffers(1, &mirror.framebuffer);
        glGenRenderbuffers(1, &mirror.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mirror.framebuffer);
    // Each side grows by itself and never shrinks: a 512x256 mirror followed by a 256x512 one
    // leaves a 512x512 depth buffer. The attachment stays with the framebuffer, so it is made only
    // here.
    if (width > mirror.width || height > mirror.height) {
        mirror.width = std::max(width, mirror.width);
        mirror.height = std::max(height, mirror.height);
        glBindRenderbuffer(GL_RENDERBUFFER, mirror.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, mirror.width, mirror.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mirror.depth);
    }
    // Attached anew at each call, since one framebuffer serves every target.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    return false;
}

}  // namespace

void renderMirror(GLuint target, int width, int height, const MirrorSetup& setup) {
    if (!level) return;
    Camera* camera = level->camera;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const GLuint window = static_cast<GLuint>(bound);
    const bool offWindow = bindMirrorTarget(target, width, height, window);
    glViewport(0, 0, width, height);
    if (offWindow) {
        // The level's background, as the window has it under its own view.
        const FloatVector3d& background = level->fog.color;
        glClearColor(background.x, background.y, background.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    glMatrixMode(GL_MODELVIEW);
    if (camera) camera->transform();
    if (!setup.planeUnderMirror) setClipPlane(setup.plane);
    // Keeps the camera's view below the mirrored one, so the pop after drawLevel drops whatever
    // setup.mirror multiplied in.
    glPushMatrix();
    bool* widescreen = conf ? &conf->widescreenOn : nullptr;
    const bool widescreenWas = widescreen && *widescreen;
    if (widescreen) *widescreen = false;
    setup.mirror(setup.mesh, setup.lift);
    if (setup.planeUnderMirror) setClipPlane(setup.plane);

    // Mirroring turns the winding of every face round.
    glCullFace(GL_FRONT);
    mirrorPass = true;
    drawLevel();
    mirrorPass = false;
    glCullFace(GL_BACK);
    // The pop must reach the modelview stack, whichever matrix mode drawLevel left selected.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    // The window has to be bound again before the clear below, which would otherwise wipe the
    // finished mirror. Without the off-window target, the copy must come before that clear for the
    // same reason.
    if (offWindow) glBindFramebuffer(GL_FRAMEBUFFER, window);
    activeUnit(0);
    glBindTexture(GL_TEXTURE_2D, target);
    if (!offWindow) glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, width, height, 0);

    level->fog.update();
    // Erases what the frame holds so far, so mirrors have to be rendered before anything that is
    // to stay in it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CCW);
    glDisable(GL_CLIP_PLANE0);
    const double none[4] = {0, 0, 0, 0};
    glClipPlane(GL_CLIP_PLANE0, none);
    // Setting and viewport go back first, so that the camera calls below run under the caller's
    // values.
    if (widescreen) *widescreen = widescreenWas;
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (camera) {
        camera->adjust();
        camera->transform();
        camera->draw();
    }
}

// GL multiplies each eye plane by the inverse of the modelview matrix current here, so call this
// with the mesh's transform already pushed. For a mesh moved by 10 in x, vertex (1, 2, 3) then
// yields (1, 2, 3, 1); under the camera's view alone it would yield (11, 2, 3, 1).
void projectiveTextureGeneration() {
    static const GLfloat rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
    const GLenum enables[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int k = 0; k < 4; ++k) {
        glTexGeni(coords[k], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coords[k], GL_EYE_PLANE, rows[k]);
        glEnable(enables[k]);
    }
}

void projectiveUnitZero(const Object* mesh) {
    activeUnit(0);
    projectiveTextureGeneration();
    glMatrixMode(GL_TEXTURE);
    if (level && level->camera)
        level->camera->transform();
    else
        glLoadIdentity();
    // Multiplied in after the view, so it acts first on the generated position: mesh to world,
    // then world to eye.
    applyObjectTransform(mesh);
    glMatrixMode(GL_MODELVIEW);
}

void uploadMirrorLocals(const Object* mesh) {
    const Matrix4d4d world = objectMatrix(mesh);
    const Matrix4d4d rotation = objectRotation(mesh);
    for (int i = 0; i < 4; ++i) shader.localParameterVertex(i, world.column(i));
    DoubleVector3d eye;
    if (level && level->camera) eye = level->camera->pos;
    shader.localParameterVertex(4, eye.x, eye.y, eye.z, 0);
    for (int i = 0; i < 3; ++i) shader.localParameterVertex(5 + i, rotation.column(i));
}

// The push is left open: endProjectivePass does not pop it and leaves the texture matrix selected,
// so the caller must select the modelview matrix before popping.
void pushMeshDraw(const Object* mesh) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    applyObjectTransform(mesh);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// glVertex3f comes last because it emits the vertex with the attributes current at that moment;
// anything sent later would belong to the next vertex.
void sendTangentFrame(const Vertex& v) {
    glMultiTexCoord3fARB(GL_TEXTURE3_ARB, v.tangent.x, v.tangent.y, v.tangent.z);
    glMultiTexCoord3fARB(GL_TEXTURE4_ARB, v.binormal.x, v.binormal.y, v.binormal.z);
    glNormal3f(v.normal.x, v.normal.y, v.normal.z);
    glVertex3f(v.pos.x, v.pos.y, v.pos.z);
}

void endProjectivePass() {
    shader.reset();
    // Generation and the texture matrix belong to the active unit, so unit 0 is selected before
    // both are reset.
    activeUnit(0);
    textureGenerationOff(true);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
}

// Returns a reference, not a copy: to the caller's material, valid while that lives, or to one
// shared default built on the first call.
const Material& lookOf(const Material* material) {
    static const Material defaults = [] {
        Material white;
        white.diffuse = FloatVector4d(1, 1, 1, 1);
        return white;
    }();
    return material ? *material : defaults;
}
