#include "water.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "hardware.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mirrorRender.hpp"
#include "objects.hpp"
#include "shader.hpp"
#include "texture.hpp"
#include "timeingMac.hpp"
#include "vertexRuns.hpp"

int waterX = 512, waterY = 512;
GLuint glWaterName = 0;
float waterZBias = 1.0f;
float waterDistort = 2.0f;
float waterFresnel = 2.0f;
FloatVector2d waterDirection;
int waterFragmentShaderFresnel = -1, waterVertexShaderFresnel = -1;
int waterFragmentShaderFresnelNOZ = -1, waterVertexShaderFresnelNOZ = -1;
bool waterBestCalled = false, waterBadCalled = false;

namespace {

const char* const fresnelFragmentPath = "shaders/water_spec_fresnel.fp";
const char* const fresnelVertexPath = "shaders/water_spec_fresnel_hardware.vp";

// A mesh the passes can draw: the level's water with vertices in use.
Object* drawableWater() {
    if (!level || !level->water || level->water->verticesInUse() == 0) return nullptr;
    return level->water;
}

double cameraHeight() { return level && level->camera ? level->camera->pos.y : 0; }

// The height the lift and offset divide by; 0 when there is none to divide by.
double heightAbove(float zBias, double cameraY, double waterY) {
    const double height = cameraY - waterY;
    if (zBias == 0 || height == 0 || !std::isfinite(height)) return 0;
    return height;
}

// Mirrors the world about the water's plane, lifted by lift.
void mirrorAboutWater(const Object* water, double lift) {
    const double y0 = water->pos.y;
    glTranslated(0, y0, 0);
    glRotated(2 * water->rot.x, 1, 0, 0);
    glRotated(2 * water->rot.y, 0, 1, 0);
    glRotated(2 * water->rot.z, 0, 0, 1);
    glTranslated(0, y0 + lift, 0);
    glScaled(1, -1, 1);
}

// The uv extent of a layer over the box's extent along x (u) and z (v);
// false when either side has no extent.
bool scrollRates(const Object& mesh, int layer, float& ru, float& rv) {
    const Box3d& box = mesh.localBox;
    const Box2d& uv = mesh.uvBoxes[layer];
    const double dx = box.maxX - box.minX, dz = box.maxZ - box.minZ;
    const double du = uv.maxX - uv.minX, dv = uv.maxY - uv.minY;
    if (!(dx > 0) || !(dz > 0) || !(du > 0) || !(dv > 0)) return false;
    ru = static_cast<float>(du / dx);
    rv = static_cast<float>(dv / dz);
    return std::isfinite(ru) && std::isfinite(rv);
}

void takeScale(UvTransform& to, const UvTransform& from) {
    to.scale = from.scale;
    to.extra = from.extra;
}

void move(UvTransform& layer, float fx, float fy, float ru, float rv, FloatVector2d direction, float time) {
    layer.pos.x += fx * direction.x * ru * time;
    layer.pos.y += fy * direction.y * rv * time;
}

// The scroll of one drawing function, skipped on its first call and for a
// water without a material.
void scrollOnce(bool& called, Object& water, bool best) {
    const bool first = !called;
    called = true;
    Material* material = meshMaterial(&water);
    if (first || !material) return;
    scrollWater(*material, water, waterDirection, engineTime.timeScale, best);
}

// A slot's texture on a unit, or the unit off when the slot is empty.
void bindSlotOrOff(int unit, const Material* material, int slot) {
    if (!material || material->textureSlots[slot] < 0) return unitOffWhite(unit);
    if (!activeUnit(unit)) return;
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName(material->textureSlots[slot]));
}

// For each prefix of the pattern, the length of its longest proper prefix
// that is also its suffix: where a match goes on after a mismatch.
std::vector<size_t> partialMatches(const std::string& pattern) {
    std::vector<size_t> table(pattern.size(), 0);
    for (size_t i = 1, k = 0; i < pattern.size(); ++i) {
        while (k > 0 && pattern[i] != pattern[k]) k = table[k - 1];
        if (pattern[i] == pattern[k]) ++k;
        table[i] = k;
    }
    return table;
}

}  // namespace

