/*
 * Draws overlays and debug aids in immediate-mode OpenGL: a cursor quad, black bars around the
 * picture, and lines and points that show the level's hidden data. The cursor and the bars load a
 * window-pixel projection with y at 0 on top and negative below; the debug views start from the
 * matrices already loaded. drawDebugViews picks views from conf, and each walks the current level
 * and leaves the drawing to its elements. Much of the state set here stays set, so later drawing
 * must set its own.
 */
#include "DrawMisc.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cmath>

#include "DrawPanels.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "curve.hpp"
#include "drawTransform.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "shader.hpp"
#include "texture.hpp"

namespace {

float windowWidth() { return conf ? static_cast<float>(conf->currentWidth) : 0; }
float windowHeight() { return conf ? static_cast<float>(conf->currentHeight) : 0; }

// The quad (x0, y0), (x1, y0), (x1, y1), (x0, y1), a colour at each corner.
void quad(float x0, float y0, float x1, float y1, const GLfloat (&colors)[4][4]) {
    glBegin(GL_QUADS);
    glColor4fv(colors[0]);
    glVertex3f(x0, y0, 0);
    glColor4fv(colors[1]);
    glVertex3f(x1, y0, 0);
    glColor4fv(colors[2]);
    glVertex3f(x1, y1, 0);
    glColor4fv(colors[3]);
    glVertex3f(x0, y1, 0);
    glEnd();
}

const GLfloat black[4] = {0, 0, 0, 1};
// Black with zero alpha, so a blend between the two corner colours varies in alpha alone: halfway
// it is black at 0.5.
const GLfloat clear[4] = {0, 0, 0, 0};

void solid(float x0, float y0, float x1, float y1) {
    const GLfloat colors[4][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    quad(x0, y0, x1, y1, colors);
}

// A strip from opaque to clear: across x (from x0 to x1) or down y.
void fadeStrip(float x0, float y0, float x1, float y1, bool acrossX) {
    GLfloat colors[4][4];
    const GLfloat* at0 = black;
    const GLfloat* at1 = clear;
    // Corners top-left, top-right, bottom-right, bottom-left: across x the
    // left pair is x0's, down y the top pair is y0's.
    const GLfloat* corner[4] = {at0, acrossX ? at1 : at0, at1, acrossX ? at0 : at1};
    for (int i = 0; i < 4; ++i) std::copy(corner[i], corner[i] + 4, colors[i]);
    quad(x0, y0, x1, y1, colors);
}

// The state the debug views share; none of them restores it.
void debugViewState() {
    texture2dOff(1, 4);
    // Without the depth test the lines show through surfaces in front of them; without lighting
    // the current glColor decides their colour.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    shader.reset();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

void whiteLightAndMaterial() {
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
}

// One line from a to b, a primitive of its own.
void line(const FloatVector3d& a, const FloatVector3d& b) {
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
}

}  // namespace

void drawMouse() {
    if (!mouse.visible || !mouse.virtualCursor) return;
    windowPixelProjection(windowWidth(), windowHeight());
    flatDrawingState();

    glColor4f(mouse.color.x, mouse.color.y, mouse.color.z, mouse.color.w);
    float v = 0;
    if (mouse.cursorTexture != -1) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mouse.cursorTexture));
        v = texture.info(mouse.cursorTexture).texCoords[1].y;
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // The top-left corner at the pointer; t runs down from v to -1, which
    // shows an image file's picture once and upright.
    const float x = mouse.pos.x, y = mouse.pos.y;
    // Window y falls from 0 at the top, so a cursor 32 high at y = -100 ends at -132.
    const float w = mouse.cursorSize.x, h = mouse.cursorSize.y;
    glBegin(GL_QUADS);
    glTexCoord2f(0, v);
    glVertex3f(x, y, 0);
    glTexCoord2f(1, v);
    glVertex3f(x + w, y, 0);
    glTexCoord2f(1, -1);
    glVertex3f(x + w, y - h, 0);
    glTexCoord2f(0, -1);
    glVertex3f(x, y - h, 0);
    glEnd();
}

ScreenBars widescreenBars(float width, float height, float ratio) {
    ScreenBars bars;
    // For 1920 x 800 at ratio 2 the visible width is 1600 and each side 160: the left bar covers x
    // 0 to 160, the right one starts at 1759 and ends at 1920.
    if (width > ratio * height) {
        const float visible = ratio * height;
        const float side = (width - visible) / 2;
        bars.bar[0] = {0, 0, side, height};
        // From the visible part's last column to the window's right edge.
        bars.bar[1] = {visible + side - 1, 0, side + 1, height};
        return bars;
    }
    // A window of exactly the ratio comes here too. For 1000 x 800 at ratio 2 the visible height
    // is 500 and each bar 150: the upper is drawn 151 high, one pixel into the picture, the lower
    // from -650 to -800.
    const float visible = width / ratio;
    const float bar = (height - visible) / 2;
    const float upper = visible == std::floor(visible) ? bar : bar + 1;
    bars.bar[0] = {0, 0, width, upper + 1};
    bars.bar[1] = {0, -(height - upper), width, bar};
    return bars;
}

