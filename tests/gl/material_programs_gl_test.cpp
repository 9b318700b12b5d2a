// The engine's material programs on Mesa: they load and upload cleanly, and
// the scenes they draw: mixer layers by their masks, the specular highlight,
// the object matrix against the fixed path's transform, the alpha cut of
// displacement with specular, skinning by a bone, and the sun a specular mesh
// puts on light 0 left out of the next mesh's lighting.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <array>
#include <string>
#include <vector>

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "drawList.hpp"
#include "draw_scene_gl_support.hpp"
#include "hardware.hpp"
#include "light.hpp"
#include "null.hpp"
#include "os.h"

namespace {

using overlaygl::Rgb;
using overlaygl::windowHeight;
using overlaygl::windowWidth;

const std::vector<unsigned char> white = {255, 255, 255, 255};

// The pixel at normalised device coordinates (x, y).
Rgb at(float x, float y) {
    return overlaygl::pixel(static_cast<int>((x + 1) / 2 * windowWidth), static_cast<int>((1 - y) / 2 * windowHeight));
}
bool drawn(Rgb p) { return p.r > 8 || p.g > 8 || p.b > 8; }
int brightness(Rgb p) { return p.r + p.g + p.b; }

// Vertices of triangles, three per entry, with their layer uv, normal +z,
// tangent +x and binormal +y; one run.
void addTriangles(Object& mesh, const std::vector<std::array<float, 4>>& corners) {
    for (size_t k = 0; k < corners.size(); ++k) {
        Vertex v;
        v.pos = FloatVector3d(corners[k][0], corners[k][1], 0);
        v.layerUv[0] = FloatVector2d(corners[k][2], corners[k][3]);
        v.normal = FloatVector3d(0, 0, 1);
        v.tangent = FloatVector3d(1, 0, 0);
        v.binormal = FloatVector3d(0, 1, 0);
        v.marker = k == 0 ? 3 : k + 1 == corners.size() ? 1 : 0;
        mesh.addVertex(v);
    }
    mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
}

// The square (x0, y0)-(x1, y1) with uv 0 to 1 across it, as two triangles.
std::vector<std::array<float, 4>> square(float x0, float y0, float x1, float y1) {
    return {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y0, 0, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
}

// The shipped programs loaded by drawInit from the build's tools folder.
class MaterialProgramsGl : public drawscenegl::SceneGl {
protected:
    void SetUp() override {
        drawscenegl::SceneGl::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(hardware.fragmentProgram && hardware.vertexProgram);
        savedBase = os()->resourceBase;
        os()->resourceBase = ORRERY_BUILD_TOOLS;
        savedCompatibility = hardware.compatibility;
        Compatibility& mixers = hardware.compatibility;
        mixers.mixer1_fp = "shaders/mixer1.fp";
        mixers.mixer2_fp = "shaders/mixer2.fp";
        mixers.mixer3_fp = "shaders/mixer3.fp";
        mixers.mixer1_hardware_vp = "shaders/mixer1_hardware.vp";
        mixers.mixer2_hardware_vp = "shaders/mixer2_hardware.vp";
        mixers.mixer3_hardware_vp = "shaders/mixer3_hardware.vp";
        drawInit();
        settings().displacement = true;
    }
    void TearDown() override {
        if (savedBase.empty()) return drawscenegl::SceneGl::TearDown();
        glDisable(GL_ALPHA_TEST);
        hardware.compatibility = savedCompatibility;
        os()->resourceBase = savedBase;
        drawscenegl::SceneGl::TearDown();
    }

    // A mesh of the level with a fresh white material of this shader word
    // whose slots hold these texels; the material.
    Material* materialMesh(Object*& mesh, unsigned int word,
                           const std::vector<std::pair<int, std::vector<unsigned char>>>& slots) {
        mesh = addMesh();
        mesh->material = addMaterial(FloatVector4d(1, 1, 1, 1));
        Material* material = current().materials[mesh->material];
        material->shader = word;
        for (const auto& slot : slots) material->textureSlots[slot.first] = addTexture(slot.second);
        return material;
    }

    // Clears, then draws the level's nonstatic meshes at once or from their lists.
    void draw(bool fromLists) {
        glClear(GL_COLOR_BUFFER_BIT);
        shadReset = true;
        if (fromLists) {
            buildNonstaticList();
            drawNonstaticList();
        } else {
            drawArray(&current().nonstaticObjects, true);
        }
        shader.reset();
        glDisable(GL_ALPHA_TEST);
    }

    std::string savedBase;
    Compatibility savedCompatibility;
};

TEST_F(MaterialProgramsGl, EveryShippedProgramLoadsAndUploadsCleanly) {
    overlaygl::RendererLogTail log;
    EXPECT_TRUE(drawInit());
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(lines.size(), 15u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("[Shader][ERROR]"), std::string::npos) << line;
        EXPECT_EQ(line.find("different from expected!"), std::string::npos) << line;
    }
    for (int index : {displaceFragmentShader, displaceVertexShader, specularFragmentShader, specularVertexShader,
                      displaceSpecularFragmentShader, displaceSpecularVertexShader, displaceSpecularBumpFragmentShader,
                      displaceSpecularBumpVertexShader, mixer_1_f, mixer_1_v, mixer_2_f, mixer_2_v, mixer_3_f,
                      mixer_3_v, envelopeVertexShader})
        EXPECT_GE(index, 0);
    EXPECT_TRUE(hardware.fragmentProgram);
    EXPECT_TRUE(hardware.vertexProgram);
}

// Base red, layer 1 green, layer 2 blue, layer 3 yellow; every mask white on
// the left half and black on the right: the left shows the top layer.
TEST_F(MaterialProgramsGl, MixerLaysEachLayerWhereItsMaskIsWhite) {
    const std::vector<unsigned char> halfMask = {255, 255, 255, 255, 0, 0, 0, 255};
    const std::vector<unsigned char> layers[3] = {{0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
    const int layerSlots[3] = {SLOT_LAYER1, SLOT_LAYER2, SLOT_LAYER3};
    const int maskSlots[3] = {SLOT_MASK1, SLOT_MASK2, SLOT_MASK3};
    const Rgb left[3] = {{0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int pairs = 1; pairs <= 3; ++pairs) {
        SCOPED_TRACE("pairs " + std::to_string(pairs));
        for (bool fromLists : {false, true}) {
            scene->freshLevel();
            Object* mesh = nullptr;
            std::vector<std::pair<int, std::vector<unsigned char>>> slots = {{SLOT_DIFFUSE, {255, 0, 0, 255}}};
            for (int k = 0; k < pairs; ++k) {
                slots.push_back({layerSlots[k], layers[k]});
                slots.push_back({maskSlots[k], halfMask});
            }
            materialMesh(mesh, 1, slots);
            addTriangles(*mesh, square(-1, -1, 1, 1));
            draw(fromLists);
            Rgb l = at(-0.5f, 0), r = at(0.5f, 0);
            EXPECT_EQ(std::vector<int>({l.r, l.g, l.b}),
                      std::vector<int>({left[pairs - 1].r, left[pairs - 1].g, left[pairs - 1].b}));
            EXPECT_EQ(std::vector<int>({r.r, r.g, r.b}), std::vector<int>({255, 0, 0}));
        }
    }
}

// A camera with perspective looking down -z from the origin; the mesh a
// square of side 4 at z = -2 facing it, lit by the sun from the right and
// behind the viewer: the sun's reflection falls right of centre.
TEST_F(MaterialProgramsGl, SpecularHighlightWhereTheSunIsReflected) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, static_cast<double>(windowWidth) / windowHeight, 0.5, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    settings().sunPos = FloatVector3d(1, 0, 2);
    Object* mesh = nullptr;
    Material* material = materialMesh(mesh, 8, {{SLOT_DIFFUSE, {50, 50, 50, 255}}, {SLOT_SPECULAR, white}});
    material->specular = FloatVector4d(1, 1, 1, 1);
    material->shiny = 60;
    mesh->pos = FloatVector3d(0, 0, -2);
    mesh->scale = FloatVector3d(2, 2, 2);
    addTriangles(*mesh, square(-1, -1, 1, 1));
    // The reflection of the sun's direction (1, 0, 2) meets the square at x = 1,
    // a quarter of the half-width; the far side at x = -1.
    float reflection = 1 / (2.0f * windowWidth / windowHeight);
    for (bool fromLists : {false, true}) {
        SCOPED_TRACE(fromLists ? "from lists" : "at once");
        draw(fromLists);
        Rgb highlight = at(reflection, 0), farSide = at(-reflection, 0);
        EXPECT_GT(brightness(highlight), 600);
        EXPECT_LT(brightness(farSide), 300);
        EXPECT_TRUE(drawn(farSide));
    }
}

// A specular mesh's recorded state puts the sun on light 0; the plain mesh
// drawn after it in the same pass is still lit by the level's light where it
// stands, exactly as when drawn alone.
TEST_F(MaterialProgramsGl, TheSunOfASpecularMeshLeavesTheNextMeshLitByTheLevelsLight) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, static_cast<double>(windowWidth) / windowHeight, 0.5, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    keepLightView();
    settings().sunPos = FloatVector3d(0, 0, -1);  // behind both squares
    maxLights = 8;
    Light* light = new Light;
    light->color = FloatVector3d(1, 1, 1);
    light->pos = FloatVector3d(0, 0, 10);  // in front of them
    current().lights.push_back(light);
    Object* shiny = nullptr;
    materialMesh(shiny, 8, {{SLOT_DIFFUSE, white}, {SLOT_SPECULAR, white}});
    Object* plain = nullptr;
    materialMesh(plain, 0, {});
    plain->lightmap = addLightmap();
    for (Object* mesh : {shiny, plain}) {
        addTriangles(*mesh, square(-0.4f, -0.4f, 0.4f, 0.4f));
        mesh->pos = FloatVector3d(mesh == shiny ? -0.5f : 0.5f, 0, -2);
    }
    const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    auto plainPixel = [&] {
        draw(true);
        return brightness(at(0.25f * windowHeight / windowWidth, 0));  // the plain square's centre
    };
    const int afterShiny = plainPixel();
    shiny->visible = false;
    const int alone = plainPixel();
    EXPECT_GT(alone, 600) << "lit from the front";
    EXPECT_NEAR(afterShiny, alone, 3);
}

// Flat displacement and specular maps: a turned, scaled and moved mesh under
// a camera that looks from aside covers the same pixels through each
// programmed case as through the fixed-function transform.
TEST_F(MaterialProgramsGl, ProgrammedPathsCoverTheFixedPathsPixels) {
    const std::vector<unsigned char> flatHeight = {128, 128, 128, 255}, flatBump = {128, 128, 255, 255};
    enum Slots { D = 1, DISP = 2, SPEC = 4, BUMP = 8 };
    struct Case {
        const char* name;
        unsigned int word;
        int slots;
    } cases[] = {
        {"fixed", 0, D},
        {"displace", 4, D | DISP},
        {"displace specular", 4, D | DISP | SPEC},
        {"displace specular bump", 4, D | DISP | SPEC | BUMP},
        {"specular", 8, D | SPEC},
    };
    settings().sunPos = FloatVector3d(0.8f, 1.5f, 4);  // from the camera's side
    std::vector<bool> fixedCover;
    for (bool fromLists : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromLists ? ", from lists" : ", at once"));
            scene->freshLevel();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(60, static_cast<double>(windowWidth) / windowHeight, 0.5, 20);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(1, 1.5, 4, 0.2, 0, 0, 0, 1, 0);
            Object* mesh = nullptr;
            std::vector<std::pair<int, std::vector<unsigned char>>> slots = {{SLOT_DIFFUSE, white}};
            if (c.slots & DISP) slots.push_back({SLOT_DISPLACEMENT, flatHeight});
            if (c.slots & SPEC) slots.push_back({SLOT_SPECULAR, white});
            if (c.slots & BUMP) slots.push_back({SLOT_BUMP, flatBump});
            materialMesh(mesh, c.word, slots);
            mesh->pos = FloatVector3d(0.3f, -0.2f, 0.5f);
            mesh->rot = FloatVector3d(10, 20, 30);
            mesh->scale = FloatVector3d(1.2f, 0.8f, 1);
            addTriangles(*mesh, {{-1, -1, 0, 0}, {1, -1, 1, 0}, {0, 1, 0.5f, 1}});
            ASSERT_EQ(meshProgrammed(mesh), c.word != 0);
            draw(fromLists);
            std::vector<bool> cover;
            int covered = 0;
            for (int y = 0; y < windowHeight; y += 4)
                for (int x = 0; x < windowWidth; x += 4) {
                    cover.push_back(drawn(overlaygl::pixel(x, y)));
                    covered += cover.back();
                }
            EXPECT_GT(covered, 1000);
            if (c.word == 0) {
                fixedCover = cover;
                continue;
            }
            int differing = 0;
            for (size_t i = 0; i < cover.size(); ++i) differing += cover[i] != fixedCover[i];
            EXPECT_LE(differing, 10) << "of " << covered;
        }
    }
}

