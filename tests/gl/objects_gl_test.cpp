// The meshes' debug drawings, counted through OpenGL's feedback mode: how the
// primitive markers group the vertices, the edges, points, normals and box.

#include <gtest/gtest.h>
#include "gl.hpp"

#include "conf.hpp"
#include "feedback_gl_support.hpp"
#include "objects.hpp"
#include "overlay_gl_support.hpp"

using feedbackgl::feedback;
using feedbackgl::Primitives;

namespace {

// A strip of four corners, then a list of two that makes no triangle.
void fill(Object& mesh) {
    const float xy[6][2] = {{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}, {-0.5f, 0}, {-0.5f, -0.5f}};
    const int markers[6] = {4, 0, 0, 1, 3, 1};
    for (int k = 0; k < 6; ++k) {
        Vertex v;
        v.pos = FloatVector3d(xy[k][0], xy[k][1], 0);
        v.normal = FloatVector3d(0, 0, 0.1f);
        v.tangent = FloatVector3d(0.1f, 0, 0);
        v.binormal = FloatVector3d(0, 0.1f, 0);
        v.marker = markers[k];
        mesh.addVertex(v);
    }
    mesh.setVertexCount(6);
}

}  // namespace

TEST(ObjectsGl, DebugDrawings) {
    if (!overlaygl::openWindow()) GTEST_SKIP() << "no display";
    Conf settings;
    conf = &settings;
    feedbackgl::identityMatrices();
    Object mesh;
    mesh.name = "mesh";
    fill(mesh);

    // Mode 0 follows the markers: the strip's two triangles. Mode 1 starts a
    // list at every third corner and closes it after the third.
    EXPECT_EQ(feedback([&] { mesh.draw(0); }).polygons, 2);
    EXPECT_EQ(feedback([&] { mesh.drawPolygon(); }).polygons, 1);
    EXPECT_EQ(feedback([&] { mesh.drawEdge(); }).lines, 6);
    EXPECT_EQ(feedback([&] { mesh.drawVertex(); }).points, 6);
    EXPECT_EQ(feedback([&] { mesh.drawNormals(); }).lines, 18);
    mesh.worldBox.minX = mesh.worldBox.minY = mesh.worldBox.minZ = -0.5f;
    mesh.worldBox.maxX = mesh.worldBox.maxY = mesh.worldBox.maxZ = 0.5f;
    Primitives box = feedback([&] { mesh.drawBB(); });
    EXPECT_EQ(box.lines, 12);
    EXPECT_EQ(box.points, 1);

    settings.normalsSolo = "mesh";
    EXPECT_EQ(feedback([&] { mesh.drawNormals(); }).lines, 18);
    settings.normalsSolo = "another";
    EXPECT_EQ(feedback([&] { mesh.drawNormals(); }).lines, 0);

    mesh.visible = false;
    for (const Primitives& p :
         {feedback([&] { mesh.draw(0); }), feedback([&] { mesh.drawEdge(); }), feedback([&] { mesh.drawVertex(); })})
        EXPECT_EQ(p.polygons + p.lines + p.points, 0);
    conf = nullptr;
}
