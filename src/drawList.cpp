/*
 * Draws nonstatic meshes from recorded geometry, with the transform applied at draw time.
 * buildNonstaticList refreshes what is missing or dirty and runs before drawNonstaticList, which
 * walks the meshes directly or through the scene graph and ends in drawNonstaticInner for each one
 * drawn. There a mesh is placed by GPU programs, by the matrix stack or not at all. For skinned
 * meshes the bone matrices are worked out on the CPU and sent as program parameters.
 */
#include "drawList.hpp"

#include "gl.hpp"

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "GlRecording.hpp"
#include "conf.hpp"
#include "ikchain.hpp"
#include "instance.hpp"
#include "level.hpp"
#include "material.hpp"
#include "meshGl.hpp"
#include "meshRecording.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "prefetch.hpp"
#include "shader.hpp"

namespace {

void translateRotateScale(Matrix4d4d& m, FloatVector3d pos, FloatVector3d rot, FloatVector3d scale) {
    m.translate(pos.x, pos.y, pos.z);
    m.rotateZ(rot.z);
    m.rotateY(rot.y);
    m.rotateX(rot.x);
    m.scale(scale.x, scale.y, scale.z);
}

// S(scale)·Rx(-rot.x)·Ry(-rot.y)·Rz(-rot.z)·T(-pos): out of a base pose.
void undoBase(Matrix4d4d& m, FloatVector3d pos, FloatVector3d rot, FloatVector3d scale) {
    m.scale(scale.x, scale.y, scale.z);
    m.rotateX(-rot.x);
    m.rotateY(-rot.y);
    m.rotateZ(-rot.z);
    m.translate(-pos.x, -pos.y, -pos.z);
}

void rotateZYX(Matrix4d4d& m, FloatVector3d rot) {
    m.rotateZ(rot.z);
    m.rotateY(rot.y);
    m.rotateX(rot.x);
}

FloatVector3d xAxisUnder(const Matrix4d4d& m) {
    FloatVector4d x = m * FloatVector4d(1, 0, 0, 0);
    return FloatVector3d(x.x, x.y, x.z);
}

Matrix4d4d identity() {
    Matrix4d4d m;
    m.loadIdentity();
    return m;
}

// A bone that is a mesh or a null: its world transform out of its base pose.
template <class Bone>
Matrix4d4d posedBone(const Bone* bone) {
    // Starts at the parent's world matrix because the bone's own position, rotation and scale are
    // appended next; without a node they count as world values.
    Matrix4d4d m =
        bone->node && level ? level->sceneGraph.getMatrix(&level->sceneGraph.root, bone->node->parent) : identity();
    translateRotateScale(m, bone->pos, bone->rot, bone->scale);
    undoBase(m, bone->basePos, bone->baseRot, bone->baseScale);
    return m;
}

// A joint of an inverse-kinematics chain, placed from its root.
Matrix4d4d jointBone(const IkJoint* joint) {
    const IkRoot* root = joint->root;
    if (!root || !level) return identity();
    const Array<IkJoint*>& chain = root->joints;
    int i = 0;
    while (static_cast<size_t>(i) < chain.size() && chain[i] != joint) ++i;
    if (static_cast<size_t>(i) == chain.size()) return identity();

    ObjectAddress rootAddress;
    rootAddress.type = OBJECT_IK_ROOT;
    rootAddress.pointer = const_cast<IkRoot*>(root);
    FloatVector3d t1, t2;
    Matrix4d4d running = identity();
    Matrix4d4d outOfRootBase = identity();
    outOfRootBase.rotateX(-root->baseRot.x);
    outOfRootBase.rotateY(-root->baseRot.y);
    outOfRootBase.rotateZ(-root->baseRot.z);
    // Sums the bone vectors of the joints before this one: t1 as posed, t2 in the bind pose. Posed
    // rotations build on each other in running, while each baseRot is applied afresh after undoing
    // the root's base rotation. With no rotations at all, joints of length 2, 3 and 4 give joint 2
    // the offset 5 in both.
    for (int c = 0; c < i; ++c) {
        rotateZYX(running, chain[c]->rot);
        t1 = t1 + xAxisUnder(running) * chain[c]->length;
        Matrix4d4d bind = outOfRootBase;
        rotateZYX(bind, chain[c]->baseRot);
        t2 = t2 + xAxisUnder(bind) * chain[c]->length;
    }
    Matrix4d4d a = identity();
    for (int c = 0; c <= i; ++c) rotateZYX(a, chain[c]->rot);
    // Undoes the rest rotations from the last joint back to the first, the reverse of the loop
    // above; when each rot equals its chainRot, a is the identity.
    for (int c = i; c >= 0; --c) {
        const FloatVector3d& rest = chain[c]->chainRot;
        a.rotateX(-rest.x);
        a.rotateY(-rest.y);
        a.rotateZ(-rest.z);
    }

    // Read from the right, a point leaves the root's base pose, moves so that the joint's bind
    // position is the origin, turns by a, moves to the posed joint and is then placed by the root.
    Matrix4d4d m = identity();
    translateRotateScale(m, level->sceneGraph.globalPos(rootAddress), level->sceneGraph.globalRot(rootAddress),
                         root->scale);
    m.translate(t1.x, t1.y, t1.z);
    m = m * a;
    m.translate(-t2.x, -t2.y, -t2.z);
    undoBase(m, root->basePos, root->baseRot, root->baseScale);
    return m;
}

void uploadBoneMatrices(const Object* mesh) {
    for (int k = 0, n = boneCount(mesh); k < n; ++k) {
        Matrix4d4d bone = boneMatrix(mesh, k);
        // Each bone fills four parameters from 7 on: bone 2 takes 15 to 18.
        for (int row = 0; row < 4; ++row) shader.localParameterVertex(7 + 4 * k + row, bone.column(row));
    }
}

// At the origin, unturned and unscaled: its transform would leave the matrix as
// it is, and is left out, so that such meshes' vertices can join one GL draw.
bool unmoved(const Object* mesh) {
    const FloatVector3d zero(0, 0, 0);
    return mesh->pos == zero && mesh->rot == zero && mesh->scale == FloatVector3d(1, 1, 1);
}

void localRotation(const Object* mesh) {
    FloatVector3d zAxis = rotY(rotX(FloatVector3d(0, 0, 1), mesh->rot.x), mesh->rot.y);
    FloatVector3d yAxis = rotX(FloatVector3d(0, 1, 0), mesh->rot.x);
    glRotatef(mesh->rot.z, zAxis.x, zAxis.y, zAxis.z);
    glRotatef(mesh->rot.y, yAxis.x, yAxis.y, yAxis.z);
    glRotatef(mesh->rot.x, 1, 0, 0);
}

}  // namespace

