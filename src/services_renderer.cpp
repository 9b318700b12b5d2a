#include "services_renderer.hpp"

#include "gl.hpp"

#include <algorithm>

#include "BoxObject.hpp"
#include "HelperLibMath.hpp"
#include "Polygon2d.hpp"
#include "ShapeState.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "conf.hpp"
#include "disk.hpp"
#include "drawTransform.hpp"
#include "element_script.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "line2d.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "point.hpp"
#include "script.hpp"
#include "services_editor.hpp"
#include "shader.hpp"
#include "texture.hpp"

int maxLights = 0;
Lightmap lightmap;

bool waterScriptInit() {
    script()->add(String("water"));
    return true;
}

bool Lightmap::scriptInit() {
    script()->add(String("lightmap"));
    return true;
}

bool waterInit() { return true; }
bool reflectiveObjectsInit() { return true; }
bool glowInit() { return true; }
bool blurInit() { return true; }
bool drawInit() { return true; }

namespace {

template <class Shape>
void drawVisible(const Array<Shape*>& shapes) {
    for (Shape* shape : shapes)
        if (shape->visible) shape->draw();
}

// The diffuse colour of the mesh's material; white without one.
FloatVector4d meshColour(const Object& mesh) {
    if (!level || mesh.material < 0 || static_cast<size_t>(mesh.material) >= level->materials.size())
        return FloatVector4d(1, 1, 1, 1);
    return level->materials[mesh.material]->diffuse;
}

// A face's share of its colour: full where its world-space normal meets a
// fixed light from above, never below half, so the faces of a solid read
// apart while meshes have no lighting. shape is the mesh's rotation and scale.
float faceTone(const VertexTransform& shape, const Vertex& a, const Vertex& b, const Vertex& c) {
    static const FloatVector3d light = FloatVector3d(0.3f, 1, 0.5f).normalized();
    const FloatVector3d p = shape.point(a.pos);
    const FloatVector3d q = shape.point(b.pos);
    const FloatVector3d r = shape.point(c.pos);
    const FloatVector3d normal = ((q - p) % (r - p)).normalized();
    const float facing = math.dotProduct(normal, light);
    return 0.5f + 0.5f * (facing > 0 ? facing : 0);
}

// A mesh in its own transform, as plain triangles of its material's colour,
// untextured and unlit: every three vertices one triangle, as drawPolygon.
void drawNonstaticMesh(Object* mesh) {
    if (!mesh->visible || mesh->vertexCount == 0) return;
    const FloatVector4d colour = meshColour(*mesh);
    shapeState(Color(colour.x, colour.y, colour.z, colour.w));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslateRotateScale(mesh->pos, mesh->rot, mesh->scale);
    const VertexTransform shape(FloatVector3d(), mesh->rot, mesh->scale);
    glBegin(GL_TRIANGLES);
    for (int k = 0, n = mesh->verticesInUse(); k + 2 < n; k += 3) {
        const Vertex* v = &mesh->vertices[k];
        const float tone = faceTone(shape, v[0], v[1], v[2]);
        glColor4f(colour.x * tone, colour.y * tone, colour.z * tone, colour.w);
        for (int corner = 0; corner < 3; ++corner) glVertex3f(v[corner].pos.x, v[corner].pos.y, v[corner].pos.z);
    }
    glEnd();
    glPopMatrix();
}

}  // namespace

void drawLevel() {
    if (!level) return;
    // Seen from the level's camera, depth-tested whatever the overlays of the
    // last frame left; the panels after this draw as before.
    glMatrixMode(GL_MODELVIEW);
    if (level->camera) level->camera->transform();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    drawNonstaticList();
    drawVisible(level->points);
    drawVisible(level->lines);
    drawVisible(editorLines);
    drawVisible(level->disks);
    drawVisible(level->spheres);
    drawVisible(level->boxes);
    glDisable(GL_DEPTH_TEST);
}

void drawNonstaticCallback(ObjectAddress address) {
    if (address.type == OBJECT_INSTANCE) {
        Instance* instance = static_cast<Instance*>(address.pointer);
        if (!instance->target || instance->target->type != OBJECT_MESH) return;
        instance->pre();
        drawNonstaticMesh(static_cast<Object*>(instance->target->pointer));
        instance->post();
        return;
    }
    drawNonstaticMesh(static_cast<Object*>(address.pointer));
}

void drawNonstaticList() {
    if (!level) return;
    if (conf && !conf->sceneGraph) {
        for (Object* mesh : level->nonstaticObjects) drawNonstaticMesh(mesh);
        return;
    }
    SceneGraph& graph = level->sceneGraph;
    graph.clearDrawList(nullptr);
    for (Object* mesh : level->nonstaticObjects)
        if (mesh->node) mesh->node->drawList = true;
    for (Instance* instance : level->instances)
        if (instance->node) instance->node->drawList = true;
    graph.draw(drawNonstaticCallback, false);
}
void drawReflect() {}
void drawReflectiveObjectsReflect() {}
void drawReflectiveObjectsBest() {}
void drawReflectiveObjectsBad() {}
void drawWaterBest() {}
void drawWaterBad() {}
void drawTransparent(float splitY, bool above, bool all) {}
void drawWidescreenPanel(float fade) {}
void drawPanels() {
    windowPixelProjection(shapeWindowWidth(), shapeWindowHeight());
    if (level) {
        drawVisible(level->lines2d);
        drawVisible(level->circles);
    }
    drawVisible(editorLines2d);
    drawVisible(editorPolygons2d);
}
void drawBlur() {}
void drawGlow() {}
void drawFramebufferEffect() {}
void doPicking() {}

void windowPixelProjection(float width, float height) {
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void flatDrawingState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    shader.reset();
    // Only the units the hardware has; asking for more is an OpenGL error.
    GLint units = 1;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
    for (GLint unit = 0; unit < std::min<GLint>(units, 6); ++unit) {
        glActiveTextureARB(GL_TEXTURE0_ARB + unit);
        if (unit < 3) glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTextureARB(GL_TEXTURE0_ARB);
    const GLfloat white[] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    glDisable(GL_FOG);
}

void drawMouse() {
    if (!mouse.visible || !mouse.virtualCursor) return;
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);
    // Texture generation is per unit: this turns it off on the unit active on entry.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    flatDrawingState();
    windowPixelProjection(width, height);

    glColor4f(mouse.color.x, mouse.color.y, mouse.color.z, mouse.color.w);
    float v = 0;
    if (mouse.cursorTexture != -1) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(mouse.cursorTexture));
        v = texture.info(mouse.cursorTexture).texCoords[1].y;
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    // The cursor's top-left corner is at the pointer.
    float x = mouse.pos.x, y = mouse.pos.y;
    float w = mouse.cursorSize.x, h = mouse.cursorSize.y;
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

void drawRefreshAll() {
    if (!level) return;
    for (Object* mesh : level->nonstaticObjects) {
        mesh->dirty = true;
        mesh->renderListBuilt = false;
    }
}

// The renderer's element kinds publish their name only.
int Level::luaUpload(Particle* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Particle2d* particle) { return publishName(luaObj, particle->name); }
int Level::luaUpload(Hair* hair) { return publishName(luaObj, hair->name); }
