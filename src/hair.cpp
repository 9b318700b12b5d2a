/*
 * Roots strands at random on a mesh's triangles, turns each root into a chain of points and draws
 * the chains as lines bent by a wind map. Growth lays the triangle areas end to end on one line,
 * and a random place on that line picks the triangle. The same triangle index k, place e and
 * weight h pass through the density test and the strand building, so both speak of one point.
 * Drawing grows the strands again when a shape value differs from the last recorded ones. A hair's
 * object pointer and the mesh's grownHair list refer to each other and have to change together.
 */
#include "hair.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cmath>
#include <new>

#include "FileIo.hpp"
#include "ScriptConsole.hpp"
#include "ShapeState.hpp"
#include "currentScene.hpp"
#include "framePass.hpp"
#include "objects.hpp"
#include "particleShared.hpp"
#include "random.hpp"
#include "sort.hpp"
#include "timeingMac.hpp"

namespace {

// A root position draws new places until the density map keeps one; after
// this many the last place drawn is taken.
constexpr int densityAttempts = 1000;

// Where in its triangle e falls: a in [0, 1] along the area line, and its
// square root, which spreads points evenly over the triangle.
float squareRootWeight(const HairTri& tri, float e) {
    // With an interval from 2 to 6 (area 4), e = 3 gives a = 0.25 and a weight of 0.5. A triangle
    // of no area gives 0 instead of a division by zero.
    float a = tri.area > 0 ? (e - tri.areaFrom) / tri.area : 0;
    // Rounding can hand over an e just outside the interval, so both ends are clamped. The negated
    // test also turns a NaN into 0.
    if (!(a > 0)) a = 0;
    if (a > 1) a = 1;
    return std::sqrt(a);
}

// The point of the triangle for the weights h (from corner 0 toward 1) and
// s (from corner 2 toward that point).
template <class Value>
Value blend(const Value (&corner)[3], float h, float s) {
    // p lies on the edge between corners 0 and 1. With s = 1 the result is p itself and with s = 0
    // it is corner 2. The part of the triangle within s of corner 2 has s * s of its area, which
    // is why s is a square root.
    const Value p = corner[0] + (corner[1] - corner[0]) * h;
    return p + (corner[2] - p) * (1 - s);
}

// A NaN fails both comparisons and passes through unchanged.
float clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }

// One r scales all four channels, so a strand's colour moves along the spread as a whole. The sum
// is not clamped.
Color plus(const Color& c, const Color& spread, float r) {
    return Color(c.r + spread.r * r, c.g + spread.g * r, c.b + spread.b * r, c.a + spread.a * r);
}

// t = 0 gives from and t = 1 gives to, alpha included.
Color mix(const Color& from, const Color& to, float t) {
    return Color(from.r * (1 - t) + to.r * t, from.g * (1 - t) + to.g * t, from.b * (1 - t) + to.b * t,
                 from.a * (1 - t) + to.a * t);
}

void setColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

// The mesh's triangles in vertex order: lists from a marker 3 on, strips
// (and vertices before any marker) as (i, i + 1, i + 2) up to a marker 2.
Array<HairTri> meshTriangles(Object* mesh) {
    Array<HairTri> tris;
    const int count = mesh->verticesInUse();
    Array<Vertex> world;
    world.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) world.push_back(mesh->getVertex(i));
    auto triangle = [&](int a, int b, int c) {
        HairTri tri;
        const int corners[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            tri.pos[k] = world[corners[k]].pos;
            tri.normal[k] = world[corners[k]].normal;
            tri.uv[k] = world[corners[k]].uv;
        }
        // Half the length of the cross product of two edges. A degenerate triangle gets area 0 and
        // still enters the list.
        tri.area = ((tri.pos[1] - tri.pos[0]) % (tri.pos[2] - tri.pos[0])).magnitude() / 2;
        tris.push_back(tri);
    };
    bool listMode = false;
    int corner = 0;
    int list[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const int marker = world[i].marker;
        if (marker == 4) listMode = false;
        // Starting a list also drops a triangle that has fewer than three corners so far.
        if (marker == 3) {
            listMode = true;
            corner = 0;
        }
        if (listMode) {
            // Three vertices in a row make one triangle and none is shared: six vertices give two
            // triangles, where a strip of six gives four.
            list[corner++] = i;
            if (corner == 3) {
                triangle(list[0], list[1], list[2]);
                corner = 0;
            }
        } else if (i + 2 < count && marker != 2 && world[i + 1].marker != 2) {
            triangle(i, i + 1, i + 2);
        }
    }
    return tris;
}

