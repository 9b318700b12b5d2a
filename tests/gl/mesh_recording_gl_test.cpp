// Meshes drawn from their recordings instead of display lists: a recording
// leaves the GL state and the picture its list leaves, is lit by the level's
// lights where they stand, draws small meshes of one state in one batch wherever the
// scene graph puts them, and gives a larger mesh its list in a later round.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <string>
#include <utility>
#include <vector>

#include "DrawMaterials.hpp"
#include "GlRecording.hpp"
#include "SceneGraph.hpp"
#include "conf.hpp"
#include "drawList.hpp"
#include "draw_scene_gl_support.hpp"
#include "hardware.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "meshGl.hpp"
#include "meshRecording.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "script_test_support.hpp"
#include "shader.hpp"

namespace {

using drawscenegl::addTriangle;
using drawscenegl::floats;

bool recorded(const Object* mesh) { return mesh->gl && mesh->gl->recording.recorded(); }
GLuint listOf(const Object* mesh) { return mesh->gl ? mesh->gl->list : 0; }

class MeshRecordingGl : public drawscenegl::SceneGl {
public:
    // For the cases' set-up functions.
    using drawscenegl::SceneGl::addLightmap;
    using drawscenegl::SceneGl::addTexture;
    using drawscenegl::SceneGl::current;

protected:
    void TearDown() override {
        for (GLuint list : lists) glDeleteLists(list, 1);
        glDisable(GL_FOG);
        drawscenegl::SceneGl::TearDown();
    }

    // Every GL value a mesh's drawing may set, and the pixel at the window's centre.
    std::vector<float> state() {
        std::vector<float> all;
        auto add = [&](const std::vector<float>& v) { all.insert(all.end(), v.begin(), v.end()); };
        auto enabled = [&](GLenum cap) { all.push_back(glIsEnabled(cap) ? 1.0f : 0.0f); };
        auto integer = [&](GLenum name) {
            GLint value = 0;
            glGetIntegerv(name, &value);
            all.push_back(static_cast<float>(value));
        };
        integer(GL_ACTIVE_TEXTURE_ARB);
        integer(GL_MATRIX_MODE);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
        for (GLenum cap : {GL_LIGHTING, GL_FOG, GL_ALPHA_TEST, GL_FRAGMENT_PROGRAM_ARB, GL_VERTEX_PROGRAM_ARB})
            enabled(cap);
        for (int light = 0; light < 8; ++light) {
            enabled(GL_LIGHT0 + light);
            std::vector<float> v(4);
            for (GLenum name : {GL_DIFFUSE, GL_POSITION}) {
                glGetLightfv(GL_LIGHT0 + light, name, v.data());
                add(v);
            }
        }
        for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_SHININESS}) {
            std::vector<float> v(4);
            glGetMaterialfv(GL_FRONT, name, v.data());
            add(v);
        }
        add(floats(GL_CURRENT_COLOR));
        add(floats(GL_CURRENT_NORMAL, 3));
        integer(GL_STENCIL_PASS_DEPTH_PASS);
        integer(GL_ALPHA_TEST_FUNC);
        add(floats(GL_ALPHA_TEST_REF, 1));
        for (GLenum target : {GL_FRAGMENT_PROGRAM_ARB, GL_VERTEX_PROGRAM_ARB}) {
            GLint bound = 0;
            glGetProgramivARB(target, GL_PROGRAM_BINDING_ARB, &bound);
            all.push_back(static_cast<float>(bound));
        }
        for (int unit = 0; unit < 8; ++unit) {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            for (GLenum cap : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                               GL_TEXTURE_GEN_Q})
                enabled(cap);
            integer(GL_TEXTURE_BINDING_2D);
            add(floats(GL_CURRENT_TEXTURE_COORDS));
        }
        glActiveTextureARB(static_cast<GLenum>(active));
        overlaygl::Rgb p = centre();
        add({static_cast<float>(p.r), static_cast<float>(p.g), static_cast<float>(p.b)});
        return all;
    }

    // The same state before each drawing, none of it what a mesh sets.
    void startFrom() {
        glClear(GL_COLOR_BUFFER_BIT);
        shader.reset();
        glEnable(GL_LIGHTING);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_ALWAYS, 0);
        for (int unit = 7; unit >= 0; --unit) {
            glActiveTextureARB(GL_TEXTURE0_ARB + unit);
            glEnable(GL_TEXTURE_GEN_S);
            glMultiTexCoord4fARB(GL_TEXTURE0_ARB + unit, 0.5f, 0.5f, 0.5f, 1);
        }
        glColor4f(0.3f, 0.3f, 0.3f, 1);
        glNormal3f(1, 0, 0);
    }

    // Two small triangles of the material, the first left of the window's centre, the second right of it.
    std::pair<Object*, Object*> besideEachOther(int material) {
        Object* left = addMesh();
        Object* right = addMesh();
        for (Object* mesh : {left, right}) {
            addTriangle(*mesh, 0.2f);
            mesh->material = material;
        }
        for (Vertex& v : left->vertices) v.pos.x -= 0.5f;
        for (Vertex& v : right->vertices) v.pos.x += 0.5f;
        return {left, right};
    }

    Object* triangleMesh(FloatVector4d colour) {
        Object* mesh = addMesh();
        addTriangle(*mesh);
        mesh->material = addMaterial(colour);
        for (Vertex& v : mesh->vertices) v.uv = v.layerUv[0] = FloatVector2d(0.25f, 0.75f);
        return mesh;
    }

    std::vector<GLuint> lists;
};

