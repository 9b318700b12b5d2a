// The object drawing paths and the material and light state on Mesa: what a
// mesh puts on the screen through the immediate path and through its display
// list, the GL state a material case leaves, the lights, the primitive runs,
// the near range and the bone matrices.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DrawArray.hpp"
#include "DrawMaterials.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "drawList.hpp"
#include "draw_scene_gl_support.hpp"
#include "feedback_gl_support.hpp"
#include "hardware.hpp"
#include "instance.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "meshGl.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "shader.hpp"

namespace {

using drawscenegl::addTriangle;
using drawscenegl::floats;

// Adds nothing to SceneGl. GoogleTest names the suite after this class and makes a fresh fixture
// object for each test, so a mesh, material or light added in one test must not be counted on in
// another.
class DrawObjectsGl : public drawscenegl::SceneGl {};

// Draws one mesh twice, first straight from an array of objects and then through build and draw of
// the nonstatic list. Both ways must give the same pure red at the centre. The last part repeats
// the list path with the mesh hidden.
TEST_F(DrawObjectsGl, RedTriangleAtOnceAndFromItsList) {
    Object* mesh = addMesh();
    addTriangle(*mesh);
    mesh->material = addMaterial(FloatVector4d(1, 0, 0, 1));
    Array<Object*> list(1, mesh);
    drawArray(&list, true);
    overlaygl::Rgb p = centre();
    EXPECT_TRUE(p.r == 255 && p.g == 0 && p.b == 0) << p.r << " " << p.g << " " << p.b;

    // Wipes the red that drawArray left, so the next red pixel can only come from the list.
    glClear(GL_COLOR_BUFFER_BIT);
    buildNonstaticList();
    EXPECT_TRUE(mesh->renderListBuilt);
    EXPECT_TRUE(mesh->dirty) << "the per-frame update recomputes the change flag, not the build";
    drawNonstaticList();
    p = centre();
    EXPECT_TRUE(p.r == 255 && p.g == 0 && p.b == 0) << p.r << " " << p.g << " " << p.b;

    glClear(GL_COLOR_BUFFER_BIT);
    mesh->visible = false;
    // The build above left this flag true. Clearing it makes the check below prove that a hidden
    // mesh is built too, rather than pass on the old value.
    mesh->renderListBuilt = false;
    buildNonstaticList();
    // The order of the operands matters: gl is tested for null before its recording is read.
    EXPECT_TRUE(mesh->renderListBuilt && mesh->gl && mesh->gl->recording.recorded())
        << "a triangle draws from its recording";
    drawNonstaticList();
    p = centre();
    EXPECT_TRUE(p.r == 0 && p.g == 0 && p.b == 0) << "an invisible mesh draws nothing";
    // OpenGL keeps an error until it is read, so one check at the end also catches a bad call made
    // earlier in the test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawObjectsGl, NullListIsReported) {
    // Empties the console first, so the last message can only come from the call below.
    scripttest::clearConsole();
    drawArray(nullptr, true);
    EXPECT_EQ(scripttest::lastMessage(), "drawarray NULL call");
}

// The state the standard case, the lightmap and the colours leave.
TEST_F(DrawObjectsGl, StandardMaterialState) {
    Object* plain = addMesh();
    plain->material = addMaterial(FloatVector4d(0.6f, 0.2f, 0.3f, 0.4f));
    // A fraction above one half tells cutting off from rounding: 37.9 must arrive as 37, while
    // rounding would give 38.
    current().materials[plain->material]->shiny = 37.9f;
    // Switched on by hand so that finding it off afterwards shows that updateMaterial did it.
    glEnable(GL_LIGHTING);
    updateMaterial(plain, true);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(floats(GL_CURRENT_COLOR), (std::vector<float>{0.6f, 0.2f, 0.3f, 0.4f}));
    GLint passOp = 0;
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passOp);
    EXPECT_EQ(passOp, GL_REPLACE);
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 37);

    Object* lightmapped = addMesh();
    lightmapped->material = addMaterial(FloatVector4d(0.5f, 0, 0, 1));
    // Differs from white in all four components, so the white ambient read back below cannot be
    // the material's own value.
    current().materials[lightmapped->material]->ambient = FloatVector4d(0.1f, 0.2f, 0.3f, 0.5f);
    lightmapped->lightmap = addLightmap();
    updateLights(lightmapped);
    updateMaterial(lightmapped, true);
    // Rests on the plain mesh's update above, which turned lighting off. Moving this part ahead of
    // that one would change the state it finds.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << "a lightmapped mesh leaves lighting as it finds it";
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passOp);
    EXPECT_EQ(passOp, GL_ZERO);
    std::vector<float> ambient(4);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient.data());
    EXPECT_EQ(ambient, (std::vector<float>{1, 1, 1, 1}));
    // The texture enable and the 2D binding belong to the active unit, so unit 1, where the
    // lightmap is expected, must be selected before both are queried.
    glActiveTextureARB(GL_TEXTURE1_ARB);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(static_cast<GLuint>(bound), current().lightmaps[lightmapped->lightmap].glName());

    Object* textured = addMesh();
    textured->material = addMaterial(FloatVector4d(0.2f, 0.3f, 0.4f, 0.7f));
    int slot = addTexture();
    current().materials[textured->material]->textureSlots[SLOT_DIFFUSE] = slot;
    updateMaterial(textured, true);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), textureOf(slot));
    // With a diffuse texture the material's 0.2, 0.3, 0.4 gives way to white, which leaves the
    // texture untinted, while its alpha of 0.7 is kept.
    EXPECT_EQ(floats(GL_CURRENT_COLOR), (std::vector<float>{1, 1, 1, 0.7f}));
    EXPECT_TRUE(shadReset);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Which programs a material case binds and which texture sits on which unit.