String withoutDepthLine(const String& text) {
    // One pass: each character joins the result, and a result that ends in
    // the depth line loses it at once. A removal can join the text around it
    // into a new occurrence; the matched length kept for every character of
    // the result finds it without looking back.
    const std::string depth = waterDepthLine;
    const std::vector<size_t> fallback = partialMatches(depth);
    String lines;
    lines.reserve(text.size() + 1);
    std::vector<size_t> matched;  // matched[i]: how much of depth the result ends in after its character i
    matched.reserve(text.size() + 1);
    const auto append = [&](char c) {
        size_t k = matched.empty() ? 0 : matched.back();
        while (k > 0 && depth[k] != c) k = fallback[k - 1];
        if (depth[k] == c) ++k;
        lines += c;
        matched.push_back(k);
        if (k < depth.size()) return;
        lines.resize(lines.size() - depth.size());
        matched.resize(matched.size() - depth.size());
    };
    for (char c : text) append(c);
    if (!text.empty() && text.back() != '\n') append('\n');
    return lines;
}

double waterLift(float zBias, double cameraY, double waterY) {
    const double height = heightAbove(zBias, cameraY, waterY);
    if (height == 0) return 0;
    const double lift = 100.0 / height;
    return std::isfinite(lift) ? lift : 0;
}

float waterDepthOffset(float zBias, double cameraY, double waterY) {
    const double height = heightAbove(zBias, cameraY, waterY);
    if (height == 0) return 0;
    const float offset = static_cast<float>(0.08 * zBias / height);
    return std::isfinite(offset) ? offset : 0;
}

void scrollWater(Material& material, Object& mesh, FloatVector2d direction, float time, bool best) {
    if (!mesh.boxBuilt) {
        mesh.buildBox();
        mesh.boxBuilt = true;
    }
    UvTransform* layers = material.uvLayers;
    float ru = 0, rv = 0;
    if (!scrollRates(mesh, best ? 2 : 0, ru, rv)) return;
    if (best) {
        takeScale(layers[3], layers[2]);
        takeScale(layers[4], layers[0]);
        move(layers[2], 1, 1, ru, rv, direction, time);
        move(layers[3], 0.45f, 0.35f, ru, rv, direction, time);
        move(layers[4], 2, 1, ru, rv, direction, time);
    } else {
        takeScale(layers[3], layers[0]);
        move(layers[0], 1, 1, ru, rv, direction, time);
        move(layers[3], 0.45f, 0.35f, ru, rv, direction, time);
    }
}

bool waterInit() {
    if (!hardware.fragmentProgram) return true;
    waterFragmentShaderFresnel = shader.addFragmentFile(Path(fresnelFragmentPath), expectedDigest(fresnelFragmentPath));
    waterVertexShaderFresnel = shader.addVertexFile(Path(fresnelVertexPath), expectedDigest(fresnelVertexPath));
    waterVertexShaderFresnelNOZ = shader.addVertexFile(Path(fresnelVertexPath), "");
    // The variant comes from the text of the file the search found; an empty
    // text would switch fragment programs off for the run.
    String text;
    if (waterFragmentShaderFresnel >= 0)
        text = withoutDepthLine(shader.programs[waterFragmentShaderFresnel].fragmentSource);
    waterFragmentShaderFresnelNOZ = text.empty() ? -1 : shader.addFragment(text);
    glWaterName = static_cast<GLuint>(EmptyTexture(waterX, waterY));
    return true;
}

void config_projective_pass() {
    activeUnit(0);
    projectiveTextureGeneration();
}

void drawReflect() {
    Object* water = drawableWater();
    if (!water) return;
    const FloatVector3d n = water->getVertex(0).normal;
    const double y0 = water->pos.y;
    const MirrorSetup setup{
        {n.x, n.y, n.z, -y0}, true, mirrorAboutWater, water, waterLift(waterZBias, cameraHeight(), y0)};
    renderMirror(glWaterName, waterX, waterY, setup);
}