int boneCount(const Object* mesh) {
    if (mesh->pieceCount >= 2 && static_cast<size_t>(mesh->currentPiece) < mesh->pieceBones.size())
        return static_cast<int>(mesh->pieceBones[mesh->currentPiece].size());
    return static_cast<int>(mesh->envelopes.size());
}

Matrix4d4d boneMatrix(const Object* mesh, int k) {
    int envelope = k;
    // Translates a piece's own bone number into an envelope index: with pieceBones {4, 9} for the
    // piece, k 1 means envelope 9. k must be below boneCount for the same piece.
    if (mesh->pieceCount >= 2 && static_cast<size_t>(mesh->currentPiece) < mesh->pieceBones.size())
        envelope = mesh->pieceBones[mesh->currentPiece][k];
    if (envelope < 0 || static_cast<size_t>(envelope) >= mesh->envelopes.size()) return identity();
    const HeldAddress& target = mesh->envelopes[envelope].target;
    if (!target || !target->pointer) return identity();
    Matrix4d4d bone;
    switch (target->type) {
        case OBJECT_MESH:
            bone = posedBone(static_cast<const Object*>(target->pointer));
            break;
        case OBJECT_NULL:
            bone = posedBone(static_cast<const NullObject*>(target->pointer));
            break;
        case OBJECT_IK_JOINT:
            bone = jointBone(static_cast<const IkJoint*>(target->pointer));
            break;
        default:
            return identity();
    }
    // Appended last, so it acts first: vertices go from the mesh's frame into its base pose before
    // the bone moves them.
    translateRotateScale(bone, mesh->basePos, mesh->baseRot, mesh->baseScale);
    return bone;
}

// The first matching kind wins, so the order of the tests decides for a material that fits
// several. Bone matrices go up after the envelope program is set because ARB local parameters
// belong to the program bound at the time.
void bindObjectPrograms(Object* mesh) {
    const Material* material = meshMaterial(mesh);
    if (materialDisplace(material)) {
        shader.set(displaceFragmentShader);
        shader.set(displaceVertexShader);
    } else if (materialDisplaceSpecular(material)) {
        bindDisplaceSpecularPrograms(material);
    } else if (materialSpecular(material)) {
        shader.set(specularFragmentShader);
        shader.set(specularVertexShader);
    } else if (materialMixer(material)) {
        bindMixerPrograms(material);
    } else {
        shader.set(envelopeVertexShader);
        glRec::Disable(GL_FRAGMENT_PROGRAM_ARB);
        uploadBoneMatrices(mesh);
    }
    uploadObjectMatrices(mesh);
}

