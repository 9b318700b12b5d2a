/*
 * Turns a mesh's material, its lightmap and the level's lights into OpenGL state and bound GPU
 * programs, set at once or recorded into a display list. drawInit loads the programs and has to
 * run before a material that uses them is applied. For a mesh, updateLights comes first and fills
 * unit 1 and the GL lights; updateMaterial then undoes leftovers, sets the colours and runs the
 * one case that materialCase picks. shadReset and envReset carry a pending reset from one mesh to
 * the next, and lightsAtView tells placeLights whether it has anything to do.
 */
#include "DrawMaterials.hpp"

#include "gl.hpp"

#include <algorithm>

#include "GlRecording.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "light.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "programDigests.hpp"
#include "shader.hpp"

int displaceFragmentShader = -1, displaceVertexShader = -1;
int specularFragmentShader = -1, specularVertexShader = -1;
int displaceSpecularFragmentShader = -1, displaceSpecularVertexShader = -1;
int displaceSpecularBumpFragmentShader = -1, displaceSpecularBumpVertexShader = -1;
int mixer_1_f = -1, mixer_1_v = -1, mixer_2_f = -1, mixer_2_v = -1, mixer_3_f = -1, mixer_3_v = -1;
int envelopeVertexShader = -1;

bool shadReset = true;
bool envReset = true;
int maxLights = 0;