TEST_F(DrawObjectsGl, MaterialCases) {
    ASSERT_TRUE(hardware.fragmentProgram && hardware.vertexProgram);
    scripttest::writeFile(scripttest::resources() + "/case.vp",
                          "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    // Pointers to the index variables, not copies: the loops below store the new indices through
    // them, and the case table reads the same variables when it checks.
    int* fragments[] = {&displaceFragmentShader,
                        &specularFragmentShader,
                        &displaceSpecularFragmentShader,
                        &displaceSpecularBumpFragmentShader,
                        &mixer_1_f,
                        &mixer_2_f,
                        &mixer_3_f};
    int* vertices[] = {&displaceVertexShader,
                       &specularVertexShader,
                       &displaceSpecularVertexShader,
                       &displaceSpecularBumpVertexShader,
                       &mixer_1_v,
                       &mixer_2_v,
                       &mixer_3_v,
                       &envelopeVertexShader};
    // One trivial program text is enough, because the test compares which program is bound and
    // never looks at what it draws. Each variable gets an add call of its own.
    for (int* index : fragments) *index = shader.addFragment("!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
    for (int* index : vertices) *index = shader.addVertexFile(Path("case.vp"), "");

    // Bit n stands for texture slot number n, since the loop below tests 1 << slot, so the values
    // must follow the order of the SLOT_ constants. D | DISP is 1 | 2 = 3 and fills slots 0 and 1.
    enum Slots { D = 1, DISP = 2, SPEC = 4, BUMP = 8, L1 = 16, M1 = 32, L2 = 64, M2 = 128, L3 = 256, M3 = 512 };
    struct Case {
        const char* name;
        bool fragmentPrograms;
        unsigned int word;
        int slots;
        bool displacement;
        int* fragment;  // null: no program
        int* vertex;
        // Lists the pairs to check, not the full set in use: "mixer 2" names just the units it
        // adds to "mixer 1". Unit 1 appears in no case; StandardMaterialState expects the lightmap
        // there.
        std::vector<std::pair<int, int>> units;  // (unit, slot)
    } cases[] = {
        {"mixer 1",
         true,
         1,
         D | L1 | M1,
         true,
         &mixer_1_f,
         &mixer_1_v,
         {{0, SLOT_DIFFUSE}, {2, SLOT_LAYER1}, {3, SLOT_MASK1}}},
        {"mixer 2", true, 1, D | L1 | M1 | L2 | M2, true, &mixer_2_f, &mixer_2_v, {{4, SLOT_LAYER2}, {5, SLOT_MASK2}}},
        {"mixer 3",
         true,
         1,
         D | L1 | M1 | L2 | M2 | L3 | M3,
         true,
         &mixer_3_f,
         &mixer_3_v,
         {{6, SLOT_LAYER3}, {7, SLOT_MASK3}}},
        {"displace specular bump",
         true,
         4,
         D | DISP | SPEC | BUMP,
         true,
         &displaceSpecularBumpFragmentShader,
         &displaceSpecularBumpVertexShader,
         {{0, SLOT_DIFFUSE}, {2, SLOT_DISPLACEMENT}, {3, SLOT_SPECULAR}, {4, SLOT_BUMP}}},
        {"displace specular",
         true,
         4,
         D | DISP | SPEC,
         true,
         &displaceSpecularFragmentShader,
         &displaceSpecularVertexShader,
         {{2, SLOT_DISPLACEMENT}, {3, SLOT_SPECULAR}}},
        {"displace",
         true,
         4,
         D | DISP,
         true,
         &displaceFragmentShader,
         &displaceVertexShader,
         {{0, SLOT_DIFFUSE}, {2, SLOT_DISPLACEMENT}}},
        {"specular",
         true,
         8,
         D | SPEC,
         true,
         &specularFragmentShader,
         &specularVertexShader,
         {{0, SLOT_DIFFUSE}, {2, SLOT_SPECULAR}}},
        {"displacement off", true, 4, D | DISP, false, nullptr, nullptr, {{0, SLOT_DIFFUSE}}},
        {"no fragment programs", false, 1, D | L1 | M1, true, nullptr, nullptr, {{0, SLOT_DIFFUSE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides the detected support, so the last case can take the path without fragment
        // programs on a machine that has them.
        hardware.fragmentProgram = c.fragmentPrograms;
        settings().displacement = c.displacement;
        Object* mesh = addMesh();
        mesh->material = addMaterial(FloatVector4d(1, 1, 1, 1));
        Material* material = current().materials[mesh->material];
        material->shader = c.word;
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            if (c.slots & (1 << slot)) material->textureSlots[slot] = addTexture();
        // The cases share one OpenGL context, so the program state is reset before each. What the
        // previous case bound must not decide this one's result.
        shader.reset();
        shadReset = true;
        updateMaterial(mesh, true);

        EXPECT_EQ(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB) != 0, c.fragment != nullptr);
        EXPECT_EQ(glIsEnabled(GL_VERTEX_PROGRAM_ARB) != 0, c.vertex != nullptr);
        if (c.fragment) {
            GLint fragment = 0, vertex = 0;
            glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &fragment);
            glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &vertex);
            // Programs that did not load leave the list short: stop here rather than read past it.
            ASSERT_LT(static_cast<size_t>(std::max(*c.fragment, *c.vertex)), shader.programs.size());
            // OpenGL reports the program's own name, while the variables hold indices into
            // shader.programs, so the index is looked up before comparing.
            EXPECT_EQ(static_cast<GLuint>(fragment), shader.programs[*c.fragment].arbProgram);
            EXPECT_EQ(static_cast<GLuint>(vertex), shader.programs[*c.vertex].arbProgram);
        }
        // Exactly one case expects the alpha test, and it is picked by its full name. "displace
        // specular bump" does not match, and renaming the case in the table would break this
        // check.
        EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST) != 0, std::string(c.name) == "displace specular");
        for (const auto& unit : c.units) {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit.first);
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "unit " << unit.first;
            EXPECT_EQ(static_cast<GLuint>(bound), textureOf(material->textureSlots[unit.second]))
                << "unit " << unit.first;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Nine lights against a limit of eight: the first eight must arrive in order and the ninth must be
// left out. Cutting the level down to three then shows that lights no longer needed are switched
// off.
TEST_F(DrawObjectsGl, NineLights) {
    for (int i = 0; i < 9; ++i) {
        Light* light = new Light;
        // Red rises and blue falls with i, so no two lights look alike. Light 3 is (0.3, 0.5,
        // 0.7), and a swapped pair would show.
        light->color = FloatVector3d(0.1f * i, 0.5f, 1 - 0.1f * i);
        light->pos = FloatVector3d(static_cast<float>(i), 2, -3);
        current().lights.push_back(light);
    }
    Object* mesh = addMesh();
    maxLights = 8;
    updateLights(mesh);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i));
        std::vector<float> diffuse(4), position(4);
        glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse.data());
        glGetLightfv(GL_LIGHT0 + i, GL_POSITION, position.data());
        EXPECT_EQ(diffuse, (std::vector<float>{0.1f * i, 0.5f, 1 - 0.1f * i, 1}));
        // OpenGL stores a position multiplied by the modelview matrix current when it is set, so
        // getting the coordinates back unchanged needs the identity there. The w of 1 makes it a
        // point light, not a directional one.
        EXPECT_EQ(position, (std::vector<float>{static_cast<float>(i), 2, -3, 1}));
    }
    // The array holds plain pointers, so these six lights are deleted before the resize drops
    // them. Indices 0 to 2 stay in the level.
    for (int i = 3; i < 9; ++i) delete current().lights[i];
    current().lights.resize(3);
    updateLights(mesh);
    // Lights 3 to 7 were enabled by the first updateLights call, so the second must turn them off
    // explicitly.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i) != 0, i < 3) << i;
}

