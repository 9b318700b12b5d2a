/*
 * Sends mesh vertices to OpenGL with their normals and texture coordinates, either to be drawn at
 * once or to be recorded into an open display list. drawArray turns the texture units off, then
 * hands the meshes on directly or marks their scene-graph nodes and lets the graph call back. Both
 * ways end in drawArrayInnerWith, which sets fog, clip range, lights, material and transform in
 * that order, has the geometry sent, and takes back fog, matrix and clip range. Material and light
 * state stays set for the next mesh.
 */
#include "DrawArray.hpp"

#include "gl.hpp"

#include "DrawMaterials.hpp"
#include "GlRecording.hpp"
#include "HelperLibMath.hpp"
#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "drawList.hpp"
#include "envelope.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "vertexRuns.hpp"

bool dTransform = false;

namespace {

// Remembered by pushNearRange for popNearRange.
bool nearRangePushed = false;

// Texture coordinate sets beyond the two uv sets: the tangent and binormal
// (sets 3 and 4) for the programs that work in tangent space, and for a
// skinned mesh each vertex's bones and weights (sets 6 and 7).
constexpr int tangentSet = 3, binormalSet = 4, boneSet = 6, weightSet = 7;

// One mesh's vertices with the layer and lightmap uvs; bones (null for a
// mesh without envelopes) numbers the envelopes for the envelope program.
template <class At>
void issueVertices(int count, At at, const Array<int>* bones) {
    // Sets count from 0, so set 4 needs at least five units: with four, 4 > 4 fails and neither
    // vector is sent. By the same rule the bones need eight.
    bool tangents = textureUnitCount() > binormalSet;
    if (textureUnitCount() <= weightSet) bones = nullptr;
    issueVertexRuns(count, at, [&](const Vertex& v) {
        glRec::Normal3f(v.normal.x, v.normal.y, v.normal.z);
        glRec::MultiTexCoord2fARB(GL_TEXTURE0_ARB, v.layerUv[0].x, v.layerUv[0].y);
        glRec::MultiTexCoord2fARB(GL_TEXTURE1_ARB, v.uv.x, v.uv.y);
        if (tangents) {
            glRec::MultiTexCoord3fARB(GL_TEXTURE0_ARB + tangentSet, v.tangent.x, v.tangent.y, v.tangent.z);
            glRec::MultiTexCoord3fARB(GL_TEXTURE0_ARB + binormalSet, v.binormal.x, v.binormal.y, v.binormal.z);
        }
        if (bones) {
            VertexBones follows = vertexBones(v, *bones);
            glRec::MultiTexCoord4fvARB(GL_TEXTURE0_ARB + boneSet, follows.bone);
            glRec::MultiTexCoord4fvARB(GL_TEXTURE0_ARB + weightSet, follows.weight);
        }
        // The position goes last: glVertex completes the vertex with whatever normal and
        // coordinates are current at that moment.
        glRec::Vertex3f(v.pos.x, v.pos.y, v.pos.z);
    });
}

void issueMeshVertices(const Object* mesh) {
    Array<int> numbers;
    const Array<int>* bones = nullptr;
    if (!mesh->envelopes.empty()) {
        numbers = boneNumbers(*mesh);
        bones = &numbers;
    }
    // Pieces not yet moved onto an edited vertex list (the next update does it) draw whole.
    if (mesh->pieceCount >= 2 && mesh->currentPiece >= 0 && mesh->piecesCurrent() &&
        static_cast<size_t>(mesh->currentPiece) < mesh->pieceVertices.size()) {
        const Array<Vertex*>& piece = mesh->pieceVertices[mesh->currentPiece];
        issueVertices(
            static_cast<int>(piece.size()), [&](int i) -> const Vertex& { return *piece[i]; }, bones);
        return;
    }
    issueVertices(
        mesh->verticesInUse(), [&](int i) -> const Vertex& { return mesh->vertices[i]; }, bones);
}

}  // namespace

float cameraDistance(const Object* mesh) {
    if (!level || !level->camera) return 0;
    const DoubleVector3d& eye = level->camera->pos;
    FloatVector3d d(static_cast<float>(eye.x - mesh->pos.x), static_cast<float>(eye.y - mesh->pos.y),
                    static_cast<float>(eye.z - mesh->pos.z));
    return d.magnitude();
}

float boxDiagonal(const Object* mesh) {
    const Box3d& box = mesh->worldBox;
    return FloatVector3d(box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ).magnitude();
}

void pushNearRange(float near, float far) {
    Camera* camera = level ? level->camera : nullptr;
    if (!camera) return;
    float savedNear = camera->near, savedFar = camera->far;
    camera->near = near;
    camera->far = far;
    glRec::MatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    camera->projectionMatrix();
    glMatrixMode(GL_MODELVIEW);
    camera->near = savedNear;
    camera->far = savedFar;
    // One flag, not a depth: a second push before popNearRange would leave a matrix on the
    // projection stack, so the calls must not nest.
    nearRangePushed = true;
}

