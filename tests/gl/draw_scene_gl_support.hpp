#pragma once
// A window and a current level for the drawing tests (drawing_scene_gl_support),
// plain matrices, and helpers that add meshes, materials, textures and
// lightmaps to the level.

#include <gtest/gtest.h>
#include "gl.hpp"

#include <memory>
#include <vector>

#include "DrawMaterials.hpp"
#include "conf.hpp"
#include "drawing_scene_gl_support.hpp"
#include "feedback_gl_support.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"
#include "shader.hpp"

namespace drawscenegl {

// A triangle over the window's centre, in one run, at the origin.
inline void addTriangle(Object& mesh, float size = 0.8f) {
    const float xy[3][2] = {{-size, -size}, {size, -size}, {0, size}};
    const int markers[3] = {3, 0, 1};
    for (int k = 0; k < 3; ++k) {
        Vertex v;
        v.pos = FloatVector3d(xy[k][0], xy[k][1], 0);
        v.normal = FloatVector3d(0, 0, 1);
        v.marker = markers[k];
        mesh.addVertex(v);
    }
    mesh.setVertexCount(static_cast<int>(mesh.vertices.size()));
}

inline std::vector<float> floats(GLenum what, int count = 4) {
    std::vector<float> v(16);
    glGetFloatv(what, v.data());
    v.resize(count);
    return v;
}

// A window and the drawing tests' scene (settings, hardware flags as the
// driver has them, a current level) whose meshes, materials, textures and
// lights the tests add, drawn under identity matrices.
class SceneGl : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
        scene.reset(new overlaygl::DrawingScene);
        glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
        shadReset = true;
        feedbackgl::identityMatrices();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glGetError();
    }
    void TearDown() override {
        if (!scene) return;
        shader.reset();
        for (int unit = 7; unit >= 0; --unit) unitOff(unit, true, true);
        glDisable(GL_LIGHTING);
        for (GLuint name : textureNames) glDeleteTextures(1, &name);
        scene.reset();
    }

    Level& current() { return scene->level(); }
    Conf& settings() { return scene->settings; }

    Object* addMesh(bool nonstatic = true) {
        Object* mesh = new Object;
        current().objects.push_back(mesh);
        if (nonstatic) current().nonstaticObjects.push_back(mesh);
        return mesh;
    }
    int addMaterial(FloatVector4d diffuse) {
        Material* material = new Material;
        material->diffuse = diffuse;
        current().materials.push_back(material);
        return static_cast<int>(current().materials.size()) - 1;
    }
    // A texture of the level, one row of RGBA texels (1 x 1 white unless
    // given), sampled without mipmaps; its slot index.
    int addTexture(const std::vector<unsigned char>& rgba = {255, 255, 255, 255}) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(rgba.size() / 4), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        textureNames.push_back(name);
        TextureImage image;
        image.glName(name);
        current().textures.push_back(image);
        return static_cast<int>(current().textures.size()) - 1;
    }
    GLuint textureOf(int index) { return current().textures[index].glName(); }
    int addLightmap() {
        addTexture();
        current().lightmaps.push_back(current().textures.back());
        current().textures.pop_back();
        return static_cast<int>(current().lightmaps.size()) - 1;
    }

    static overlaygl::Rgb centre() { return overlaygl::pixel(overlaygl::windowWidth / 2, overlaygl::windowHeight / 2); }

    std::unique_ptr<overlaygl::DrawingScene> scene;
    std::vector<GLuint> textureNames;
};

}  // namespace drawscenegl
