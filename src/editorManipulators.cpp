// The manipulators the editor draws over the level: arrows for moving,
// arrows ending in cubes for scaling, rings for rotating, each three parts
// along the world axes x, z and y, and the tripod of the world axes in the
// lower-left corner. They grow with their distance from the camera, so they
// keep their size on screen, and are drawn with depth testing off, over the
// scene. The held mouse button brightens its part: left x, right z, middle y.

#include "editor.hpp"

#include "gl.hpp"

#include <algorithm>

#include "HelperLibMath.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "mouseMac.hpp"

int list = -1;
int rlist = -1;

namespace {

struct Part {
    FloatVector3d rest, held;
    bool (*pressed)();
};

// The parts in drawing order, each brightened by its button.
const Part parts[] = {
    {{0.8f, 0, 0}, {1, 0, 0}, [] { return mouse.l; }},
    {{0, 0, 0.8f}, {0, 0, 1}, [] { return mouse.r; }},
    {{0, 0.8f, 0}, {0, 1, 0}, [] { return mouse.m; }},
};

// Turns the frame from the previous part's into this part's: x is +z turned
// 90 degrees about y, z the plain frame, y +z turned 270 degrees about x.
void turnInto(int part) {
    if (part == 0) glRotatef(90, 0, 1, 0);
    if (part == 1) glRotatef(-90, 0, 1, 0);
    if (part == 2) glRotatef(270, 1, 0, 0);
}

void partColour(int part, bool full) {
    const FloatVector3d& c = full || parts[part].pressed() ? parts[part].held : parts[part].rest;
    glColor3f(c.x, c.y, c.z);
}

// The size unit of a manipulator at a point: its distance from the camera.
float sizeAt(const FloatVector3d& p) {
    const DoubleVector3d& eye = level->camera->pos;
    const float dx = static_cast<float>(p.x - eye.x), dy = static_cast<float>(p.y - eye.y),
                dz = static_cast<float>(p.z - eye.z);
    return math.sqrt(dx * dx + dy * dy + dz * dz);
}

// A shaft from the frame's origin along +z, in units of s.
void shaft(float s, float length) {
    gluQuadricDrawStyle(editor.quadric, GLU_FILL);
    gluCylinder(editor.quadric, 0.005 * s, 0.005 * s, length * s, 11, 11);
}

// The three arrows of the moving manipulator and the tripod.
void arrows(float s, bool fullColours) {
    for (int part = 0; part < 3; ++part) {
        turnInto(part);
        partColour(part, fullColours);
        shaft(s, 0.2f);
        glTranslatef(0, 0, 0.2f * s);
        gluCylinder(editor.quadric, 0.04 * s, 0, 0.1 * s, 11, 11);
        glTranslatef(0, 0, -0.2f * s);
    }
}

void begin(const FloatVector3d& p) {
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glTranslatef(p.x, p.y, p.z);
}

void end() {
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}

}  // namespace

void genCubeList() {
    static const float faces[6][4][3] = {
        {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
        {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},
    };
    list = static_cast<int>(glGenLists(1));
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    glBegin(GL_QUADS);
    for (const auto& face : faces)
        for (const auto& corner : face) glVertex3fv(corner);
    glEnd();
    glEndList();
}

void genRotList() {
    rlist = static_cast<int>(glGenLists(1));
    glNewList(static_cast<GLuint>(rlist), GL_COMPILE);
    glBegin(GL_QUADS);
    for (int a = 10; a <= 360; a += 10) {
        const float b = static_cast<float>(a - 10), to = static_cast<float>(a);
        glVertex3f(math.cosDegrees(b), math.sinDegrees(b), -0.05f);
        glVertex3f(math.cosDegrees(to), math.sinDegrees(to), -0.05f);
        glVertex3f(math.cosDegrees(to), math.sinDegrees(to), 0.05f);
        glVertex3f(math.cosDegrees(b), math.sinDegrees(b), 0.05f);
    }
    glEnd();
    glEndList();
}

void Editor::drawArrowTranslate(FloatVector3d position) {
    // The moving arrows of the top view keep one size: its zoom is the fov.
    const float s = cameraMode == "top" ? 10.0f : sizeAt(position);
    begin(position);
    arrows(s, false);
    end();
}

void Editor::drawArrowScale(FloatVector3d position) {
    if (list == -1) genCubeList();
    const float s = sizeAt(position);
    begin(position);
    for (int part = 0; part < 3; ++part) {
        turnInto(part);
        partColour(part, false);
        shaft(s, 0.25f);
        glTranslatef(0, 0, 0.25f * s);
        glScalef(0.03f * s, 0.03f * s, 0.03f * s);
        glCallList(static_cast<GLuint>(list));
        glScalef(1 / (0.03f * s), 1 / (0.03f * s), 1 / (0.03f * s));
        glTranslatef(0, 0, -0.25f * s);
    }
    end();
}

void Editor::drawArrowRotate(FloatVector3d position) {
    if (rlist == -1) genRotList();
    const float s = sizeAt(position);
    // The rings are drawn with their back faces culled.
    begin(position);
    glEnable(GL_CULL_FACE);
    for (int part = 0; part < 3; ++part) {
        turnInto(part);
        partColour(part, false);
        glScalef(0.27f * s, 0.27f * s, 0.27f * s);
        glCallList(static_cast<GLuint>(rlist));
        glScalef(1 / (0.27f * s), 1 / (0.27f * s), 1 / (0.27f * s));
    }
    end();
}

void Editor::drawArrowCamera() {
    if (!level || !level->camera || !quadric) return;
    glDisable(GL_CULL_FACE);
    // The whole picture shifted so that the orbit centre, which the free view
    // has in its middle, shows near the lower-left corner: a fixed distance
    // inside the left and the bottom bar and inside the view (letterbox bars
    // may leave it smaller than the window), so the tripod is neither taken
    // for a manipulator nor hidden under a bar.
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    if (view[2] <= 0 || view[3] <= 0) return;
    const float inset = 70, bars = barsShown() ? barDepth : 0;
    const float x = std::max(bars, static_cast<float>(view[0])) + inset;
    const float y = std::max(bars, static_cast<float>(view[1])) + inset;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(2 * (x - static_cast<float>(view[0])) / static_cast<float>(view[2]) - 1,
                 2 * (y - static_cast<float>(view[1])) / static_cast<float>(view[3]) - 1, 0);
    level->camera->projectionMatrix();
    const float s = 0.5f * sizeAt(orbitCenter);
    begin(orbitCenter);
    arrows(s, true);
    end();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