// Marker runs, and the meshes the immediate path skips.
TEST_F(DrawObjectsGl, PrimitiveRunsAndSkippedMeshes) {
    Object* mesh = addMesh();
    const int markers[] = {3, 0, 1, 4, 0, 0, 2, 3, 0, 0};  // a triangle, a strip of two, an unended triangle
    for (int marker : markers) {
        Vertex v;
        v.pos = FloatVector3d(0.1f * marker, 0.05f * (&marker - markers), 0);
        v.marker = marker;
        mesh->addVertex(v);
    }
    mesh->setVertexCount(10);
    mesh->material = addMaterial(FloatVector4d(1, 1, 1, 1));
    // A zigzag for the final positions: x alternates between -0.5 and 0.5 while y climbs from -0.5
    // to 0.4. No three neighbours lie on one line, so each triangle has an area.
    for (size_t k = 0; k < mesh->vertices.size(); ++k)
        mesh->vertices[k].pos = FloatVector3d(k % 2 ? 0.5f : -0.5f, -0.5f + 0.1f * k, 0);
    Array<Object*> list(1, mesh);
    // The count is 1 + 2 + 1: markers 3, 0, 1 give one triangle, 4, 0, 0, 2 a strip of four
    // vertices with two, and the unended 3, 0, 0 is still drawn as one.
    EXPECT_EQ(feedbackgl::feedback([&] { drawArray(&list, true); }).triangles, 4);
    mesh->flags |= OBJECT_FLAG_WATER;
    EXPECT_EQ(feedbackgl::feedback([&] { drawArray(&list, true); }).triangles, 0);
    // Clears the water flag so that the zero below is due to kind alone.
    mesh->flags = 0;
    mesh->kind = 1;
    EXPECT_EQ(feedbackgl::feedback([&] { drawArray(&list, true); }).triangles, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A near-range mesh beyond the far plane is drawn; the camera keeps its clip values.
TEST_F(DrawObjectsGl, NearRangeBeyondTheFarPlane) {
    Camera& camera = *current().camera;
    camera.near = 1;
    camera.far = 10;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Loads a projection made from the clip values just set. Without it, the matrix already there
    // would decide what the far plane cuts.
    camera.projectionMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Object* mesh = addMesh();
    addTriangle(*mesh, 5);
    mesh->pos = FloatVector3d(0, 0, -50);
    mesh->worldBox.minX = mesh->worldBox.minY = -5;
    mesh->worldBox.maxX = mesh->worldBox.maxY = 5;
    mesh->material = addMaterial(FloatVector4d(1, 1, 1, 1));
    Array<Object*> list(1, mesh);
    // The control: at 50 in front of the camera and a far value of 10 the triangle is clipped
    // away. Setting noclip is the only change before the next count, so the triangle that then
    // appears is due to it.
    EXPECT_EQ(feedbackgl::feedback([&] { drawArray(&list, true); }).triangles, 0);
    mesh->noclip = true;
    EXPECT_EQ(feedbackgl::feedback([&] { drawArray(&list, true); }).triangles, 1);
    buildNonstaticList();
    EXPECT_EQ(feedbackgl::feedback([&] { drawNonstaticList(); }).triangles, 1);
    EXPECT_EQ(camera.near, 1);
    EXPECT_EQ(camera.far, 10);
    // The projection stack starts at a depth of 1, so reading 1 here shows that each matrix pushed
    // while drawing was popped again.
    GLint depth = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Bone k's rows reach vertex locals 7 + 4k to 10 + 4k, and the object matrix 0 to 6.
TEST_F(DrawObjectsGl, BoneMatricesReachTheEnvelopeProgram) {
    ASSERT_TRUE(hardware.vertexProgram);
    scripttest::writeFile(scripttest::resources() + "/bones.vp",
                          "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    envelopeVertexShader = shader.addVertexFile(Path("bones.vp"), "");
    ASSERT_GE(envelopeVertexShader, 0);
    NullObject* null = new NullObject;
    null->pos = FloatVector3d(1, 2, 3);
    null->rot = FloatVector3d(0, 90, 0);
    // Unit scales keep the bone matrix to a move and a turn, which is all that the expected matrix
    // below contains.
    null->scale = null->baseScale = FloatVector3d(1, 1, 1);
    current().nulls.push_back(null);
    Object* mesh = addMesh();
    mesh->pos = FloatVector3d(4, 5, 6);
    mesh->baseScale = FloatVector3d(1, 1, 1);
    for (int k = 0; k < 2; ++k) {
        mesh->envelopes.emplace_back();
        // Both envelopes carry the same pointer and differ only in type. If the type were ignored,
        // bone 1 would get the null's matrix instead of the identity.
        mesh->envelopes.back().target = ObjectAddress(k == 0 ? OBJECT_NULL : OBJECT_CURVE, null);
    }
    // Compared with exact equality below, so the move must come before the turn here, just as in
    // the matrix under test.
    Matrix4d4d expected;
    expected.loadIdentity();
    expected.translate(1, 2, 3);
    expected.rotateY(90);
    bindObjectPrograms(mesh);
    // Reads from whichever vertex program is bound at the time, so it gives the right values only
    // after bindObjectPrograms.
    auto local = [](unsigned int index) {
        std::vector<float> v(4);
        glGetProgramLocalParameterfvARB(GL_VERTEX_PROGRAM_ARB, index, v.data());
        return v;
    };
    auto asVector = [](FloatVector4d v) { return std::vector<float>{v.x, v.y, v.z, v.w}; };
    Matrix4d4d identity;
    identity.loadIdentity();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(local(7 + row), asVector(expected.column(row))) << row;
        // Bone 1 starts at local 7 + 4 * 1 = 11 and ends at 14, directly after bone 0's 7 to 10.
        EXPECT_EQ(local(11 + row), asVector(identity.column(row))) << "another kind of target: identity";
    }
    // The object's position sits in the fourth component of its rows: 4 from x in local 0 and 6
    // from z in local 2. The mesh is not turned, so the rest is the identity.
    EXPECT_EQ(local(0), (std::vector<float>{1, 0, 0, 4}));
    EXPECT_EQ(local(2), (std::vector<float>{0, 0, 1, 6}));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}

// The instance is left as constructed, with no target set. The callback must cope with that and
// emit no polygon.
TEST_F(DrawObjectsGl, InstanceWithoutTargetDrawsNothing) {
    Instance instance;
    ObjectAddress address;
    address.type = OBJECT_INSTANCE;
    address.pointer = &instance;
    EXPECT_EQ(feedbackgl::feedback([&] { drawNonstaticCallback(address); }).polygons, 0);
}

}  // namespace
