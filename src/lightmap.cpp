/*
 * Turns a mesh's triangles into a lit texture: shadow masks first, then one light sum per texel
 * sample, then the filter, the file, the texture and the level's entry. bakeLightmap only
 * computes; build calls it and does the saving, loading and handing over. Masks are found by a
 * light's index in level->lights, so that list must not change between the mask stage and the last
 * texel. The texel threads read lights and masks in common and write only the rows of their own
 * band.
 */
#include "lightmap.hpp"

#include "FileIo.hpp"
#include "HelperLibMath.hpp"
#include "ScriptConsole.hpp"
#include "bmp.hpp"
#include "level.hpp"
#include "light.hpp"
#include "lightmapFilter.hpp"
#include "lightmapWalk.hpp"
#include "objects.hpp"
#include "texture.hpp"

Lightmap lightmap;

namespace {

// A side of 8 gives a mask side of 2, while 7 / 4 would give 1, a size the filter leaves
// untouched.
bool bakeableSides(int width, int height) {
    return width >= Lightmap::smallestSide && height >= Lightmap::smallestSide && width <= Lightmap::largestSide &&
           height <= Lightmap::largestSide;
}

// One channel of a texel's light sum as its byte: at most 1 (255), a sum
// below 0 (or not a number) as 0, and 0 stored as 1.
unsigned char channelByte(float sum) {
    // Negated because every comparison with a NaN is false: the plain form sum <= 0 would let it
    // through to the cast.
    if (!(sum > 0)) sum = 0;
    if (sum >= 1) sum = 1;
    // The cast truncates: 0.5 gives 127, and 0.003 gives 0, which is then raised to 1.
    const unsigned char byte = static_cast<unsigned char>(sum * 255);
    return byte ? byte : 1;
}

// The share of the light's colour that reaches a surface point with the
// given unit normal, before shadows.
float lightTerm(const Light& light, const FloatVector3d& position, const FloatVector3d& normal) {
    const FloatVector3d toLight = light.pos - position;
    const FloatVector3d L = toLight.normalized();
    const float facing = math.dotProduct(L, normal);
    float f = facing > 0 ? facing : 0;
    if (light.spot) {
        // k is the cosine of the angle between the spot's axis and the line to the point. The cone
        // is a full angle, hence the half: 60 degrees lets through angles below 30, k above 0.866.
        // A spread of 2 makes the exponent 0.2, so k = 0.9 keeps about 0.98 of the facing term.
        const float k = math.dotProduct(-L, math.degreesToNormal(light.rot));
        f = k > math.cosDegrees(light.cone * 0.5f) ? math.pow(k, light.spread / 10) * f : 0;
    }
    const float d = toLight.magnitude();
    if (light.falloffStart > d) return f;
    // A falloff range without length cuts the light off at its start.
    if (!(light.falloffStop > light.falloffStart)) return 0;
    // With the range 0 to 100, a point 25 away has a = 0.25 and keeps three quarters of f.
    const float a = (d - light.falloffStart) / (light.falloffStop - light.falloffStart);
    return a > 1 ? 0 : (1 - a) * f;
}

}  // namespace

void drawPoint(const FloatVector3d& position, const FloatVector3d& normal, IntVector2d texel, int width,
               unsigned char* image, const ShadowMasks& masks) {
    const FloatVector3d unitNormal = normal.normalized();
    FloatVector3d sum;
    const Array<Light*>& lights = level->lights;
    for (size_t i = 0; i < lights.size(); ++i) {
        const Light& light = *lights[i];
        const float f = lightTerm(light, position, unitNormal);
        if (f == 0) continue;
        // Only lights with the shadow flag have a mask filled in, so the flag decides before any
        // lookup.
        const float s = light.shadow ? getShadowOcclusion(static_cast<int>(i), texel, width, masks) : 1;
        sum = sum + light.color * (f * s);
    }
    // Three bytes a texel, row after row: texel (5, 2) at width 64 starts at byte (2 * 64 + 5) * 3
    // = 399. The bytes are overwritten, not added to, so the last sample at a texel stands.
    unsigned char* out = image + (static_cast<size_t>(texel.y) * width + texel.x) * 3;
    out[0] = channelByte(sum.x);
    out[1] = channelByte(sum.y);
    out[2] = channelByte(sum.z);
}