void drawWaterBest() {
    Object* water = drawableWater();
    if (!water) return;
    glLineWidth(1);
    const bool noDepth = waterZBias == 0;
    shader.set(noDepth ? waterFragmentShaderFresnelNOZ : waterFragmentShaderFresnel);
    shader.set(noDepth ? waterVertexShaderFresnelNOZ : waterVertexShaderFresnel);
    glEnable(GL_NORMALIZE);
    uploadMirrorLocals(water);

    pushMeshDraw(water);
    projectiveUnitZero(water);
    scrollOnce(waterBestCalled, *water, true);
    water->update();

    Material* material = meshMaterial(water);
    const Material& look = lookOf(material);
    activeUnit(0);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, glWaterName);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    sunLight();
    glColor4f(look.diffuse.x, look.diffuse.y, look.diffuse.z, look.diffuse.w);
    shader.localParameterFragment(0, look.shiny, 0, waterDistort, waterFresnel);
    shader.localParameterFragment(2, look.reflectivity);
    shader.localParameterFragment(1, 0, 0, waterDepthOffset(waterZBias, cameraHeight(), water->pos.y), 0);

    bindSlotOrOff(1, material, SLOT_DISPLACEMENT);
    bindSlotOrOff(2, material, SLOT_BUMP);
    for (int unit = 3; unit <= 8; ++unit) unitOff(unit, true, true);

    issueMeshRuns(*water, [](const Vertex& v) {
        glMultiTexCoord2fARB(GL_TEXTURE1_ARB, v.layerUv[2].x, v.layerUv[2].y);
        glMultiTexCoord2fARB(GL_TEXTURE5_ARB, v.layerUv[3].x, v.layerUv[3].y);
        sendTangentFrame(v);
    });

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    endProjectivePass();
}

void drawWaterBad() {
    Object* water = drawableWater();
    if (!water) return;
    shader.reset();
    scrollOnce(waterBadCalled, *water, false);
    water->update();

    for (int unit : {1, 2}) {
        if (!activeUnit(unit)) continue;
        textureGenerationOff(true);
        unitOff(unit, true, true);
    }
    for (int unit = 3; unit <= 8; ++unit) unitOff(unit, true, true);
    Material* material = meshMaterial(water);
    if (activeUnit(0)) {
        textureGenerationOff(true);
        glDisable(GL_TEXTURE_CUBE_MAP);
        if (material && material->textureSlots[SLOT_DIFFUSE] >= 0) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, textureName(material->textureSlots[SLOT_DIFFUSE]));
        } else {
            glDisable(GL_TEXTURE_2D);
        }
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    const float alpha = lookOf(material).diffuse.w;
    for (int layer = 0; layer < 2; ++layer) {
        glPushMatrix();
        glTranslatef(water->pos.x, water->pos.y + (layer == 1 ? 0.03f : 0), water->pos.z);
        glColor4f(1, 1, 1, layer == 1 ? alpha / 2 : alpha);
        glRotatef(water->rot.z, 0, 0, 1);
        glRotatef(water->rot.y, 0, 1, 0);
        glRotatef(water->rot.x, 1, 0, 0);
        glScalef(water->scale.x, water->scale.y, water->scale.z);
        const int uvLayer = layer == 1 ? 3 : 0;
        issueMeshRuns(*water, [uvLayer](const Vertex& v) {
            glMultiTexCoord2fARB(GL_TEXTURE0_ARB, v.layerUv[uvLayer].x, v.layerUv[uvLayer].y);
            glNormal3f(v.normal.x, v.normal.y, v.normal.z);
            glVertex3f(v.pos.x, v.pos.y, v.pos.z);
        });
        glPopMatrix();
    }
    glDepthMask(GL_TRUE);
    glMatrixMode(GL_TEXTURE);
}