bool wholeWindowView = false;

void drawWidescreenPanel(float fade) {
    if (!conf || !conf->widescreenOn || wholeWindowView) return;
    const float width = windowWidth(), height = windowHeight();
    windowPixelProjection(width, height);
    flatDrawingState();
    // Must follow flatDrawingState, which enables blending: with it on, the zero alpha below would
    // make the bars invisible.
    glDisable(GL_BLEND);
    // Black while blending is off.
    glColor4f(0, 0, 0, 0);

    const ScreenBars bars = widescreenBars(width, height, conf->widescreenRatio);
    const ScreenBar& first = bars.bar[0];
    const ScreenBar& second = bars.bar[1];
    if (!(fade > 0)) {
        for (const ScreenBar& bar : bars.bar) {
            glBegin(GL_QUADS);
            glVertex3f(bar.x, bar.y, 0);
            glVertex3f(bar.x + bar.w, bar.y, 0);
            glVertex3f(bar.x + bar.w, bar.y - bar.h, 0);
            glVertex3f(bar.x, bar.y - bar.h, 0);
            glEnd();
        }
        return;
    }

    glEnable(GL_BLEND);
    // Side bars are as high as the window, so the first bar's height tells the layouts apart. One
    // of fx and fy is then 0, which lets the same solid calls serve both.
    const bool pillarbox = first.h == height;
    const float fx = pillarbox ? fade : 0;
    const float fy = pillarbox ? 0 : fade;
    // The first bar fades towards its right or bottom edge, the second from
    // its left or top edge.
    solid(first.x, first.y, first.x + first.w - fx, first.y - first.h + fy);
    if (pillarbox)
        fadeStrip(first.x + first.w - fx, first.y, first.x + first.w, first.y - first.h, true);
    else
        fadeStrip(first.x, first.y - first.h + fy, first.x + first.w, first.y - first.h, false);
    // Mirrors the first bar: with a fade of 10 and a right bar at x 1759, black starts at 1769 and
    // the strip runs back from 1769 to 1759, because fadeStrip is opaque at its first coordinate.
    solid(second.x + fx, second.y - fy, second.x + second.w, second.y - second.h);
    if (pillarbox)
        fadeStrip(second.x + fx, second.y, second.x, second.y - second.h, true);
    else
        fadeStrip(second.x, second.y - fy, second.x + second.w, second.y, false);
    glDisable(GL_BLEND);
}

void drawDebugViews() {
    if (!conf) return;
    if (conf->normals) drawNormals();
    if (conf->drawbb) drawBB();
    if (conf->drawImplicit) drawImplicit();
}

void drawNormals() {
    debugViewState();
    whiteLightAndMaterial();
    if (!level) return;
    for (Object* mesh : level->objects) mesh->drawNormals();
}

void drawBB() {
    debugViewState();
    whiteLightAndMaterial();
    if (!level || !conf) return;
    const float limit = conf->drawbbDistance;
    const String& solo = conf->drawbbSolo;
    const DoubleVector3d eye = level->camera ? level->camera->pos : DoubleVector3d();
    for (Object* mesh : level->objects) {
        const Box3d& box = mesh->worldBox;
        // Subtracting the camera's double position before narrowing to float keeps small offsets
        // accurate far from the origin.
        const double dx = (box.minX + box.maxX) / 2 - eye.x;
        const double dy = (box.minY + box.maxY) / 2 - eye.y;
        const double dz = (box.minZ + box.maxZ) / 2 - eye.z;
        const float fx = static_cast<float>(dx), fy = static_cast<float>(dy), fz = static_cast<float>(dz);
        const float distance = std::sqrt(fx * fx + fy * fy + fz * fz);
        // The solo mesh ignores the limit. With limit 50 and solo "door", door is drawn at
        // distance 80, while another mesh at 10 passes this test and is dropped by the next.
        if (limit != 0 && distance >= limit && mesh->name != solo) continue;
        if (!solo.empty() && mesh->name != solo) continue;
        mesh->drawBB();
    }
}

void drawImplicit() {
    debugViewState();
    glColor4f(0, 0.4f, 0, 1);
    whiteLightAndMaterial();
    if (!level) return;
    for (NullObject* null : level->nulls) null->draw();
    for (Curve* curve : level->curves) curve->draw();
    level->sceneGraph.enableDrawList(nullptr);
    level->sceneGraph.draw(drawImplicitCallback, true);
}

