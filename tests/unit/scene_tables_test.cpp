// The obj entries of the scene, effect and panel kinds: their fields in the
// order they are registered, unnamed elements, and the camera, which has none.
#include <gtest/gtest.h>

#include <string>

#include "BoxObject.hpp"
#include "SphereObject.hpp"
#include "camera.hpp"
#include "circle.hpp"
#include "curve.hpp"
#include "disk.hpp"
#include "ikchain.hpp"
#include "instance.hpp"
#include "level_test_support.hpp"
#include "light.hpp"
#include "line2d.hpp"
#include "null.hpp"
#include "particle2d.hpp"
#include "point.hpp"
#include "script_test_support.hpp"
#include "table_layout_support.hpp"
#include "thumbnails.hpp"
#include "videopanel.hpp"

using scripttest::eval;
using tablelayout::published;

// Each case compares one string: the element's fields in order, with braces around the fields of a
// nested table, so pos{x y z} stands for pos.x, pos.y and pos.z. As the whole text must match, a
// field that is added, renamed or moved fails its case, and the wanted string has to change along
// with the registration.
TEST(SceneTables, FieldsInRegistrationOrder) {
    // Shared by the null and the two IK kinds. Unlike the other layouts here it has no name field.
    const std::string pose = "visible pos{x y z} rot{x y z} scale{x y z}";
    const std::string round = "name visible pos{x y z} detail{u v} extent{theta phi} rot{x y z} scale{x y z}";
    const std::string line = "name thickness visible pos{x y z} scale{x y z} color{r g b a}";
    // The line layout with percent and keepAspectRatio between visible and pos. The circle has the
    // same fields but only two scale factors, so its string is written out below.
    const std::string overlay = "name thickness visible percent keepAspectRatio pos{x y z} scale{x y z} color{r g b a}";
    const struct {
        const char* kind;
        std::string got, wanted;
    } cases[] = {
        {"null", published<NullObject>(), pose},
        {"IK root", published<IkRoot>(), pose},
        {"IK joint", published<IkJoint>(), pose},
        {"disk", published<Disk>(), round},
        {"sphere", published<Sphere>(), round},
        {"curve", published<Curve>(), "name visible getPos pos{x y z} rot{x y z} scale{x y z}"},
        {"instance", published<Instance>(), "name link"},
        {"3D line", published<Line3d>(), line},
        {"2D line", published<Line2d>(), overlay},
        {"box", published<Box>(), "name visible pos{x y z} scale{x y z} color{r g b a}"},
        {"circle", published<Circle>(),
         "name thickness visible percent keepAspectRatio pos{x y z} scale{x y} color{r g b a}"},
        {"point", published<Point3d>(), "name pos{x y z} scale visible color{r g b a}"},
        {"light", published<Light>(),
         "name shadow shadowQuality umbra intensity cone spread falloff{start stop} pos{x y z} rot{x y z} "
         "color{r g b}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.wanted) << c.kind;
}

// Functions such as load and clear stand in the same list as the values, so their place in the
// order counts too. Thumbnails and video panels have a single rotation, z, where the scene kinds
// that can be turned have three.
TEST(SceneTables, PanelAndEffectKindsInRegistrationOrder) {
    EXPECT_EQ(published<Particle2d>(),
              "life lifeRandom load number type name ratio on color{r g b a} colorRandom{r g b a} area{x y} pos{x y} "
              "velocity{x y} velocityRandom{x y} scale{x y} scaleBias{x y} scaleRandom{x y} "
              "velocityJitterFreq{x y} velocityJitterAmp{x y}");
    EXPECT_EQ(published<Thumbnails>(),
              "storeVisibleSet restoreVisibleSet clear currentlyVisible getVisibleSet isThumbVisible add "
              "thumbnailSize name visible picsPerRow mouseover mouseoverThumbnail thumbPos thumbScale rotate "
              "scale{x y} pos{x y z} rot{z}");
    EXPECT_EQ(published<VideoPanel>(),
              "load shader shaderParameter autoplay fps frame name percent visible color{r g b a} scale{x y} "
              "pos{x y z} rot{z}");

    // The counts are ints.
    leveltest::ObjTableLevel l;
    // The layout strings carry names but no types, so the types are read from elements uploaded to
    // a level. Each element's name is the key it is then found under: "s" for the particles, "g"
    // for the thumbnails.
    Particle2d system;
    Thumbnails grid;
    system.name = "s";
    grid.name = "g";
    l.scene.luaUpload(&system);
    l.scene.luaUpload(&grid);
    EXPECT_EQ(l.scene.luaObj->child(String("s"))->child(String("number"))->type, LuaType::INT_VAR);
    EXPECT_EQ(l.scene.luaObj->child(String("g"))->child(String("picsPerRow"))->type, LuaType::INT_VAR);
}

// The two layouts match those the first test expects for a box and a curve, so leaving out the
// name changes none of the fields.
TEST(SceneTables, AnUnnamedElementIsObjEmptyAndACameraHasNoEntry) {
    EXPECT_EQ(published<Box>(""), "name visible pos{x y z} scale{x y z} color{r g b a}");
    EXPECT_EQ(published<Curve>(""), "name visible getPos pos{x y z} rot{x y z} scale{x y z}");

    leveltest::ObjTableLevel l;
    // The camera gets a name so that the absent entry is due to its kind and not to a missing key.
    // The upload returns 0, and a script that reads obj.view finds nil.
    Camera camera;
    camera.name = "view";
    EXPECT_EQ(l.scene.luaUpload(&camera), 0);
    EXPECT_EQ(eval("obj.view"), "nil");
}