// Displacement with specular and no bump map cuts texels of alpha 0.1 or
// less; with a bump map nothing is cut. The diffuse map's alpha is 0.098 on
// the left and 0.106 on the right.
TEST_F(MaterialProgramsGl, DisplaceSpecularWithoutBumpCutsLowAlpha) {
    settings().sunPos = FloatVector3d(0, 0, 1);
    for (bool bump : {false, true}) {
        for (bool fromLists : {false, true}) {
            SCOPED_TRACE(std::string(bump ? "bump" : "no bump") + (fromLists ? ", from lists" : ", at once"));
            scene->freshLevel();
            Object* mesh = nullptr;
            std::vector<std::pair<int, std::vector<unsigned char>>> slots = {
                {SLOT_DIFFUSE, {255, 255, 255, 25, 255, 255, 255, 27}},
                {SLOT_DISPLACEMENT, {128, 128, 128, 255}},
                {SLOT_SPECULAR, white}};
            if (bump) slots.push_back({SLOT_BUMP, {128, 128, 255, 255}});
            materialMesh(mesh, 4, slots);
            addTriangles(*mesh, square(-1, -1, 1, 1));
            draw(fromLists);
            EXPECT_EQ(drawn(at(-0.5f, 0)), bump);
            EXPECT_TRUE(drawn(at(0.5f, 0)));
        }
    }
}