void compileMeshList(unsigned int& list, Object* mesh) {
    if (list != 0) glDeleteLists(list, 1);
    list = glGenLists(1);
    Array<Object*> one(1, mesh);
    glNewList(list, GL_COMPILE);
    drawArray(&one, false);
    glEndList();
    ++meshListCompiles;
}

void buildNonstaticList() {
    if (!level) return;
    const Array<Object*>& meshes = level->nonstaticObjects;
    for (size_t i = 0; i < meshes.size(); ++i) {
        prefetchAhead(meshes, i, 8, 64);
        Object* mesh = meshes[i];
        if (mesh->renderListBuilt && !mesh->dirty) continue;
        if (mesh->pieceCount < 2) {
            recordMesh(mesh);
        } else {
            MeshGl& gl = meshGl(mesh);
            gl.recording.clear();
            // Added entries are 0, which compileMeshList takes as no list to delete.
            gl.pieceLists.resize(static_cast<size_t>(mesh->pieceCount), 0);
            for (int piece = 0; piece < mesh->pieceCount; ++piece) {
                // boneCount and boneMatrix answer for the piece set here, so it must change before
                // each compile.
                mesh->currentPiece = piece;
                compileMeshList(gl.pieceLists[piece], mesh);
            }
        }
        mesh->renderListBuilt = true;
    }
    compileDueLists();
}

void drawNonstaticList() {
    if (!level) return;
    forgetLightPlaces();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    for (int unit : {0, 2}) {
        unitOff(unit, true, false);
        textureGenerationOff(true);
    }
    glMatrixMode(GL_MODELVIEW);
    beginRecordedBatch();
    if (!conf->sceneGraph) {
        for (Object* mesh : level->nonstaticObjects) drawNonstaticInner(mesh);
    } else {
        SceneGraph& graph = level->sceneGraph;
        graph.clearDrawList(nullptr);
        for (Object* mesh : level->nonstaticObjects)
            if (mesh->node) mesh->node->drawList = true;
        for (Instance* instance : level->instances)
            if (instance->node) instance->node->drawList = true;
        graph.draw(drawNonstaticCallback, false);
    }
    endRecordedBatch();
}

void drawNonstaticCallback(ObjectAddress address) {
    if (address.type == OBJECT_INSTANCE) {
        Instance* instance = static_cast<Instance*>(address.pointer);
        if (!instance->target || instance->target->type != OBJECT_MESH) return;
        instance->pre();
        drawNonstaticInner(static_cast<Object*>(instance->target->pointer));
        instance->post();
        return;
    }
    // Any other address is taken as a mesh, since drawNonstaticList marks only mesh and instance
    // nodes.
    drawNonstaticInner(static_cast<Object*>(address.pointer));
}

void drawNonstaticInner(Object* mesh) {
    placeLights();
    bool programmed = meshProgrammed(mesh);
    bool placed = !programmed && !unmoved(mesh);
    bool nearRange = mesh->noclip;
    bool pieces = pieceListOf(mesh) != 0;
    // Only a mesh drawn under the matrices as they are may leave its triangles in the batch.
    bool inBatch = !programmed && !placed && !nearRange && !pieces;
    if (programmed) {
        bindObjectPrograms(mesh);
    } else if (placed) {
        glPushMatrix();
        glTranslatef(mesh->pos.x, mesh->pos.y, mesh->pos.z);
        if (mesh->rotMode == "local") {
            localRotation(mesh);
        } else {
            glRotatef(mesh->rot.z, 0, 0, 1);
            glRotatef(mesh->rot.y, 0, 1, 0);
            glRotatef(mesh->rot.x, 1, 0, 0);
        }
        glScalef(mesh->scale.x, mesh->scale.y, mesh->scale.z);
    }
    if (nearRange) {
        float distance = cameraDistance(mesh), diagonal = boxDiagonal(mesh);
        // Distance 50 and diagonal 10 give the range 40 to 70; distance 5 gives 1 to 25, as the
        // near plane must stay in front of the eye.
        float near = distance - diagonal;
        pushNearRange(near > 1 ? near : 1, 2 * diagonal + distance);
    }
    // A hidden mesh skips only the drawing; the matrix and near range pushed above are still
    // popped below.
    if (mesh->visible) drawRecorded(mesh, inBatch);
    if (nearRange) popNearRange();
    if (placed) glPopMatrix();
    if (!programmed) return;
    const Material* material = meshMaterial(mesh);
    // Repeats the order in bindObjectPrograms, where displace wins over displace-specular.
    if (materialDisplaceSpecular(material) && !materialDisplace(material) && !slotSet(material, SLOT_BUMP))
        glRec::Disable(GL_ALPHA_TEST);
    // Makes the next placeLights start without remembered places after a material that sets the
    // sun itself.
    if (materialSetsSun(mesh)) forgetLightPlaces();
}
