#pragma once

// Hair: strands grown on one mesh of the level, rooted at random over its
// surface in proportion to triangle area (thinned by a density map when one
// is loaded), each a short chain of points along the surface normal with a
// random curl and a colour from root to tip, drawn as lines that a scrolling
// wind map bends more toward the tips. Strands are grown again only when a
// value of their shape or colour changes; a draw adds the wind alone.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"

class Object;

// One triangle of the mesh, world space, with its interval on the line of
// the areas summed smallest first.
struct HairTri {
    FloatVector3d pos[3];
    FloatVector3d normal[3];
    FloatVector2d uv[3];
    float areaFrom = 0;
    float areaTo = 0;
    float area = 0;
};

struct HairStrand {
    Array<Color> colors;          // one per point, root to tip
    Array<FloatVector3d> points;  // world space when grown
    FloatVector2d uv;             // the root on the wind map
};

// One byte per pixel (the image's first channel), rows as the image holds
// them; the map repeats over u and v.
struct HairMap {
    Array<unsigned char> bytes;
    int width = 0;
    int height = 0;

    bool empty() const { return bytes.empty(); }
    // A blend of the four bytes around (u, v), in [0, 1].
    float value(float u, float v) const;
    // The first channel of the image file (relative to the resource folder,
    // filed for scripts like any loaded image); false when it cannot be read.
    bool load(const String& path);
};

class Hair {
public:
    bool visible = true;
    String name;
    int number = 100;  // strands; a negative number counts as 0
    float length = 5;  // shared out over the points
    float width = 5;   // line width in pixels
    float curl = 1;    // random displacement per point
    float stiffness = 1;
    FloatVector3d windVelocity{1, 0, 1};  // how fast the wind map scrolls (x and z)
    FloatVector3d windPower{1, 0, 1};
    Color colorBase{0.05f, 0.5f, 0, 1};
    Color colorBaseRandom{0.01f, 0.2f, 0, 0};
    Color colorTip{0.05f, 0.8f, 0, 1};
    Color colorTipRandom{0.01f, 0.2f, 0, 0};
    int segments = 3;  // a strand has max(2, segments + 1) points
    float lengthRandom = 5;
    Object* object = nullptr;  // the mesh grown on, not owned
    HairMap windMap;
    HairMap densityMap;
    Array<HairTri> triangles;  // sorted by area, from the last growth
    float totalArea = 0;
    Array<HairStrand> strands;
    FloatVector3d windOffset;

    // Grows on the current level's mesh of that name: true; false, with
    // "error, object <name> not found", and everything kept, for none.
    bool setObject(String meshName);
    // The maps from image files; false, with "error loading windmap" or
    // "error loading densitymap", and the old map kept, when unreadable.
    // Neither grows the strands again.
    bool loadWindMap(String path);
    bool loadDensityMap(String path);
    // Triangles, total area and every strand anew. Strands past the draw
    // limit (particleShared.hpp) or that cannot be allocated give a console
    // line and leave the hair as it was.
    void generate();
    HairStrand generateTheHair(int k, float e, float h, Array<HairTri>& tris);
    // Whether the density map keeps a root at (k, e, h).
    bool densityTest(int k, float e, float h, Array<HairTri>& tris);
    float densityMapValue(float u, float v) const { return densityMap.value(u, v); }
    float windMapValue(float u, float v) const { return windMap.value(u, v); }
    // Grows again when a shape or colour value changed, then draws the
    // strands bent by the wind, which scrolls in the frame's own pass alone
    // (not again for the head-mounted frame's second eye or a mirror).
    // Nothing without a mesh.
    void draw();
    // The mesh is going away: no mesh, no strands.
    void dropObject();

private:
    // The values the strands were last grown from by draw.
    struct Shape {
        float length, lengthRandom;
        Color colorTip, colorTipRandom, colorBaseRandom, colorBase;
        int number;
        float curl;
        int segments;
    };
    Shape grownFrom{};
    bool grown = false;

    Shape shape() const;
    long points() const { return segments >= 2 ? segments + 1L : 2; }
    // The hair leaves the list of the mesh it grows on, if any.
    void leaveObject();
};

// Every hair growing on the mesh, which is going away, lets go of it.
void dropHairOn(Object& mesh);