// For each kind of mesh, the state and the picture after calling its list and
// after playing its recording, from the same state.
TEST_F(MeshRecordingGl, RecordingLeavesWhatItsListLeaves) {
    ASSERT_TRUE(hardware.fragmentProgram && hardware.vertexProgram);
    scripttest::writeFile(scripttest::resources() + "/recorded.vp",
                          "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    mixer_1_f = shader.addFragment("!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n");
    mixer_1_v = shader.addVertexFile(Path("recorded.vp"), "");
    maxLights = 8;
    for (int i = 0; i < 2; ++i) {
        Light* light = new Light;
        light->color = FloatVector3d(0.5f, 0.25f * i, 1);
        light->pos = FloatVector3d(1, 2 + i, 3);
        current().lights.push_back(light);
    }
    current().fog.on = true;

    struct Case {
        const char* name;
        void (*set)(MeshRecordingGl&, Object&);
    } cases[] = {
        {"plain colour", [](MeshRecordingGl&, Object&) {}},
        {"diffuse texture",
         [](MeshRecordingGl& t, Object& mesh) {
             t.current().materials[mesh.material]->textureSlots[SLOT_DIFFUSE] = t.addTexture({0, 255, 0, 255});
         }},
        {"lightmap", [](MeshRecordingGl& t, Object& mesh) { mesh.lightmap = t.addLightmap(); }},
        {"no fog", [](MeshRecordingGl&, Object& mesh) { mesh.noFog = true; }},
        {"specular",
         [](MeshRecordingGl& t, Object& mesh) {
             Material& material = *t.current().materials[mesh.material];
             material.shader = 8;
             material.shiny = 20;
             material.textureSlots[SLOT_SPECULAR] = t.addTexture();
         }},
        {"mixer",
         [](MeshRecordingGl& t, Object& mesh) {
             Material& material = *t.current().materials[mesh.material];
             material.shader = 1;
             for (int slot : {SLOT_DIFFUSE, SLOT_LAYER1, SLOT_MASK1}) material.textureSlots[slot] = t.addTexture();
         }},
        {"envelope", [](MeshRecordingGl&, Object& mesh) { mesh.envelopes.emplace_back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* mesh = triangleMesh(FloatVector4d(0.75f, 0.25f, 0.5f, 1));
        c.set(*this, *mesh);
        lists.push_back(0);
        shadReset = envReset = true;
        compileMeshList(lists.back(), mesh);
        shadReset = envReset = true;
        recordMesh(mesh);
        ASSERT_TRUE(recorded(mesh));

        startFrom();
        glCallList(lists.back());
        std::vector<float> fromList = state();
        startFrom();
        drawRecorded(mesh, false);
        EXPECT_EQ(state(), fromList);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The scene pass places the level's lights where they stand, not the
// recording: a light moved after a mesh was recorded lights it from its new
// place at the next drawing, and recording the mesh again changes nothing.
TEST_F(MeshRecordingGl, AMovedLightLightsTheRecordingFromWhereItStands) {
    maxLights = 8;
    Light* light = new Light;
    light->color = FloatVector3d(1, 1, 1);
    light->pos = FloatVector3d(0, 0, 10);
    current().lights.push_back(light);
    Object* mesh = triangleMesh(FloatVector4d(1, 1, 1, 1));
    mesh->lightmap = addLightmap();
    // The view the lights are placed by, as the scene pass keeps it; each drawing is a pass of its own.
    keepLightView();
    auto drawn = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        // GL's own ambient light, not the white other drawings leave: the unlit side is darker.
        const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        drawNonstaticList();
        return centre().r;
    };
    buildNonstaticList();
    const int lit = drawn();
    light->pos = FloatVector3d(0, 0, -10);  // behind the triangle
    const int behind = drawn();
    EXPECT_LT(behind, lit) << "the light behind, the recording kept";
    mesh->renderListBuilt = false;
    buildNonstaticList();
    EXPECT_EQ(drawn(), behind) << "recorded again, with the light behind";
    light->pos = FloatVector3d(0, 0, 10);
    EXPECT_EQ(drawn(), lit) << "the light back in front";
}

// Two small meshes of one state, one at the root and one under a moved null,
// are drawn where each belongs, whether or not the batch holds them, and the
// attributes of the last vertex drawn stay current.
TEST_F(MeshRecordingGl, BatchDrawsEachMeshUnderItsOwnMatrix) {
    settings().sceneGraph = true;
    const int material = addMaterial(FloatVector4d(1, 0, 0, 1));
    Object* left = addMesh();
    Object* right = addMesh();
    for (Object* mesh : {left, right}) {
        addTriangle(*mesh, 0.2f);
        mesh->material = material;
        mesh->vertices[2].normal = FloatVector3d(0, 1, 0);
    }
    for (Vertex& v : left->vertices) v.pos.x -= 0.5f;
    NullObject* null = new NullObject;
    null->pos = FloatVector3d(0.5f, 0, 0);
    current().nulls.push_back(null);
    SceneGraph& graph = current().sceneGraph;
    auto hang = [&](SceneGraphNode* parent, int type, void* pointer) {
        SceneGraphNode* node = new SceneGraphNode;
        node->address = ObjectAddress(type, pointer);
        node->parent = parent;
        parent->children.push_back(node);
        return node;
    };
    left->node = hang(&graph.root, OBJECT_MESH, left);
    null->node = hang(&graph.root, OBJECT_NULL, null);
    right->node = hang(null->node, OBJECT_MESH, right);

    buildNonstaticList();
    auto red = [](int x) { return overlaygl::pixel(x, overlaygl::windowHeight / 2).r > 200; };
    const int leftX = overlaygl::windowWidth / 4, rightX = 3 * overlaygl::windowWidth / 4;
    for (bool batch : {true, false}) {
        SCOPED_TRACE(batch ? "in a batch" : "one by one");
        glClear(GL_COLOR_BUFFER_BIT);
        if (batch) {
            drawNonstaticList();
        } else {
            graph.draw([](ObjectAddress a) { drawRecorded(static_cast<Object*>(a.pointer), false); }, false);
        }
        EXPECT_TRUE(red(leftX) && red(rightX));
        EXPECT_FALSE(red(overlaygl::windowWidth / 2));
        EXPECT_EQ(floats(GL_CURRENT_NORMAL, 3), (std::vector<float>{0, 1, 0}));
        EXPECT_EQ(floats(GL_MODELVIEW_MATRIX, 16)[12], 0) << "the matrix is the root's again";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two small meshes of one state drawn one after the other around a change of
// GL state made through the renderer's setters: in a batch as alone, the first
// shows the state it was drawn in and the second its own recording's.
TEST_F(MeshRecordingGl, AStateChangeBetweenBatchedMeshesHoldsOnlyForWhatFollowsIt) {
    const int material = addMaterial(FloatVector4d(1, 1, 1, 1));
    current().materials[material]->textureSlots[SLOT_DIFFUSE] = addTexture({0, 255, 0, 255});
    const GLuint red = textureOf(addTexture({255, 0, 0, 255}));
    const auto [left, right] = besideEachOther(material);
    recordMesh(left);
    recordMesh(right);

    struct Change {
        const char* name;
        void (*make)(GLuint red);
    };
    const Change changes[] = {
        {"a texture bound",
         [](GLuint red) {
             activeUnit(0);
             glRec::BindTexture(GL_TEXTURE_2D, red);
         }},
        {"texturing off", [](GLuint) { unitOff(0, false, true); }},
    };
    // The window's middle row.
    auto row = [] {
        std::vector<unsigned char> pixels(static_cast<size_t>(overlaygl::windowWidth) * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, overlaygl::windowHeight / 2, overlaygl::windowWidth, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixels.data());
        return pixels;
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        std::vector<unsigned char> drawn[2];
        for (bool batched : {false, true}) {
            glClear(GL_COLOR_BUFFER_BIT);
            if (batched) beginRecordedBatch();
            drawRecorded(left, batched);
            change.make(red);
            drawRecorded(right, batched);
            if (batched) endRecordedBatch();
            drawn[batched] = row();
        }
        EXPECT_TRUE(drawn[true] == drawn[false]) << "the batch draws another picture";
        for (int x : {overlaygl::windowWidth / 4, 3 * overlaygl::windowWidth / 4})
            EXPECT_TRUE(overlaygl::colour::green(overlaygl::pixel(x, overlaygl::windowHeight / 2))) << x;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A pass's batched vertices stay in place for the next pass: whatever changed
// between the passes (a mesh recorded anew, a mesh left out, or back again),
// each pass shows what its meshes hold now.
TEST_F(MeshRecordingGl, EachPassBatchesWhatItsMeshesHoldNow) {
    const int material = addMaterial(FloatVector4d(1, 0, 0, 1));
    Object* first = besideEachOther(material).first;
    buildNonstaticList();

    struct Step {
        const char* name;
        void (*change)(Object* first);
        bool left, middle, right;
    };
    const Step steps[] = {
        {"both", [](Object*) {}, true, false, true},
        {"the same again", [](Object*) {}, true, false, true},
        {"the first recorded anew in the middle",
         [](Object* first) {
             for (Vertex& v : first->vertices) v.pos.x += 0.5f;
             first->dirty = true;
             buildNonstaticList();
             first->dirty = false;
         },
         false, true, true},
        {"the first left out", [](Object* first) { first->visible = false; }, false, false, true},
        {"the first back", [](Object* first) { first->visible = true; }, false, true, true},
    };
    auto red = [](int x) { return overlaygl::pixel(x, overlaygl::windowHeight / 2).r > 200; };
    const int width = overlaygl::windowWidth;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(first);
        glClear(GL_COLOR_BUFFER_BIT);
        drawNonstaticList();
        EXPECT_EQ(red(width / 4), step.left);
        EXPECT_EQ(red(width / 2), step.middle);
        EXPECT_EQ(red(3 * width / 4), step.right);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A mesh too large to keep its recording draws from it at once and gets its
// list in the next round.
TEST_F(MeshRecordingGl, LargeMeshGetsItsListInALaterRound) {
    Object* mesh = addMesh();
    mesh->material = addMaterial(FloatVector4d(0, 0, 1, 1));
    for (int k = 0; k < 100; ++k) addTriangle(*mesh);
    const unsigned long compiled = meshListCompiles;
    buildNonstaticList();
    EXPECT_TRUE(recorded(mesh) && listOf(mesh) == 0);
    glClear(GL_COLOR_BUFFER_BIT);
    drawNonstaticList();
    EXPECT_EQ(centre().b, 255);
    mesh->dirty = false;  // as the frame's update leaves a mesh that did not change
    buildNonstaticList();
    EXPECT_EQ(meshListCompiles - compiled, 1u);
    EXPECT_TRUE(!recorded(mesh) && glIsList(listOf(mesh)));
    glClear(GL_COLOR_BUFFER_BIT);
    drawNonstaticList();
    EXPECT_EQ(centre().b, 255);
}

// A large mesh recorded anew every round (its material changes every frame)
// never waits for its list long enough to get one, and does not keep another
// large mesh from getting its own; once it stays as it is, it gets its list too.
TEST_F(MeshRecordingGl, AMeshRecordedEveryRoundLeavesOthersTheirLists) {
    const int material = addMaterial(FloatVector4d(0, 0, 1, 1));
    Object* still = addMesh();
    Object* changing = addMesh();
    for (Object* mesh : {still, changing}) {
        mesh->material = material;
        for (int k = 0; k < 100; ++k) addTriangle(*mesh);
    }
    buildNonstaticList();
    const unsigned long compiled = meshListCompiles;
    still->dirty = false;
    buildNonstaticList();
    EXPECT_EQ(meshListCompiles - compiled, 1u);
    EXPECT_TRUE(!recorded(still) && glIsList(listOf(still)));
    EXPECT_TRUE(recorded(changing) && listOf(changing) == 0);
    buildNonstaticList();
    EXPECT_EQ(meshListCompiles - compiled, 1u) << "recorded anew in each round, it is not compiled";
    changing->dirty = false;
    buildNonstaticList();
    EXPECT_EQ(meshListCompiles - compiled, 2u);
    EXPECT_TRUE(!recorded(changing) && glIsList(listOf(changing)));
}

}  // namespace
