/*
 * Draws the level's reflective meshes, with or without a rendered mirror image.
 * drawReflectiveObjectsReflect renders the image for list entry i into mirrorTexture(i), and
 * drawReflectiveObjectsBest binds the texture of the same index, so the list must keep its order
 * between the two calls. reflectiveObjectsInit has to come before the best pass, as it fills in
 * the program indices. drawBest and drawBad set up matrix, texture units, blending and colour,
 * send the vertices, then pop the matrix.
 */
#include "reflectiveObjects.hpp"

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mirrorRender.hpp"
#include "objects.hpp"
#include "shader.hpp"
#include "texture.hpp"
#include "vertexRuns.hpp"

int reflectTexX = 512, reflectTexY = 512;
Array<GLuint> glReflectTextures;
int reflectFragmentShader = -1, reflectVertexShader = -1;

namespace {

GLuint mirrorTexture(size_t i) {
    // Fills every gap up to i: asking for index 3 of an empty list makes four textures. The size
    // is read at that moment, so a later change of reflectTexX or reflectTexY does not resize
    // those already made.
    while (glReflectTextures.size() <= i)
        glReflectTextures.push_back(static_cast<GLuint>(EmptyTexture(reflectTexX, reflectTexY)));
    return glReflectTextures[i];
}

// The world mirrored about the plane at the mesh's height.
void mirrorAtHeight(const Object* mesh, double) {
    const double y = mesh->pos.y;
    // OpenGL applies the last call to a point first, so y becomes 2 * height - y: with the mesh at
    // 3, a point at 5 lands at 1 and one at 3 stays.
    glTranslated(0, 2 * y, 0);
    glScaled(1, -1, 1);
}

// A texture slot of the level on a unit, or the unit off when there is none.
void bindOrOff(int unit, GLuint name, bool set) {
    if (!set) return unitOffWhite(unit);
    if (!activeUnit(unit)) return;
    // An enabled cube map takes precedence over a 2D texture on the same unit and would hide the
    // one bound here.
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
}

// A missing material and a negative slot both count as no diffuse texture, so diffuseName looks up
// only a slot that is set.
bool diffuseSet(const Material* material) { return material && material->textureSlots[SLOT_DIFFUSE] >= 0; }
GLuint diffuseName(const Material* material) {
    return diffuseSet(material) ? textureName(material->textureSlots[SLOT_DIFFUSE]) : 0;
}

void texturingOffFrom(int first) {
    for (int unit = first; unit <= 8; ++unit) unitOff(unit, true, true);
}

void drawBest(Object* mesh, GLuint mirror) {
    shader.set(reflectFragmentShader);
    shader.set(reflectVertexShader);
    glEnable(GL_NORMALIZE);
    uploadMirrorLocals(mesh);

    pushMeshDraw(mesh);
    projectiveUnitZero(mesh);
    mesh->update();

    Material* material = meshMaterial(mesh);
    bindOrOff(0, diffuseName(material), diffuseSet(material));
    bindOrOff(1, mirror, true);
    bindOrOff(2, lightmapName(mesh), mesh->lightmap >= 0);
    texturingOffFrom(3);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    sunLight();
    const FloatVector4d& d = lookOf(material).diffuse;
    glColor4f(d.x, d.y, d.z, d.w);
    // Working on a copy gives the shader an alpha of 1 even for a mesh without a material, where
    // there is nothing to write back to.
    FloatVector4d reflectivity = lookOf(material).reflectivity;
    reflectivity.w = 1;
    if (material) material->reflectivity.w = 1;
    shader.localParameterFragment(0, reflectivity);

    issueMeshRuns(*mesh, [](const Vertex& v) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.uv.x, v.uv.y);
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.layerUv[0].x, v.layerUv[0].y);
        glMultiTexCoord2fARB(GL_TEXTURE2_ARB, v.uv.x, v.uv.y);
        glMultiTexCoord2fARB(GL_TEXTURE5_ARB, v.layerUv[0].x, v.layerUv[0].y);
        sendTangentFrame(v);
    });

    // glPopMatrix acts on the stack of the current matrix mode, so modelview has to be selected
    // first.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    endProjectivePass();
}

void drawBad(Object* mesh) {
    shader.reset();
    glEnable(GL_NORMALIZE);
    pushMeshDraw(mesh);
    mesh->update();

    Material* material = meshMaterial(mesh);
    bindOrOff(0, diffuseName(material), diffuseSet(material));
    bindOrOff(1, lightmapName(mesh), mesh->lightmap >= 0);
    // Unit 2 too: the best pass leaves the lightmap there.
    texturingOffFrom(2);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    const FloatVector4d& d = lookOf(material).diffuse;
    // With lighting off the colour is used as it is: white leaves a texture's own colours untinted
    // where the unit modulates, and only the material's alpha counts. Without a texture the
    // diffuse colour takes its place.
    if (diffuseSet(material))
        glColor4f(1, 1, 1, d.w);
    else
        glColor4f(d.x, d.y, d.z, d.w);

    // glVertex3f must come last, since it issues the vertex with the coordinates and normal
    // current at that moment. Here the diffuse texture on unit 0 takes layerUv[0] and the lightmap
    // on unit 1 takes uv.
    issueMeshRuns(*mesh, [](const Vertex& v) {
        glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.layerUv[0].x, v.layerUv[0].y);
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.uv.x, v.uv.y);
        glNormal3f(v.normal.x, v.normal.y, v.normal.z);
        glVertex3f(v.pos.x, v.pos.y, v.pos.z);
    });

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    endProjectivePass();
}

}  // namespace

bool reflectiveObjectsInit() {
    // Without fragment programs both indices stay at -1, and this still counts as success.
    if (!hardware.fragmentProgram) return true;
    reflectFragmentShader = shader.addFragmentFile(Path("shaders/reflect.fp"), "");
    reflectVertexShader = shader.addVertexFile(Path("shaders/reflect_hardware.vp"), "");
    return true;
}

void config_projective_passR() { projectiveTextureGeneration(); }

void drawReflectiveObjectsReflect() {
    if (!level || drawSettings().reflect != "best") return;
    Array<Object*>& list = level->reflectiveObjects;
    for (size_t i = 0; i < list.size(); ++i) {
        Object* mesh = list[i];
        // The first four values give -y + height, which is zero at the mesh's height: for height 3
        // it is 2 at y = 1 and -2 at y = 5.
        const MirrorSetup setup{{0, -1, 0, mesh->pos.y}, false, mirrorAtHeight, mesh, 0};
        renderMirror(mirrorTexture(i), reflectTexX, reflectTexY, setup);
    }
}

// Does not look at the reflect setting itself. Under a setting other than "best" no new images are
// rendered, so the textures would show whatever they last held.
void drawReflectiveObjectsBest() {
    if (!level) return;
    Array<Object*>& list = level->reflectiveObjects;
    for (size_t i = 0; i < list.size(); ++i) drawBest(list[i], mirrorTexture(i));
}

void drawReflectiveObjectsBad() {
    if (!level) return;
    for (Object* mesh : level->reflectiveObjects) drawBad(mesh);
}