namespace {

// Tested singly against the material's shader number: 12 holds both the displacement and the
// specular bit.
enum ShaderBits : unsigned int { mixerBit = 1, environmentBit = 2, displacementBit = 4, specularBit = 8 };

// A white 1 x 1 texture that stands in, for the fragment programs, on unit 0
// without a diffuse map and on unit 1 without a lightmap: programs sample a
// unit whether its texturing is on or not. 0 until drawInit makes it.
GLuint whiteTexture = 0;

void makeWhiteTexture() {
    if (whiteTexture != 0) return;
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

bool hasLightmap(const Object* mesh) { return mesh->lightmap != -1; }

bool environmentMapped(const Material* material) {
    return material && (material->shader & environmentBit) && drawSettings().environmentMaps != "none";
}

// Slot on unit: the unit current, 2D texturing on, the slot's texture bound.
void bindSlot(int unit, const Material* material, int slot) {
    // Without that unit nothing may be bound, or the texture would replace the one on the unit
    // still active.
    if (!activeUnit(unit)) return;
    glRec::Enable(GL_TEXTURE_2D);
    glRec::BindTexture(GL_TEXTURE_2D, textureName(material->textureSlots[slot]));
}

void bindSlotIfSet(int unit, const Material* material, int slot) {
    if (slotSet(material, slot)) bindSlot(unit, material, slot);
}

// The diffuse texture on unit 0 in the program cases; 2D texturing off there without one.
void bindDiffuseOrOff(const Material* material) {
    if (slotSet(material, SLOT_DIFFUSE))
        bindSlot(0, material, SLOT_DIFFUSE);
    else
        unitOffWhite(0);
}

void shininessParameter(const Material* material) { shader.localParameterFragment(0, material->shiny); }

void resetState(const Object* mesh, const Material* material, bool transform) {
    // The list path turns the alpha cut of displacement with specular (no bump
    // map) on before it calls the mesh's list: the list must not turn it off.
    bool alphaCutAtDrawTime = !transform && materialDisplaceSpecular(material) && !slotSet(material, SLOT_BUMP);
    if (!alphaCutAtDrawTime) glRec::Disable(GL_ALPHA_TEST);
    if (!environmentMapped(material)) {
        textureGenerationOff(false);
        unitOff(0, true, true);
        unitOff(2, true, false);
    }
    unitOff(2, false, true);
    // This function passes over unit 1: updateLights has already put the lightmap or the white
    // texture there.
    unitOff(3, true, true);
    for (int unit = 4; unit <= 8; ++unit) unitOff(unit, false, true);
    // A reset recorded into the list would undo the programs bound before the list is played. With
    // fragment programs, shader number 8 therefore skips it while recording but not when drawn at
    // once; a skinned mesh skips it either way.
    bool programsAtDrawTime =
        (hardware.fragmentProgram && !transform && material && (material->shader & (displacementBit | specularBit))) ||
        !mesh->envelopes.empty();
    if (!programsAtDrawTime) shader.reset();
    shadReset = false;
}

void environmentReset() {
    for (int unit : {2, 0}) {
        if (!activeUnit(unit)) continue;
        glRec::Disable(GL_TEXTURE_CUBE_MAP);
        textureGenerationOff(true);
        glRec::MatrixMode(GL_TEXTURE);
        glRec::LoadIdentity();
    }
    glRec::MatrixMode(GL_MODELVIEW);
    envReset = false;
}

void colours(const Object* mesh, const Material* material) {
    const FloatVector4d& d = material->diffuse;
    const FloatVector4d& s = material->specular;
    // With a lightmap the ambient colour is full white, so that the material's own does not darken
    // it.
    const GLfloat ambient[] = {hasLightmap(mesh) ? 1 : material->ambient.x, hasLightmap(mesh) ? 1 : material->ambient.y,
                               hasLightmap(mesh) ? 1 : material->ambient.z, 1};
    const GLfloat diffuse[] = {d.x, d.y, d.z, d.w};
    const GLfloat specular[] = {s.x, s.y, s.z, s.w};
    glRec::Materialfv(GL_FRONT, GL_AMBIENT, ambient);
    glRec::Materialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // The red part of the diffuse colour picks the stencil rule: 0.6 writes the reference value,
    // 0.5 and below write 0, in both cases only where the stencil and depth tests pass.
    glRec::StencilOp(GL_KEEP, GL_KEEP, d.x > 0.5f ? GL_REPLACE : GL_ZERO);
    glRec::Color4f(d.x, d.y, d.z, d.w);
    glRec::Materialfv(GL_FRONT, GL_SPECULAR, specular);
    // GL takes 0 to 128 only; a value outside would leave the last mesh's shininess.
    int shininess = static_cast<int>(material->shiny);
    glRec::Materiali(GL_FRONT, GL_SHININESS, shininess < 0 ? 0 : shininess > 128 ? 128 : shininess);
}

// Layer n goes to unit 2n and its mask to 2n + 1, so pair 3 fills units 6 and 7. The first three
// slots need no test: materialMixer has required them.
void mixerCase(const Object* mesh, const Material* material) {
    bindSlot(0, material, SLOT_DIFFUSE);
    bindSlot(2, material, SLOT_LAYER1);
    bindSlot(3, material, SLOT_MASK1);
    bindSlotIfSet(4, material, SLOT_LAYER2);
    bindSlotIfSet(5, material, SLOT_MASK2);
    bindSlotIfSet(6, material, SLOT_LAYER3);
    bindSlotIfSet(7, material, SLOT_MASK3);
    // Bound while recording too, so the list carries them, unlike the displacement and specular
    // programs. They come before the parameter below, since local parameters belong to the program
    // bound at the time.
    bindMixerPrograms(material);
    const FloatVector2d& scale = material->uvLayers[6].scale;
    shader.localParameterFragment(0, FloatVector4d(scale.x, scale.y, 1, 1));
}

void displaceSpecularCase(const Object* mesh, const Material* material, bool transform) {
    // Only when drawing at once: for a list, programs and matrices are left to its player, so the
    // list holds no object matrix.
    if (transform) {
        bindDisplaceSpecularPrograms(material);
        uploadObjectMatrices(mesh);
    }
    bindDiffuseOrOff(material);
    bindSlot(2, material, SLOT_DISPLACEMENT);
    bindSlot(3, material, SLOT_SPECULAR);
    bindSlotIfSet(4, material, SLOT_BUMP);
    sunLight();
    shininessParameter(material);
}

void displaceCase(const Object* mesh, const Material* material, bool transform) {
    bindDiffuseOrOff(material);
    bindSlot(2, material, SLOT_DISPLACEMENT);
    if (!transform) return;
    shader.set(displaceFragmentShader);
    shader.set(displaceVertexShader);
    uploadObjectMatrices(mesh);
}

void specularCase(const Object* mesh, const Material* material, bool transform) {
    bindDiffuseOrOff(material);
    // Unit 2 here, but unit 3 when a displacement map is used as well, where that map takes unit
    // 2.
    bindSlot(2, material, SLOT_SPECULAR);
    if (transform) {
        shader.set(specularFragmentShader);
        shader.set(specularVertexShader);
    }
    sunLight();
    if (transform) uploadObjectMatrices(mesh);
    shininessParameter(material);
}

// Skinned meshes: the envelope program that the list path binds at draw time
// does the rest.
void standardEnvelopeCase(const Object* mesh, const Material* material) {
    activeUnit(0);
    if (slotSet(material, SLOT_DIFFUSE)) {
        glRec::Disable(GL_TEXTURE_CUBE_MAP);
        bindSlot(0, material, SLOT_DIFFUSE);
    } else {
        glRec::Disable(GL_TEXTURE_2D);
        glRec::Disable(GL_TEXTURE_CUBE_MAP);
    }
    if (!hasLightmap(mesh)) unitOff(1, true, true);
    unitOff(2, true, true);
    unitOff(3, true, true);
}

// Returns whether it bound a diffuse texture.
bool standardCase(const Object* mesh, const Material* material) {
    activeUnit(0);
    bool diffuse = slotSet(material, SLOT_DIFFUSE);
    if (diffuse) {
        glRec::Enable(GL_TEXTURE_2D);
        glRec::Disable(GL_TEXTURE_CUBE_MAP);
        // Replaces the colour set by colours: white leaves the texture untinted, and the diffuse
        // alpha still goes through.
        glRec::Color4f(1, 1, 1, material->diffuse.w);
        glRec::BindTexture(GL_TEXTURE_2D, textureName(material->textureSlots[SLOT_DIFFUSE]));
    } else {
        glRec::Disable(GL_TEXTURE_2D);
        glRec::Disable(GL_TEXTURE_CUBE_MAP);
        const FloatVector4d& d = material->diffuse;
        glRec::Color4f(d.x, d.y, d.z, d.w);
    }
    if (!hasLightmap(mesh)) {
        // Unlit, so the current colour set above is what counts. Unit 1 can go off with the
        // others, because there is no lightmap on it.
        glRec::Disable(GL_LIGHTING);
        for (int unit = 1; unit <= 6; ++unit) unitOff(unit, true, true);
    }
    return diffuse;
}

}  // namespace

const char* expectedDigest(const String& path) {
    for (const ProgramDigest& program : programDigests)
        if (path == program.path) return program.digest;
    return "";
}

void unitOffWhite(int unit) {
    unitOff(unit, false, true);
    if (whiteTexture != 0 && activeUnit(unit)) glRec::BindTexture(GL_TEXTURE_2D, whiteTexture);
}

GLuint textureName(int index) {
    if (!level || index < 0 || static_cast<size_t>(index) >= level->textures.size()) return 0;
    return level->textures[index].glName();
}

GLuint lightmapName(const Object* mesh) {
    if (!level || mesh->lightmap < 0 || static_cast<size_t>(mesh->lightmap) >= level->lightmaps.size()) return 0;
    return level->lightmaps[mesh->lightmap].glName();
}

void sunLight() {
    glRec::Enable(GL_LIGHTING);
    const Conf& settings = drawSettings();
    const GLfloat colour[] = {settings.sunColor.r, settings.sunColor.g, settings.sunColor.b, settings.sunColor.a};
    // A fourth component of 0 makes this a direction without distance; placeLight passes 1 for a
    // point in space.
    const GLfloat position[] = {settings.sunPos.x, settings.sunPos.y, settings.sunPos.z, 0};
    glRec::Lightfv(GL_LIGHT0, GL_DIFFUSE, colour);
    glRec::Lightfv(GL_LIGHT0, GL_POSITION, position);
    glRec::Enable(GL_LIGHT0);
}

const Conf& drawSettings() {
    static const Conf defaults;
    return conf ? *conf : defaults;
}

Material* meshMaterial(const Object* mesh) {
    if (!level || !mesh || mesh->material < 0 || static_cast<size_t>(mesh->material) >= level->materials.size())
        return nullptr;
    return level->materials[mesh->material];
}

bool slotSet(const Material* material, int slot) { return material->textureSlots[slot] != -1; }

bool materialMixer(const Material* material) {
    return material && hardware.fragmentProgram && (material->shader & mixerBit) && slotSet(material, SLOT_DIFFUSE) &&
           slotSet(material, SLOT_LAYER1) && slotSet(material, SLOT_MASK1);
}

// The filled slots decide between this case and the next two, so at most one holds. Shader number
// 4 with both maps is this case even without the specular bit; number 8 with both maps is none of
// the three.
bool materialDisplaceSpecular(const Material* material) {
    return material && hardware.fragmentProgram && drawSettings().displacement &&
           (material->shader & displacementBit) && slotSet(material, SLOT_DISPLACEMENT) &&
           slotSet(material, SLOT_SPECULAR);
}

bool materialDisplace(const Material* material) {
    return material && hardware.fragmentProgram && drawSettings().displacement &&
           (material->shader & displacementBit) && slotSet(material, SLOT_DISPLACEMENT) &&
           !slotSet(material, SLOT_SPECULAR);
}

bool materialSpecular(const Material* material) {
    return material && hardware.fragmentProgram && (material->shader & specularBit) &&
           slotSet(material, SLOT_SPECULAR) && !slotSet(material, SLOT_DISPLACEMENT);
}

// The mixer case is not asked about: a mesh with shader number 1 and no envelopes is still moved
// by the modelview matrix.
bool meshProgrammed(const Object* mesh) {
    const Material* material = meshMaterial(mesh);
    return materialDisplace(material) || materialDisplaceSpecular(material) || materialSpecular(material) ||
           !mesh->envelopes.empty();
}

Matrix4d4d objectRotation(const Object* mesh) {
    Matrix4d4d m;
    m.loadIdentity();
    m.rotateZ(mesh->rot.z);
    m.rotateY(mesh->rot.y);
    m.rotateX(mesh->rot.x);
    return m;
}

// The same order as applyObjectTransform. A change in one needs the same change in the other, or
// meshes with programs would be placed differently from those without.
Matrix4d4d objectMatrix(const Object* mesh) {
    Matrix4d4d m;
    m.loadIdentity();
    m.translate(mesh->pos.x, mesh->pos.y, mesh->pos.z);
    m.rotateZ(mesh->rot.z);
    m.rotateY(mesh->rot.y);
    m.rotateX(mesh->rot.x);
    m.scale(mesh->scale.x, mesh->scale.y, mesh->scale.z);
    return m;
}

// The vertex program has to be bound first, as its local parameters are stored with it.
void uploadObjectMatrices(const Object* mesh) {
    Matrix4d4d m = objectMatrix(mesh);
    Matrix4d4d r = objectRotation(mesh);
    for (int i = 0; i < 4; ++i) shader.localParameterVertex(i, m.column(i));
    // Three are enough: the fourth column of a pure rotation is always 0, 0, 0, 1.
    for (int i = 0; i < 3; ++i) shader.localParameterVertex(4 + i, r.column(i));
}

void bindMixerPrograms(const Material* material) {
    // A pair counts only when both its slots are filled. Layer 3 without mask 3 falls back to
    // mixer 2 if that pair is whole, otherwise to mixer 1.
    bool three = slotSet(material, SLOT_LAYER3) && slotSet(material, SLOT_MASK3);
    bool two = slotSet(material, SLOT_LAYER2) && slotSet(material, SLOT_MASK2);
    shader.set(three ? mixer_3_v : two ? mixer_2_v : mixer_1_v);
    shader.set(three ? mixer_3_f : two ? mixer_2_f : mixer_1_f);
}

void bindDisplaceSpecularPrograms(const Material* material) {
    if (slotSet(material, SLOT_BUMP)) {
        shader.set(displaceSpecularBumpFragmentShader);
        shader.set(displaceSpecularBumpVertexShader);
        return;
    }
    shader.set(displaceSpecularFragmentShader);
    shader.set(displaceSpecularVertexShader);
    // Only the pair without a bump map cuts by alpha: 0.2 passes, 0.1 and below are dropped.
    // resetState turns the test off again for a later mesh.
    glRec::Enable(GL_ALPHA_TEST);
    glRec::AlphaFunc(GL_GREATER, 0.1f);
}

bool drawInit() {
    // The indices then stay at -1 and the material cases do not reach them, since their predicates
    // all require fragment programs.
    if (!hardware.fragmentProgram) return true;
    const Compatibility& mixers = hardware.compatibility;
    struct Load {
        int* index;
        String path;
        bool fragment;
    } loads[] = {
        {&displaceFragmentShader, "shaders/displace.fp", true},
        {&displaceVertexShader, "shaders/displace_hardware.vp", false},
        {&specularFragmentShader, "shaders/spec.fp", true},
        {&specularVertexShader, "shaders/spec_hardware.vp", false},
        {&displaceSpecularFragmentShader, "shaders/displace_spec.fp", true},
        {&displaceSpecularVertexShader, "shaders/displace_spec_hardware.vp", false},
        {&displaceSpecularBumpFragmentShader, "shaders/displace_spec_bump.fp", true},
        {&displaceSpecularBumpVertexShader, "shaders/displace_spec_bump_hardware.vp", false},
        {&mixer_1_f, mixers.mixer1_fp, true},
        {&mixer_1_v, mixers.mixer1_hardware_vp, false},
        {&mixer_2_f, mixers.mixer2_fp, true},
        {&mixer_2_v, mixers.mixer2_hardware_vp, false},
        {&mixer_3_f, mixers.mixer3_fp, true},
        {&mixer_3_v, mixers.mixer3_hardware_vp, false},
        {&envelopeVertexShader, "shaders/envelope.vp", false},
    };
    for (const Load& load : loads)
        *load.index = load.fragment ? shader.addFragmentFile(Path(load.path), expectedDigest(load.path))
                                    : shader.addVertexFile(Path(load.path), expectedDigest(load.path));
    makeWhiteTexture();
    return true;
}

namespace {

GLfloat lightView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The GL lights stand where the kept view places them: true until a mesh drawn
// at once places them by its own modelview matrix, a new view is kept, or
// forgetLightPlaces says they may have moved.
bool lightsAtView = false;

// The GL lights the level's lights become: the first eight, as GL has them.
size_t glLightCount() {
    size_t lightCount = level ? level->lights.size() : 0;
    // Twelve lights with maxLights 8 give 8, and a maxLights still at 0 gives none. The max keeps
    // a negative value from turning into a huge unsigned count.
    return std::min(lightCount, static_cast<size_t>(std::max(0, std::min(maxLights, 8))));
}

// The state a mesh's material takes, in the order the cases win.
enum class MaterialCase { mixer, displaceSpecular, displace, specular, envelope, standard };

// The mixer is asked first, so it wins when a material also meets a displacement or specular case.
// Envelopes come after the programs: a skinned mesh with a specular material takes the specular
// case.
MaterialCase materialCase(const Object* mesh, const Material* material) {
    if (materialMixer(material)) return MaterialCase::mixer;
    if (materialDisplaceSpecular(material)) return MaterialCase::displaceSpecular;
    if (materialDisplace(material)) return MaterialCase::displace;
    if (materialSpecular(material)) return MaterialCase::specular;
    if (!mesh->envelopes.empty()) return MaterialCase::envelope;
    return MaterialCase::standard;
}

// GL transforms the position by the modelview matrix in force now, so the caller sets that matrix
// first. i must be below glLightCount.
void placeLight(size_t i) {
    const Light* source = level->lights[i];
    const GLfloat position[] = {source->pos.x, source->pos.y, source->pos.z, 1};
    glLightfv(GL_LIGHT0 + static_cast<GLenum>(i), GL_POSITION, position);
}

}  // namespace

void updateLights(Object* mesh, bool place) {
    if (hasLightmap(mesh)) {
        activeUnit(1);
        glRec::Enable(GL_TEXTURE_2D);
        glRec::BindTexture(GL_TEXTURE_2D, lightmapName(mesh));
    } else {
        unitOffWhite(1);
    }
    const size_t lightCount = glLightCount();
    for (int i = 0; i < maxLights && i < 8; ++i) {
        GLenum light = GL_LIGHT0 + i;
        // Lights past the level's count are turned off, or those of an earlier level would go on
        // shining: with three lights and maxLights 8, lights 3 to 7 go off.
        if (static_cast<size_t>(i) >= lightCount) {
            glRec::Disable(light);
            continue;
        }
        const Light* source = level->lights[i];
        const GLfloat diffuse[] = {source->color.x, source->color.y, source->color.z, 1};
        glRec::Enable(light);
        glRec::Lightfv(light, GL_DIFFUSE, diffuse);
        if (place) {
            placeLight(static_cast<size_t>(i));
            lightsAtView = false;
        }
    }
}

// To be called while the modelview matrix holds nothing but the camera's view, because placeLights
// loads the result as it is.
void keepLightView() {
    glGetFloatv(GL_MODELVIEW_MATRIX, lightView);
    lightsAtView = false;
}

void placeLights() {
    if (lightsAtView) return;
    lightsAtView = true;
    glRec::MatrixMode(GL_MODELVIEW);
    // The caller's matrix is set aside and comes back after the loop, but the modelview matrix
    // stays selected.
    glPushMatrix();
    glLoadMatrixf(lightView);
    for (size_t i = 0, n = glLightCount(); i < n; ++i) placeLight(i);
    glPopMatrix();
}

void forgetLightPlaces() { lightsAtView = false; }

bool materialSetsSun(const Object* mesh) {
    const Material* material = meshMaterial(mesh);
    if (!material) return false;
    // Has to name the same cases that call sunLight; a further case that sets the sun belongs here
    // too, or placeLights could skip a light 0 that has moved.
    const MaterialCase kind = materialCase(mesh, material);
    return kind == MaterialCase::displaceSpecular || kind == MaterialCase::specular;
}

void updateMaterial(Object* mesh, bool transform) {
    const Material* material = meshMaterial(mesh);
    // A list is always recorded from the reset state, since what will be set when it is played is
    // unknown now. Drawn at once, the reset is needed only after a mesh that left something bound.
    if (shadReset || !transform) resetState(mesh, material, transform);
    if (envReset && !environmentMapped(material)) environmentReset();
    if (!material) return;
    // Before the case, because standardCase replaces the current colour with its own.
    colours(mesh, material);

    bool bound = true;
    switch (materialCase(mesh, material)) {
        case MaterialCase::mixer:
            mixerCase(mesh, material);
            break;
        case MaterialCase::displaceSpecular:
            displaceSpecularCase(mesh, material, transform);
            break;
        case MaterialCase::displace:
            displaceCase(mesh, material, transform);
            break;
        case MaterialCase::specular:
            specularCase(mesh, material, transform);
            break;
        case MaterialCase::envelope:
            standardEnvelopeCase(mesh, material);
            break;
        case MaterialCase::standard:
            bound = standardCase(mesh, material);
            break;
    }
    // Only the standard case without a diffuse texture leaves the flag alone, so a run of such
    // meshes drawn at once is reset no more than once.
    if (bound) shadReset = true;
}
