// The editor's 3D overlay, drawn into the level's view after the level on
// every shown frame: each selected mesh as a thick wireframe whose colour
// tells the sub-object work, its vertices as points in vertex work, its
// selected triangles under a red stipple, the active tool's manipulator on
// each selected mesh and light, and markers for what has no geometry of its
// own: every light as a ball in its colour (with its range or cone while
// selected) and every loaded sound as a red ball with its range.

#include "editorOverlay.hpp"

#include "gl.hpp"

#include "Audio.hpp"
#include "AudioSource.hpp"
#include "HelperLibMath.hpp"
#include "clientArrays.hpp"
#include "editor.hpp"
#include "editorMeshEdit.hpp"
#include "editorSubObjects.hpp"
#include "level.hpp"
#include "light.hpp"
#include "mousePicking.hpp"
#include "objects.hpp"
#include "shader.hpp"

namespace {

const FloatVector4d red(1, 0, 0, 1), amber(1, 0.8f, 0, 1), skyBlue(0, 0.8f, 1, 1), green(0.2f, 1, 0.2f, 1),
    white(1, 1, 1, 1), blue(0, 0, 1, 1);

void colour(const FloatVector4d& c) { glColor4f(c.x, c.y, c.z, c.w); }

// Set again before every selected mesh, light and sound.
void lineState() {
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    shader.reset();
    glDisable(GL_FOG);
    glLineWidth(3);
    glDisable(GL_LIGHTING);
}

// T(pos) Rz Ry Rx S onto the modelview matrix.
void applyPlacement(const Object& mesh) {
    glTranslatef(mesh.pos.x, mesh.pos.y, mesh.pos.z);
    glRotatef(mesh.rot.z, 0, 0, 1);
    glRotatef(mesh.rot.y, 0, 1, 0);
    glRotatef(mesh.rot.x, 1, 0, 0);
    glScalef(mesh.scale.x, mesh.scale.y, mesh.scale.z);
}

String mainTool() { return editor.activeGui == "main" ? editor.activeTools["main"] : String(); }

// Vertices gathered for one GL draw from arrays: positions, and a colour for
// each when coloured.
class Vertices {
public:
    // Room for about that many vertices.
    explicit Vertices(int room) {
        positions_.reserve(3 * static_cast<size_t>(room));
        colours_.reserve(4 * static_cast<size_t>(room));
    }
    void add(const Object& mesh, int index) {
        const FloatVector3d& p = mesh.getVertexRaw(index).pos;
        for (float c : {p.x, p.y, p.z}) positions_.push_back(c);
    }
    void add(const Object& mesh, int index, const FloatVector4d& c) {
        add(mesh, index);
        for (float k : {c.x, c.y, c.z, c.w}) colours_.push_back(k);
    }
    // Draws them as mode; the last vertex's colour stays current, as it
    // would after the same vertices sent one by one.
    void draw(GLenum mode) const {
        if (positions_.empty()) return;
        ClientArrays arrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        if (!colours_.empty()) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, colours_.data());
        }
        glDrawArrays(mode, 0, static_cast<GLsizei>(positions_.size() / 3));
        glDisableClientState(GL_VERTEX_ARRAY);
        if (colours_.empty()) return;
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4fv(colours_.data() + colours_.size() - 4);
    }

private:
    Array<float> positions_, colours_;
};

// Whether each vertex (or edge) of a mesh of count vertices is listed.
Array<char> listedOf(const Array<int>& listed, int count) {
    Array<char> flags(static_cast<size_t>(count), 0);
    for (int i : listed)
        if (i >= 0 && i < count) flags[i] = 1;
    return flags;
}

// Every edge of the complete triangles, each coloured by its selection.
void drawWireframe(const Object& mesh, const String& tool, const Array<int>& edges, SubObjectKinds held) {
    const int count = mesh.verticesInUse();
    const Array<char> selected = listedOf(edges, count);
    const FloatVector4d plain = wireEdgeColour(tool, false, held), chosen = wireEdgeColour(tool, true, held);
    Vertices lines(count / 3 * 6);
    for (int v = 0; v + 2 < count; v += 3)
        for (int e = v; e < v + 3; ++e) {
            const FloatVector4d& c = selected[e] ? chosen : plain;
            lines.add(mesh, e, c);
            lines.add(mesh, edgeEnd(e), c);
        }
    lines.draw(GL_LINES);
}

void drawVertexPoints(const Object& mesh, const Array<int>& vertices) {
    glPointSize(10);
    const int count = mesh.verticesInUse();
    const Array<char> selected = listedOf(vertices, count);
    Vertices points(count);
    for (int v = 0; v < count; ++v) points.add(mesh, v, selected[v] ? red : blue);
    points.draw(GL_POINTS);
    glPointSize(1);
}

FloatVector3d lightDirection(const Light& light) { return math.degreesToNormal(light.rot); }

void ball(const FloatVector3d& at, float radius, int slices, GLenum style) {
    gluQuadricDrawStyle(editor.quadric, style);
    glTranslatef(at.x, at.y, at.z);
    gluSphere(editor.quadric, radius, slices, slices);
    glTranslatef(-at.x, -at.y, -at.z);
}