void rasterize(const Vertex& A, const Vertex& B, const Vertex& C, int width, int height, unsigned char* image,
               const ShadowMasks& masks, Band band) {
    walkTexels(
        A, B, C, width, height,
        [&](const FloatVector3d& position, const FloatVector3d& normal, IntVector2d texel) {
            drawPoint(position, normal, texel, width, image, masks);
        },
        band);
}

Array<unsigned char> bakeLightmap(Object& mesh, int width, int height, int threads) {
    if (!level || !bakeableSides(width, height)) return Array<unsigned char>();
    // Zero marks every texel as empty; whatever is still zero after the triangles is a gap for the
    // filter to fill.
    Array<unsigned char> image(static_cast<size_t>(width) * height * 3, 0);
    const Array<Light*>& lights = level->lights;
    ShadowMasks masks(lights.size());
    // One light after another, before the texel threads start, because shadowMask refills occluder
    // lists shared by the whole program. An image of 256 x 128 gets masks of 64 x 32.
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i]->shadow) masks[i] = shadowMask(*lights[i], mesh, width / 4, height / 4, threads);
    const Array<Vertex> corners = triangleCorners(mesh);
    // Each band goes through all triangles in list order, so where two share a texel the later one
    // wins on any number of threads.
    forBands(height, threads, [&](Band band) {
        for (size_t k = 0; k + 2 < corners.size(); k += 3)
            rasterize(corners[k], corners[k + 1], corners[k + 2], width, height, image.data(), masks, band);
    });
    postprocess(image.data(), width, height, threads);
    return image;
}

String lightmapFileName(const String& meshName) {
    String name = meshName;
    // The cast matters where char is signed: bytes above 127, as in UTF-8 letters, would be
    // negative there and count as control characters.
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    const String stem = level ? level->path.getRelativeStem() : String();
    return stem + "_" + name + ".bmp";
}

bool Lightmap::build(Object* object, int width, int height) {
    // Without a level or a mesh the call fails with no console line, unlike the failures below.
    if (!level || !object) return false;
    if (!bakeableSides(width, height)) {
        console()->write("Lightmap error: can't bake '" + object->name + "' at " + String(width) + " x " +
                         String(height) + ", each side must be from " + String(smallestSide) + " to " +
                         String(largestSide));
        return false;
    }
    Array<unsigned char> image = bakeLightmap(*object, width, height);
    const String fileName = lightmapFileName(object->name);
    const Path file(fileName);
    // Nothing changes unless the new lightmap is on disk and on the card: the
    // mesh keeps the lightmap it had.
    if (!bmp.save(file, imageRecord(PixelArray::borrow(image.data(), image.size()), width, height, 3))) {
        console()->write("Lightmap error: could not write '" + fileName + "'");
        return false;
    }
    // The texture is made from the file just saved, so saving has to come first. A negative name
    // means that loading failed.
    const int textureName = texture.load(file);
    if (textureName < 0) {
        console()->write("Lightmap error: could not load '" + fileName + "' as a texture");
        return false;
    }
    TextureImage entry;
    entry.glName(static_cast<unsigned int>(textureName));
    // Despite its name, this field gets the same resource-relative name the file was saved under.
    entry.absolutePath = fileName;
    entry.width = width;
    entry.height = height;
    entry.bytesPerPixel = 3;
    // A mesh baked again takes the place of its earlier bake, whose texture
    // goes: a game that bakes again and again keeps one entry per mesh.
    level->giveLightmap(*object, entry);
    return true;
}
