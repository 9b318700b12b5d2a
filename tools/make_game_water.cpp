// Writes the sample game's pool as a level file that the game adds to its
// level: a water mesh (scripts cannot mark a mesh as water) with its colour
// map and wave map stored in the file, and a reflective slab of polished
// stone, each with a material of its own.
//   make_game_water <file.kxl>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LittleEndian.hpp"
#include "levelFile.hpp"
#include "levelFileAssemble.hpp"
#include "material.hpp"
#include "objects.hpp"

namespace {

const int mapSide = 64;

// A stored RGB picture of mapSide texels a side, each made by texel(a, b)
// from the angles 0 to 2 pi across it.
template <class Texel>
std::string storedPicture(Texel texel) {
    std::ostringstream out;
    out.put(0);
    writeInt32(&out, mapSide);
    writeInt32(&out, mapSide);
    out.put(3).put(0);
    for (int y = 0; y < mapSide; ++y)
        for (int x = 0; x < mapSide; ++x) {
            float rgb[3];
            texel(6.2831853f * x / mapSide, 6.2831853f * y / mapSide, rgb);
            for (float c : rgb) out.put(static_cast<char>(static_cast<unsigned char>(c * 255 + 0.5f)));
        }
    return out.str();
}

// The waves: a normal leaning by gentle crossing ripples, 0.5 the flat one;
// red (and blue, which the water program does not read) along x, green along z.
void wave(float a, float b, float rgb[3]) {
    const float dx = 0.18f * std::cos(2 * a + b) + 0.08f * std::cos(5 * a - 3 * b);
    const float dz = 0.18f * std::cos(3 * b - a) + 0.08f * std::sin(4 * b + 2 * a);
    rgb[0] = rgb[2] = 0.5f + dx;
    rgb[1] = 0.5f + dz;
}

// The water's own colour for the plain drawing: deep blue with paler bands.
void waterColour(float a, float b, float rgb[3]) {
    const float light = 0.5f + 0.5f * std::sin(3 * a + 2 * std::sin(2 * b));
    rgb[0] = 0.15f + 0.2f * light;
    rgb[1] = 0.35f + 0.2f * light;
    rgb[2] = 0.55f + 0.15f * light;
}

std::string materialRecord(const char* name, FloatVector4d diffuse, FloatVector4d reflectivity, float shiny,
                           std::vector<int> slots = {}) {
    Material material;
    for (size_t s = 0; s < slots.size() && s < SLOT_COUNT; ++s) material.textureSlots[s] = slots[s];
    material.name = name;
    material.diffuse = diffuse;
    material.ambient = diffuse;
    material.specular = FloatVector4d(1, 1, 1, 1);
    material.reflectivity = reflectivity;
    material.shiny = shiny;
    std::ostringstream out;
    material.write(&out);
    return out.str();
}

// A flat rectangle facing up at height y over x0..x1, z0..z1, its uvs 0 to
// repeat across it, one run of two triangles.
std::string slabRecord(const char* name, int flags, int material, float x0, float x1, float z0, float z1, float y,
                       float repeat) {
    Object mesh;
    mesh.name = name;
    mesh.flags = flags;
    mesh.material = material;
    mesh.depth = 1;
    mesh.pos = FloatVector3d((x0 + x1) / 2, y, (z0 + z1) / 2);
    const float hx = (x1 - x0) / 2, hz = (z1 - z0) / 2;
    const float corners[6][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int k = 0; k < 6; ++k) {
        Vertex v;
        v.pos = FloatVector3d(corners[k][0] * hx, 0, corners[k][1] * hz);
        v.normal = FloatVector3d(0, 1, 0);
        v.tangent = FloatVector3d(1, 0, 0);
        v.binormal = FloatVector3d(0, 0, 1);
        v.uv = FloatVector2d((corners[k][0] + 1) / 2 * repeat, (corners[k][1] + 1) / 2 * repeat);
        v.marker = k == 0 ? 3 : k == 5 ? 1 : 0;
        v.vertexKey = static_cast<unsigned int>(k);
        mesh.addVertex(v);
    }
    mesh.setVertexCount(6);
    std::ostringstream out;
    mesh.write(&out);
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.kxl>\n", argv[0]);
        return 2;
    }
    std::vector<std::string> sections[SECTION_COUNT];
    sections[SECTION_TEXTURES].push_back(storedPicture(waterColour));
    sections[SECTION_TEXTURES].push_back(storedPicture(wave));
    // Slot 0 the colour, slots 1 and 3 the waves.
    sections[SECTION_MATERIALS].push_back(materialRecord("poolWater", FloatVector4d(0.2f, 0.4f, 0.55f, 0.8f),
                                                         FloatVector4d(0.8f, 0.8f, 0.8f, 1), 60, {0, 1, -1, 1}));
    sections[SECTION_MATERIALS].push_back(
        materialRecord("polished", FloatVector4d(0.15f, 0.12f, 0.2f, 1), FloatVector4d(0.6f, 0.6f, 0.6f, 1), 50));
    const int visible = OBJECT_FLAG_VISIBLE;
    sections[SECTION_OBJECTS].push_back(slabRecord("pool", visible | OBJECT_FLAG_WATER, 0, -55, -20, 0, 40, 0.2f, 4));
    sections[SECTION_OBJECTS].push_back(slabRecord("polishedSlab", visible, 1, -8, 8, 14, 34, 0.1f, 1));

    std::ofstream out(argv[1], std::ios::binary);
    out << assembleLevelFile(sections);
    return out ? 0 : 1;
}