void spotCone(const Light& light) {
    const float half = light.cone > 179.5f ? 89.75f : light.cone * 0.5f;
    const float reach = light.falloffStop;
    glTranslatef(light.pos.x, light.pos.y, light.pos.z);
    glRotatef(light.rot.y, 0, 1, 0);
    glRotatef(light.rot.x - 180, 1, 0, 0);
    gluQuadricDrawStyle(editor.quadric, GLU_LINE);
    gluCylinder(editor.quadric, 0, math.tanDegrees(half) * reach, reach, 11, 11);
    glRotatef(-(light.rot.x - 180), 1, 0, 0);
    glRotatef(-light.rot.y, 0, 1, 0);
    glTranslatef(-light.pos.x, -light.pos.y, -light.pos.z);
}

}  // namespace

std::array<unsigned char, 128> selectionStippleMask() {
    std::array<unsigned char, 128> mask{};
    for (int row = 0; row < 32; ++row) {
        const int full = row / 8;
        for (int byte = 0; byte < full; ++byte) mask[row * 4 + byte] = 0xFF;
        mask[row * 4 + full] = static_cast<unsigned char>((1 << (row % 8)) - 1);
    }
    return mask;
}

FloatVector4d wireEdgeColour(const String& tool, bool selected, SubObjectKinds held) {
    if (selected) return red;
    if (tool == "selectedges") return amber;
    if (tool == "selectpolygons") return skyBlue;
    if (tool == "selectvertices") return green;
    if (held.edges) return amber;
    if (held.polygons) return skyBlue;
    if (held.vertices) return green;
    return white;
}

FloatVector3d manipulatorCentre(const Object& mesh, const Array<int>& polygons, const Array<int>& edges,
                                const Array<int>& vertices) {
    const int count = mesh.verticesInUse();
    FloatVector3d sum(0, 0, 0);
    int points = 0;
    auto add = [&](int index) {
        if (index < 0 || index >= count) return;
        sum = sum + mesh.getVertexRaw(index).pos;
        ++points;
    };
    for (int t : polygons)
        if (t >= 0 && t < count / 3)
            for (int corner = 0; corner < 3; ++corner) add(3 * t + corner);
    for (int e : edges)
        if (e >= 0 && e < count && edgeEnd(e) < count) {
            add(e);
            add(edgeEnd(e));
        }
    for (int v : vertices) add(v);
    if (points == 0) return mesh.pos;
    const FloatVector3d mean = sum * (1.0f / static_cast<float>(points));
    const FloatVector4d placed = placement(mesh) * FloatVector4d(mean.x, mean.y, mean.z, 1);
    return FloatVector3d(placed.x, placed.y, placed.z);
}

void Editor::drawSelection() {
    const String tool = mainTool();
    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        Object& mesh = *selectedObjects[k];
        const Array<int>& polygons = selectionEntry(selectedPolygons, k);
        const Array<int>& edges = selectionEntry(selectedEdges, k);
        const Array<int>& vertices = selectionEntry(selectedVertices, k);
        const SubObjectKinds held{!polygons.empty(), !edges.empty(), !vertices.empty()};

        lineState();
        colour(white);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        applyPlacement(mesh);
        drawWireframe(mesh, tool, edges, held);
        if (tool == "selectvertices" || held.vertices) drawVertexPoints(mesh, vertices);
        glPopMatrix();

        if (tool == "translate")
            drawArrowTranslate(manipulatorCentre(mesh, polygons, edges, vertices));
        else if (tool == "scale")
            drawArrowScale(mesh.pos);
        else if (tool == "rotate")
            drawArrowRotate(mesh.pos);
    }
    if (tool == "translate")
        for (Light* light : selectedLights) drawArrowTranslate(light->pos);
    if (tool == "rotate")
        for (Light* light : selectedLights)
            if (light->spot) drawArrowRotate(light->pos);
}

void Editor::drawSelectedPolygons() {
    if (selectedPolygons.empty()) return;
    static const std::array<unsigned char, 128> mask = selectionStippleMask();
    // Pulled one unit towards the eye so the surface underneath does not hide it.
    glPolygonOffset(0, -1);
    glEnable(GL_POLYGON_STIPPLE);
    glPolygonStipple(mask.data());
    glEnable(GL_POLYGON_OFFSET_FILL);
    colour(red);
    for (size_t k = 0; k < selectedObjects.size(); ++k) {
        const Object& mesh = *selectedObjects[k];
        const int count = mesh.verticesInUse();
        glPushMatrix();
        applyPlacement(mesh);
        Vertices triangles(3 * static_cast<int>(selectionEntry(selectedPolygons, k).size()));
        for (int t : selectionEntry(selectedPolygons, k))
            if (t >= 0 && t < count / 3)
                for (int corner = 0; corner < 3; ++corner) triangles.add(mesh, 3 * t + corner);
        triangles.draw(GL_TRIANGLES);
        glPopMatrix();
    }
    glDisable(GL_POLYGON_STIPPLE);
}

void Editor::drawSceneMarkers() {
    if (!quadric) return;
    for (Light* light : level->lights) {
        const bool selected = selectedLights.contains(light);
        lineState();
        glColor4f(light->color.x, light->color.y, light->color.z, 1);
        ball(light->pos, 1, 20, GLU_FILL);
        if (!selected) continue;
        if (light->spot) {
            spotCone(*light);
            colour(red);
            ball(light->pos + lightDirection(*light) * 5, 1, 11, GLU_FILL);
        } else {
            ball(light->pos, light->falloffStop, 11, GLU_LINE);
        }
    }
    for (AudioSource* sound : audio.sources) {
        lineState();
        colour(red);
        ball(sound->pos, 1, 20, GLU_FILL);
        ball(sound->pos, sound->range, 11, GLU_LINE);
    }
}
