// The level container: its defaults, the name test of the loader, and the
// Lua tables a destroyed level takes with it.

#include <gtest/gtest.h>

#include "camera.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script_test_support.hpp"

TEST(Level, Defaults) {
    Level l;
    EXPECT_EQ(l.fog.color, FloatVector3d(1, 1, 1));
    EXPECT_EQ(l.fog.near, 100);
    EXPECT_EQ(l.fog.far, 500);
    EXPECT_TRUE(l.fog.on);
    EXPECT_EQ(l.ambient, FloatVector3d(1, 1, 1));
    EXPECT_EQ(l.viewportPos, FloatVector2d(0, 0));
    EXPECT_EQ(l.viewportScale, FloatVector2d(1, 1));
    EXPECT_TRUE(l.visible);
    // An assertion that ends the test, since the next line dereferences the camera.
    ASSERT_NE(l.camera, nullptr);
    EXPECT_EQ(l.camera->fov, 90);
    EXPECT_EQ(l.materialCount, 0);
    EXPECT_TRUE(l.materials.empty());
    // Both counts are unsigned, so one zero sum covers the two.
    EXPECT_EQ(l.textureCount + l.lightmapCount, 0u);
    EXPECT_EQ(l.staticList, 0u);
    EXPECT_EQ(l.water, nullptr);
    EXPECT_TRUE(l.sceneGraph.root.children.empty());
    // loadProgress is a global rather than a part of l, so this holds only while nothing run
    // earlier in the same process has changed skip.
    EXPECT_EQ(loadProgress.skip, 4);
}

// A key is enough for a name to count as taken: "panel" maps to nullptr and is still found. Names
// in the camera, material, curve, sphere, hair and video panel maps are filled in too, yet stay
// free for the loader.
TEST(Level, ObjectExistsConsultsTheLoadersMaps) {
    Level l;
    Object mesh;
    NullObject null;
    Light light;
    Camera camera;
    Material material;
    l.objectMap["mesh"] = &mesh;
    l.nullMap["null"] = &null;
    l.lightMap["light"] = &light;
    l.panelMap["panel"] = nullptr;
    l.textPanelMap["text"] = nullptr;
    l.instanceMap["instance"] = nullptr;
    l.ikRootMap["root"] = nullptr;
    l.ikJointMap["joint"] = nullptr;
    l.ikEffectorMap["effector"] = nullptr;
    l.cameraMap["camera"] = &camera;
    l.materialMap["material"] = &material;
    l.curveMap["curve"] = nullptr;
    l.sphereMap["sphere"] = nullptr;
    l.hairMap["hair"] = nullptr;
    l.videoPanelMap["video"] = nullptr;
    for (const char* name : {"mesh", "null", "light", "panel", "text", "instance", "root", "joint", "effector"})
        EXPECT_TRUE(l.objectExists(name)) << name;
    for (const char* name : {"camera", "material", "curve", "sphere", "hair", "video", "nothing"})
        EXPECT_FALSE(l.objectExists(name)) << name;
    // Locals are destroyed in reverse order, so mesh, null and light go before l. Emptying these
    // maps keeps their dangling addresses from the level's destructor.
    l.objectMap.clear();
    l.nullMap.clear();
    l.lightMap.clear();
}

TEST(Level, DestroyingALevelDropsItsSetAsideTables) {
    using scripttest::eval;
    Script* host = scripttest::host();
    Level* intro = new Level;
    intro->name = "intro";
    intro->luaObj = host->add(String("objintro"));
    intro->luaMat = host->add(String("matintro"));
    intro->luaCamera = host->add(String("cameraintro"));
    // Binds the address of the camera's own field, so Lua reads the live value, here the default
    // 90. Such a binding must not outlive the camera.
    host->add(String("fov"), &intro->camera->fov, intro->luaCamera);
    ASSERT_EQ(eval("cameraintro.fov"), "90");
    delete intro;
    EXPECT_EQ(eval("objintro"), "nil");
    EXPECT_EQ(eval("matintro"), "nil");
    // The camera table stays, without its bindings: its camera is gone.
    EXPECT_EQ(eval("type(cameraintro)"), "table");
    EXPECT_EQ(eval("cameraintro.fov"), "nil");
}

TEST(Level, ErasingAnImageRenumbersWhatNamedIt) {
    Level l;
    for (const char* name : {"a", "b", "c"}) {
        TextureImage image;
        image.name = name;
        l.textures.pushBack(image);
        l.lightmaps.pushBack(image);
    }
    // The counts are fields apart from the arrays, and filling the arrays directly leaves them to
    // be set by hand.
    l.textureCount = l.lightmapCount = 3;
    l.materials.pushBack(Material());
    Material& m = *l.materials[0];
    m.textureSlots[SLOT_DIFFUSE] = 0;
    m.textureSlots[SLOT_BUMP] = 1;
    m.textureSlots[SLOT_MASK3] = 2;
    Object* meshes[3] = {new Object, new Object, new Object};
    for (int i = 0; i < 3; ++i) {
        meshes[i]->lightmap = i;
        l.objects.pushBack(meshes[i]);
    }

    // Of a, b, c the middle one goes: slot value 0 lies below it and stays, 1 named it and becomes
    // -1, 2 moves down to 1 along with "c". A slot that was already -1 must not be lowered
    // further.
    l.eraseTexture(1);
    EXPECT_EQ(l.textureCount, 2u);
    EXPECT_EQ(l.textures[1].name, "c");
    EXPECT_EQ(m.textureSlots[SLOT_DIFFUSE], 0);
    EXPECT_EQ(m.textureSlots[SLOT_BUMP], -1);
    EXPECT_EQ(m.textureSlots[SLOT_MASK3], 1);
    EXPECT_EQ(m.textureSlots[SLOT_SPECULAR], -1);

    // Erasing the first image shifts all later ones: the meshes' 0, 1, 2 become -1, 0, 1.
    l.eraseLightmap(0);
    EXPECT_EQ(l.lightmapCount, 2u);
    EXPECT_EQ(meshes[0]->lightmap, -1);
    EXPECT_EQ(meshes[1]->lightmap, 0);
    EXPECT_EQ(meshes[2]->lightmap, 1);
}

// Each level that becomes current binds the shared levelManager's functions
// again: they replace the ones bound before instead of piling up.
TEST(Level, LevelManagerFunctionsAreBoundOnce) {
    Script* host = scripttest::host();
    // Kept for the run, as the tables bound to it are.
    static Level* scene = new Level;
    Level* saved = level;
    level = scene;
    // Runs once with false and twice with true; functions that piled up would leave more than the
    // six children expected below.
    for (int i = 0; i < 3; ++i) scene->scriptInit(i > 0);
    level = saved;
    // Adding a name that is already bound gives back the existing table, which lets its children
    // be counted.
    EXPECT_EQ(host->add(String("levelManager"))->children.size(), 6u);
    EXPECT_EQ(scripttest::eval("type(levelManager.show)"), "function");
}