void popNearRange() {
    // pushNearRange does nothing without a camera; the flag then keeps this from popping a matrix
    // that was never pushed.
    if (!nearRangePushed) return;
    glRec::MatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    nearRangePushed = false;
}

void drawArray(Array<Object*>* list, bool transform) {
    if (!list) {
        console()->write("drawarray NULL call");
        return;
    }
    unitOff(0, true, true);
    unitOff(1, false, true);
    unitOff(2, true, true);
    for (int unit = 3; unit <= 8; ++unit) unitOff(unit, false, true);

    if (drawSettings().sceneGraph && transform && level) {
        SceneGraph& graph = level->sceneGraph;
        graph.clearDrawList(nullptr);
        dTransform = transform;
        for (Object* mesh : *list)
            if (mesh && mesh->node) mesh->node->drawList = true;
        graph.draw(drawArrayCallback, false);
        return;
    }
    for (Object* mesh : *list) drawArrayInner(mesh, transform);
}

void drawArrayCallback(ObjectAddress address) { drawArrayInner(static_cast<Object*>(address.pointer), dTransform); }

void drawArrayInner(Object* mesh, bool transform) { drawArrayInnerWith(mesh, transform, issueMeshVertices); }

void drawArrayInnerWith(Object* mesh, bool transform, void (*send)(const Object*)) {
    if (!mesh || (mesh->flags & OBJECT_FLAG_WATER) || mesh->kind != 0 || (transform && !mesh->visible)) return;
    bool fogOff = mesh->noFog && level && level->fog.on;
    if (fogOff) glRec::Disable(GL_FOG);
    bool nearRange = transform && mesh->noclip;
    // The far plane lies one box diagonal beyond the mesh's position: at distance 50 with a
    // diagonal of 7 it is 57, which reaches every corner as long as the position is inside the
    // box.
    if (nearRange) pushNearRange(1, cameraDistance(mesh) + boxDiagonal(mesh));

    // A list recorded here is played under the mesh's own transform, which
    // would carry the lights along with the mesh: its player places them.
    updateLights(mesh, transform);
    // Must follow updateLights: the specular cases put the sun on light 0, over what the level's
    // first light has just set there.
    updateMaterial(mesh, transform);
    bool programmed = meshProgrammed(mesh);
    // Skinned meshes look the same in every mode: the list path's envelope
    // program and bone matrices place them here too.
    if (transform && !mesh->envelopes.empty()) bindObjectPrograms(mesh);
    // Comes after updateLights, since GL places a light by the modelview matrix in force at the
    // call. Programmed meshes are placed by their programs instead.
    bool ownTransform = transform && !programmed;
    if (ownTransform) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        applyObjectTransform(mesh);
    }
    glRec::MatrixMode(GL_MODELVIEW);

    send(mesh);

    if (ownTransform) glPopMatrix();
    if (fogOff) glRec::Enable(GL_FOG);
    if (nearRange) popNearRange();
}

// GL applies the last call to a vertex first: scale, then the x, y and z rotations, then the move.
// With scale 2, position 10 along x and no rotation, a vertex at x 1 lands at 12.
void applyObjectTransform(const Object* mesh) {
    glTranslatef(mesh->pos.x, mesh->pos.y, mesh->pos.z);
    glRotatef(mesh->rot.z, 0, 0, 1);
    glRotatef(mesh->rot.y, 0, 1, 0);
    glRotatef(mesh->rot.x, 1, 0, 0);
    glScalef(mesh->scale.x, mesh->scale.y, mesh->scale.z);
}

FloatVector3d rotX(FloatVector3d v, float angle) {
    // Takes the y-z part as a length and an angle in degrees, adds the angle and rebuilds the
    // part, while x passes through. A part of y 3 and z 4 keeps its length 5.
    float r = math.sqrt(v.y * v.y + v.z * v.z);
    float b = angle + math.vectorToAngle(FloatVector2d(0, -1), FloatVector2d(v.y, -v.z));
    return FloatVector3d(v.x, -r * math.sinDegrees(b), -r * math.cosDegrees(b));
}

FloatVector3d rotY(FloatVector3d v, float angle) {
    float r = math.sqrt(v.x * v.x + v.z * v.z);
    float b = angle + math.vectorToAngle(FloatVector2d(0, -1), FloatVector2d(-v.z, v.x));
    return FloatVector3d(r * math.cosDegrees(b), v.y, -r * math.sinDegrees(b));
}

void environmentMapSetup(Object* mesh) {
    glMatrixMode(GL_TEXTURE);
    const Material* material = meshMaterial(mesh);
    // Unit 0 is free for the reflections only when there is neither a diffuse texture nor a
    // lightmap. environmentReset resets these same two units.
    bool unit2 = (material && slotSet(material, SLOT_DIFFUSE)) || mesh->lightmap != -1;
    activeUnit(unit2 ? 2 : 0);
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    // Reflection vectors are generated in eye space; this matrix turns them before the lookup.
    // Like the generation modes it belongs to the active unit, so the unit has to be selected
    // first.
    glLoadIdentity();
    glRotatef(180, 1, 0, 0);
    if (level && level->camera) level->camera->reverseTransformRot();
}