// A bar from x = -0.8 to 0.8 whose right half follows a null at the origin
// and whose left half follows no bone: turning the null 90 degrees about z
// stands the right half up; a bone that is no mesh, null or joint leaves the
// bar at its bind pose.
TEST_F(MaterialProgramsGl, SkinnedMeshBendsWithItsBone) {
    struct Case {
        const char* name;
        float turn;
        int targetType;
        bool standing;
    } cases[] = {
        {"bone at rest", 0, OBJECT_NULL, false},
        {"bone turned", 90, OBJECT_NULL, true},
        {"no bone", 90, OBJECT_CURVE, false},
    };
    for (const Case& c : cases) {
        for (bool fromLists : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromLists ? ", from lists" : ", at once"));
            scene->freshLevel();
            NullObject* null = new NullObject;
            null->rot = FloatVector3d(0, 0, c.turn);
            null->scale = null->baseScale = FloatVector3d(1, 1, 1);
            current().nulls.push_back(null);
            Object* mesh = nullptr;
            materialMesh(mesh, 0, {});
            mesh->baseScale = FloatVector3d(1, 1, 1);
            mesh->envelopes.emplace_back();
            mesh->envelopes.back().target = ObjectAddress(c.targetType, null);
            std::vector<std::array<float, 4>> corners = square(-0.8f, -0.1f, 0, 0.1f);
            for (const auto& corner : square(0, -0.1f, 0.8f, 0.1f)) corners.push_back(corner);
            addTriangles(*mesh, corners);
            mesh->weightTable.assign(mesh->vertices.size(), 0.0f);
            for (size_t k = 0; k < mesh->vertices.size(); ++k) {
                mesh->weightTable[k] = k < 6 ? 0 : 1;
                mesh->vertices[k].weights = &mesh->weightTable[k];
            }
            draw(fromLists);
            EXPECT_TRUE(drawn(at(-0.5f, 0))) << "the left half stays";
            EXPECT_EQ(drawn(at(0.5f, 0)), !c.standing);
            EXPECT_EQ(drawn(at(0, 0.5f)), c.standing);
        }
    }
}

}  // namespace