// The triangles smallest first, each given its interval of the area line.
Array<HairTri> sortedByArea(const Array<HairTri>& tris) {
    Array<SortItem> items;
    items.reserve(tris.size());
    // The index travels as a float beside its area, which is exact up to 16,777,216 triangles.
    for (size_t i = 0; i < tris.size(); ++i) items.push_back({static_cast<float>(i), tris[i].area});
    Array<HairTri> sorted;
    sorted.reserve(tris.size());
    float from = 0;
    // Areas 3 and 1 come back as indexes 1, 0 and get the intervals 0 to 1 and 1 to 4.
    // Neighbouring intervals share their border, so the line has no gaps.
    for (int i : sort.sort(items, true)) {
        HairTri tri = tris[static_cast<size_t>(i)];
        tri.areaFrom = from;
        tri.areaTo = from + tri.area;
        from = tri.areaTo;
        sorted.push_back(tri);
    }
    return sorted;
}

// The triangle whose interval holds e: a guess in proportion, then a short
// walk. An e at or past the last interval (rounding) takes the last one.
int triangleAt(float e, const Array<HairTri>& tris, float total) {
    const int n = static_cast<int>(tris.size());
    // Areas 1, 2, 3, 4 (total 10) end at 1, 3, 6, 10. For e = 5 the guess is 4 * 5 / 10 = 2, whose
    // interval 3 to 6 holds it. For e = 2 the guess is 0 and the walk goes up to 1. Because areas
    // ascend, an interval starts no later than its equal share would, so the walk down matters for
    // rounding alone. The list must not be empty and total must be above 0.
    const double guess = static_cast<double>(n) * e / total;
    int k = guess >= n ? n - 1 : (guess > 0 ? static_cast<int>(guess) : 0);
    if (tris[k].areaFrom < e && e < tris[k].areaTo) return k;
    while (k > 0 && tris[k].areaFrom > e) --k;
    while (k < n - 1 && e > tris[k].areaTo) ++k;
    return k;
}

}  // namespace

float HairMap::value(float u, float v) const {
    if (bytes.empty()) return 0;
    // Taking the fraction makes the map repeat: u = -0.25 reads at 0.75. For a tiny negative u the
    // fraction can round to exactly 1, so 1 is accepted below.
    const float fu = u - std::floor(u), fv = v - std::floor(v);
    // A value that is no number has no place on the map.
    if (!(fu >= 0 && fu <= 1 && fv >= 0 && fv <= 1)) return 0;
    // Scaling by width - 1 and height - 1 keeps the rounded-up neighbours x1 and y1 inside the map
    // even at 1.
    const float x = (width - 1) * fu, y = (height - 1) * fv;
    const int x0 = static_cast<int>(std::floor(x)), x1 = static_cast<int>(std::ceil(x));
    const int y0 = static_cast<int>(std::floor(y)), y1 = static_cast<int>(std::ceil(y));
    auto m = [&](int px, int py) { return bytes[static_cast<size_t>(py) * width + px] / 255.0f; };
    return fu * (m(x0, y0) * (1 - fv) + m(x0, y1) * fv) + (1 - fu) * (m(x1, y0) * (1 - fv) + m(x1, y1) * fv);
}

