#pragma once

// The lightmap baker: the static lighting of one mesh of the current level,
// computed on the CPU over the mesh's lightmap coordinates (its base uv). Every
// light of the level adds a diffuse term with its spot cone and distance
// falloff, lowered by the light's shadow mask when its shadow flag is set; the
// image is gap-filled and blurred, written as a 24-bit BMP file beside the
// level file, loaded as a new texture at the end of the level's lightmap array
// and given to the mesh. A bake runs to its end inside the call.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "lightmapShadow.hpp"

class Object;
struct Vertex;

class Lightmap {
public:
    // The smallest and largest side a bake takes: the shadow masks, a quarter
    // of each side, need two columns and two rows.
    static const int smallestSide = 8;
    static const int largestSide = 4096;

    // Bakes the mesh of the current level at width x height texels, writes the
    // file (lightmapFileName), appends the new lightmap to the level's array,
    // gives it to the mesh and refreshes the display lists. Sides outside 8
    // to 4096, a file that cannot be written or a texture that cannot be made
    // from it give a console line and change nothing else; false then.
    bool build(Object* object, int width, int height);
    // The Lua table lightmap with render and delete; true.
    static bool scriptInit();
};
extern Lightmap lightmap;

// The lightmap image of the mesh: width x height texels of red, green and
// blue, row 0 (v = 0) first, every light of the current level applied and
// the image filtered. Nothing is written or changed. The rows are baked on
// that many threads, which join before it returns; the image is the same on
// any number.
Array<unsigned char> bakeLightmap(Object& mesh, int width, int height, int threads = bakeThreads());

// The texel action of the lightmap: the sum of every light's term at the
// point (each channel at most 1) stored as bytes at the texel of the image of
// the given width. A channel that no light reaches (or that sums to less)
// is stored as 1, since 0 marks a texel no sample reached.
void drawPoint(const FloatVector3d& position, const FloatVector3d& normal, IntVector2d texel, int width,
               unsigned char* image, const ShadowMasks& masks);

// The texel walk of one triangle over the width x height lightmap (over the
// band's rows of it).
void rasterize(const Vertex& A, const Vertex& B, const Vertex& C, int width, int height, unsigned char* image,
               const ShadowMasks& masks, Band band = Band());

// Where the current level keeps the lightmap of the mesh of that name,
// relative to the resource folder: the level file's path without its
// extension (empty for a level not loaded from a relative path), "_", the
// name and ".bmp". In the name, "/", "\" and control characters become "_",
// so the file stays beside the level file.
String lightmapFileName(const String& meshName);