void drawImplicitCallback(ObjectAddress address) {
    // The type tag alone decides the unchecked cast, so it must match the object behind the
    // pointer. Types without a case draw nothing.
    switch (address.type) {
        case OBJECT_NULL:
            static_cast<NullObject*>(address.pointer)->drawRaw();
            break;
        case OBJECT_IK_ROOT:
            static_cast<IkRoot*>(address.pointer)->draw();
            break;
        case OBJECT_IK_JOINT:
            static_cast<IkJoint*>(address.pointer)->draw();
            break;
        case OBJECT_IK_EFFECTOR:
            static_cast<IkEffector*>(address.pointer)->draw();
            break;
        case OBJECT_CURVE:
            static_cast<Curve*>(address.pointer)->drawRaw();
            break;
        default:
            break;
    }
}

// The mesh's own debug drawings (objects.hpp): drawn here, as the scene model makes no GL call.

void Object::draw(int mode) {
    if (!visible || vertexCount == 0) return;
    for (int k = 0, n = verticesInUse(); k < n; ++k) {
        const Vertex& v = vertices[k];
        // Marker 3 opens triangles, 4 opens a strip, and 1 or 2 closes after its vertex. Mode 1
        // also opens triangles at indices divisible by 3 and closes after the third vertex, so six
        // unmarked vertices form the groups 0 to 2 and 3 to 5. In other modes the markers alone
        // delimit primitives.
        if (mode == 1) {
            if (v.marker == 3 || k % 3 == 0)
                glBegin(GL_TRIANGLES);
            else if (v.marker == 4)
                glBegin(GL_TRIANGLE_STRIP);
        } else {
            if (v.marker == 4) glBegin(GL_TRIANGLE_STRIP);
            if (v.marker == 3) glBegin(GL_TRIANGLES);
        }
        glVertex3f(v.pos.x, v.pos.y, v.pos.z);
        bool ends = v.marker == 1 || v.marker == 2;
        if (ends || (mode == 1 && (k + 1) % 3 == 0)) glEnd();
    }
}

void Object::drawPolygon() { draw(1); }

void Object::drawEdge() {
    if (!visible) return;
    glLineWidth(3);
    // An incomplete last triple is left out: of 8 vertices, two triangles are outlined and the
    // last two vertices skipped.
    for (int k = 0, n = verticesInUse(); k + 2 < n; k += 3) {
        line(vertices[k].pos, vertices[k + 1].pos);
        line(vertices[k + 1].pos, vertices[k + 2].pos);
        line(vertices[k + 2].pos, vertices[k].pos);
    }
}

void Object::drawVertex() {
    if (!visible) return;
    glPointSize(10);
    for (int k = 0, n = verticesInUse(); k < n; ++k) {
        glBegin(GL_POINTS);
        glVertex3f(vertices[k].pos.x, vertices[k].pos.y, vertices[k].pos.z);
        glEnd();
    }
    glPointSize(1);
}

void Object::drawNormals() {
    const String solo = conf ? conf->normalsSolo : String();
    if (!solo.empty() && solo != name) return;
    glPushMatrix();
    // Vertices and their vectors are in the mesh's own space, so its transform is applied here,
    // and the lines scale with the mesh.
    glTranslateRotateScale(pos, rot, scale);
    for (const Vertex& v : vertices) {
        glColor4f(0, 0, 1, 1);
        line(v.pos, v.pos + v.normal);
        glColor4f(1, 0, 0, 1);
        line(v.pos, v.pos + v.tangent);
        glColor4f(0, 1, 0, 1);
        line(v.pos, v.pos + v.binormal);
    }
    glPopMatrix();
}

void Object::drawBB() {
    // Already in world coordinates, so no mesh transform is applied; one would move the box a
    // second time.
    const Box3d& b = worldBox;
    const float xs[2] = {b.minX, b.maxX}, ys[2] = {b.minY, b.maxY}, zs[2] = {b.minZ, b.maxZ};
    glColor4f(1, 1, 0, 1);
    glBegin(GL_LINES);
    // Each of the four (i, j) pairs adds one edge along each axis, 12 in all. For i = 0, j = 1
    // they are the x edge at minY, maxZ, the y edge at minX, maxZ and the z edge at minX, maxY.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            glVertex3f(xs[0], ys[i], zs[j]);  // along x
            glVertex3f(xs[1], ys[i], zs[j]);
            glVertex3f(xs[i], ys[0], zs[j]);  // along y
            glVertex3f(xs[i], ys[1], zs[j]);
            glVertex3f(xs[i], ys[j], zs[0]);  // along z
            glVertex3f(xs[i], ys[j], zs[1]);
        }
    glEnd();
    glColor4f(1, 0, 0, 1);
    glPointSize(10);
    glBegin(GL_POINTS);
    glVertex3f((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2);
    glEnd();
    glPointSize(1);
}