bool HairMap::load(const String& path) {
    ImageData image = loadImage(Path(path));
    // Sizes below 1 count as 0 before the cast, since a negative one would turn into a huge
    // unsigned number.
    const size_t pixels = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                          static_cast<size_t>(image.height > 0 ? image.height : 0);
    const size_t step = image.bytesPerPixel;
    // The data has to cover every pixel in full, as the copy loop reads by pixel count and stride
    // without further checks.
    if (!image.loaded || pixels == 0 || step == 0 || image.data.size() < pixels * step) return false;
    Array<unsigned char> first;
    try {
        first.resize(pixels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // With 3 bytes per pixel, pixel 2 is read from byte 6.
    for (size_t i = 0; i < pixels; ++i) first[i] = image.data[i * step];
    image.data.release();
    // The fields change only here, after everything that can fail, so a failed load leaves the old
    // map and its size together.
    bytes.swap(first);
    width = image.width;
    height = image.height;
    return true;
}

bool Hair::setObject(String meshName) {
    // The lookup comes before leaveObject, so an unknown name leaves the hair on its present mesh.
    Object* mesh = currentMesh(meshName);
    if (!mesh) {
        console()->write("error, object " + meshName + " not found");
        return false;
    }
    leaveObject();
    object = mesh;
    mesh->grownHair.pushBack(this);
    generate();
    return true;
}

bool Hair::loadWindMap(String path) {
    if (windMap.load(path)) return true;
    console()->write("error loading windmap");
    return false;
}

bool Hair::loadDensityMap(String path) {
    if (densityMap.load(path)) return true;
    console()->write("error loading densitymap");
    return false;
}

// Takes the hair off the mesh's list but leaves object set, so the caller must replace or clear
// the pointer next. It has to run before that, since object is the way to the list.
void Hair::leaveObject() {
    if (!object) return;
    Array<Hair*>& grown = object->grownHair;
    auto listed = std::find(grown.begin(), grown.end(), this);
    if (listed != grown.end()) grown.erase(listed);
}

void Hair::dropObject() {
    leaveObject();
    object = nullptr;
    strands.clear();
    triangles.clear();
    totalArea = 0;
    // Makes the next draw with a mesh grow strands even if no shape value has changed.
    grown = false;
}

bool Hair::densityTest(int k, float e, float h, Array<HairTri>& tris) {
    const HairTri& tri = tris[static_cast<size_t>(k)];
    const FloatVector2d uv = blend(tri.uv, h, squareRootWeight(tri, e));
    // The map value acts as the chance of keeping the root: 0.25 keeps about one place in four.
    // The uv is not clamped here, so coordinates outside 0 to 1 use the repeating map.
    return densityMap.value(uv.x, uv.y) > randomGen.Random();
}

HairStrand Hair::generateTheHair(int k, float e, float h, Array<HairTri>& tris) {
    const HairTri& tri = tris[static_cast<size_t>(k)];
    const float s = squareRootWeight(tri, e);
    const FloatVector3d root = blend(tri.pos, h, s);
    const FloatVector3d normal = blend(tri.normal, h, s);
    HairStrand strand;
    if (!windMap.empty()) {
        const FloatVector2d uv = blend(tri.uv, h, s);
        // Kept with the strand so that draw can look up the wind without the triangle. Without a
        // wind map the uv stays at its default.
        strand.uv = FloatVector2d(clamp01(uv.x), clamp01(uv.y));
    }
    // Base and tip each take their own random draw, once per strand.
    const Color base = plus(colorBase, colorBaseRandom, randomUnit());
    const Color tip = plus(colorTip, colorTipRandom, randomUnit());
    const int count = static_cast<int>(points());
    // The random part is drawn once per strand, so its points are evenly spaced before curl moves
    // them. The step is then scaled by the normal's length, which is not made 1 here.
    const float step = length / static_cast<float>(count) + randomUnit() * lengthRandom;
    strand.points.reserve(static_cast<size_t>(count));
    strand.colors.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        FloatVector3d offset;
        // The first point gets no curl, so the root stays on the surface.
        if (i > 0 && curl > 0) {
            offset.x = curl * randomUnit();
            offset.y = curl * randomUnit();
            offset.z = curl * randomUnit();
        }
        // points() is at least 2, so the divisor is never 0. Four points give 0, 1/3, 2/3 and 1,
        // from base to tip colour.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        strand.points.push_back(root + normal * (step * static_cast<float>(i)) + offset);
        strand.colors.push_back(mix(base, tip, t));
    }
    return strand;
}

void Hair::generate() {
    if (!object) return;
    const long wanted = number > 0 ? number : 0;
    // Checked before anything is allocated, on the strand count together with the points per
    // strand.
    if (!withinDrawLimit("Hair", wanted, points(), "strands of " + String(points()) + " points")) {
        // The strands stay, and so do the numbers they were grown from.
        number = static_cast<int>(strands.size());
        // draw records the values after this call, so a refused number is not tried again on the
        // next frame. Before the first recorded growth there is no earlier segments value to go
        // back to.
        if (grown) segments = grownFrom.segments;
        return;
    }
    // Everything is built in locals and swapped in at the end, so running out of memory midway
    // leaves the present strands whole.
    try {
        Array<HairTri> found = meshTriangles(object);
        float total = 0;
        // This sum runs in mesh order and the intervals in sorted order, so the two totals can
        // differ slightly by rounding. That is how e can fall past the last interval.
        for (const HairTri& tri : found) total += tri.area;
        Array<HairTri> tris = sortedByArea(found);
        Array<HairStrand> grownStrands;
        // A surface of no area has nowhere to root a strand.
        const int count = tris.empty() || !(total > 0) ? 0 : (number > 0 ? number : 0);
        grownStrands.reserve(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
            float e = 0, h = 0;
            int k = 0;
            for (int attempt = 1;; ++attempt) {
                e = static_cast<float>(randomGen.Random() * total);
                h = static_cast<float>(randomGen.Random());
                k = triangleAt(e, tris, total);
                // Without a density map the first place is taken. A map that is 0 everywhere uses
                // up all attempts for each strand: 100 strands then cost 100,000 draws.
                if (densityMap.empty() || densityTest(k, e, h, tris) || attempt == densityAttempts) break;
            }
            grownStrands.push_back(generateTheHair(k, e, h, tris));
        }
        triangles.swap(tris);
        totalArea = total;
        strands.swap(grownStrands);
    } catch (const std::bad_alloc&) {
        reportNoMemory("Hair", number, "strands");
        number = static_cast<int>(strands.size());
    }
}

Hair::Shape Hair::shape() const {
    // The values are matched to Shape's fields by position, so the order here must follow the
    // struct. Two swapped colours would still compile.
    return Shape{length, lengthRandom, colorTip, colorTipRandom, colorBaseRandom, colorBase, number, curl, segments};
}

void Hair::draw() {
    if (!object) return;
    const Shape now = shape();
    const Shape& last = grownFrom;
    // A field added to Shape needs its comparison here as well. Line width, stiffness and wind
    // values are left out because they are read afresh at each draw.
    const bool changed = !grown || now.length != last.length || now.lengthRandom != last.lengthRandom ||
                         now.colorTip != last.colorTip || now.colorTipRandom != last.colorTipRandom ||
                         now.colorBaseRandom != last.colorBaseRandom || now.colorBase != last.colorBase ||
                         now.number != last.number || now.curl != last.curl || now.segments != last.segments;
    if (changed) {
        generate();
        // Taken after generate, which may have lowered number or put segments back. Storing the
        // earlier values would make the next draw see a change again.
        grownFrom = shape();
        grown = true;
    }

    shapeState(colorBase);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(width);
    // A second eye or a mirror draws the level again: the wind scrolls once a
    // frame, in the frame's own pass.
    if (!sceneRepeat && !mirrorPass) windOffset += windVelocity * engineTime.timeScale;

    const bool wind = !windMap.empty();
    // The offset counts in map pixels: 32 on a map 128 wide shifts u by 0.25. It may grow without
    // limit because the lookup takes the fraction.
    const float du = wind ? windOffset.x / static_cast<float>(windMap.width) : 0;
    const float dv = wind ? windOffset.z / static_cast<float>(windMap.height) : 0;
    glBegin(GL_LINES);
    for (const HairStrand& strand : strands) {
        const size_t count = strand.points.size();
        // One wind value serves the whole strand, looked up at its root.
        const float w = wind ? windMap.value(strand.uv.x + du, strand.uv.y + dv) / stiffness : 0;
        FloatVector3d previous;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            // The square of t holds the root still and bends the tip most: four points move by 0,
            // 1/9, 4/9 and 1 times the full push. The stored points stay unbent, so bending does
            // not add up over frames.
            const FloatVector3d bent = wind ? strand.points[i] + windPower * (w * t * t) : strand.points[i];
            // GL_LINES takes vertices in pairs, so inner points are sent twice: four points make
            // three lines from six vertices.
            if (i > 0) {
                setColor(strand.colors[i - 1]);
                glVertex3f(previous.x, previous.y, previous.z);
                setColor(strand.colors[i]);
                glVertex3f(bent.x, bent.y, bent.z);
            }
            previous = bent;
        }
    }
    glEnd();
}

// Must run while the mesh still exists, as each hair edits the mesh's grownHair list on its way
// out.
void dropHairOn(Object& mesh) {
    // A copy: each hair leaves the list as it lets go.
    for (Hair* grown : Array<Hair*>(mesh.grownHair)) grown->dropObject();
}
