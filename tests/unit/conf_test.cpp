/*
 * Pins down the settings record: the value each checked field has after construction, how a change
 * of texture level is noticed and acknowledged, and what load and save leave alone. Every test
 * builds its own Conf and none installs it as the engine's current settings, so the tests share no
 * state and can run in any order. A default changed in the record has to be changed here as well.
 */
#include "conf.hpp"

#include <gtest/gtest.h>

TEST(Conf, DefaultsOfANewRecord) {
    Conf c;
    EXPECT_EQ(c.appliedTextureLevel, 0);
    EXPECT_FALSE(c.screenshotPath.set());
    // Current and requested values start as equal pairs: 1024 by 768, 32 bits, windowed.
    EXPECT_EQ(c.currentWidth, 1024);
    EXPECT_EQ(c.currentHeight, 768);
    EXPECT_EQ(c.requestedWidth, 1024);
    EXPECT_EQ(c.requestedHeight, 768);
    EXPECT_EQ(c.currentBitDepth, 32);
    EXPECT_EQ(c.requestedBitDepth, 32);
    EXPECT_EQ(c.sunPos.x, 0.0f);
    EXPECT_EQ(c.sunPos.y, 0.0f);
    EXPECT_EQ(c.sunPos.z, 0.0f);
    EXPECT_EQ(c.sunColor.r, 1.0f);
    EXPECT_EQ(c.sunColor.g, 1.0f);
    EXPECT_EQ(c.sunColor.b, 1.0f);
    EXPECT_EQ(c.sunColor.a, 1.0f);
    EXPECT_TRUE(c.logDroppedFrames);
    EXPECT_TRUE(c.currentWindowed);
    EXPECT_TRUE(c.requestedWindowed);
    EXPECT_FALSE(c.wireframe);
    EXPECT_TRUE(c.widescreenOn);
    // 16/9 has no exact binary form, so this is compared with a tolerance of a few units in the
    // last place. The other float defaults, such as 0.5 or 80, are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(c.widescreenRatio, 1.7777778f);
    EXPECT_TRUE(c.glowOn);
    EXPECT_EQ(c.glowExposure, 5.0f);
    EXPECT_EQ(c.glowSize, 1.0f);
    EXPECT_EQ(c.glowSamples, 1.0f);
    EXPECT_EQ(c.glowAlpha, 1.0f);
    EXPECT_FALSE(c.glowPanels);
    EXPECT_FALSE(c.blurOn);
    EXPECT_EQ(c.blurSize, 1.0f);
    EXPECT_EQ(c.blurAlpha, 1.0f);
    EXPECT_FALSE(c.framebufferEffectOn);
    EXPECT_EQ(c.framebufferEffectProgram, "");
    EXPECT_EQ(c.framebufferEffectLayer0, "framebuffer");
    // Layer 0 alone starts with a name. The list holds addresses, so the loop reads the record's
    // own strings and not copies.
    for (const String* layer : {&c.framebufferEffectLayer1, &c.framebufferEffectLayer2, &c.framebufferEffectLayer3,
                                &c.framebufferEffectLayer4, &c.framebufferEffectLayer5, &c.framebufferEffectLayer6})
        EXPECT_EQ(*layer, "");
    for (const FloatVector4d* p :
         {&c.framebufferEffectParameter0, &c.framebufferEffectParameter1, &c.framebufferEffectParameter2,
          &c.framebufferEffectParameter3, &c.framebufferEffectParameter4, &c.framebufferEffectParameter5}) {
        EXPECT_EQ(p->x, 0.0f);
        EXPECT_EQ(p->y, 0.0f);
        EXPECT_EQ(p->z, 0.0f);
        EXPECT_EQ(p->w, 0.0f);
    }
    // The parameters lie 32 bytes apart, as the user post effect reads them.
    EXPECT_EQ(reinterpret_cast<const char*>(&c.framebufferEffectParameter1) -
                  reinterpret_cast<const char*>(&c.framebufferEffectParameter0),
              32);
    EXPECT_TRUE(c.sceneGraph);
    EXPECT_FALSE(c.normals);
    EXPECT_FALSE(c.drawImplicit);
    EXPECT_FALSE(c.drawbb);
    EXPECT_EQ(c.drawbbDistance, 0.0f);
    EXPECT_EQ(c.drawbbSolo, "");
    EXPECT_EQ(c.normalsSolo, "");
    EXPECT_EQ(c.quality, "best");
    EXPECT_EQ(c.reflect, "best");
    EXPECT_EQ(c.environmentMaps, "best");
    EXPECT_EQ(c.optimize, "modern");
    EXPECT_EQ(c.pipeline, "static");
    EXPECT_TRUE(c.displacement);
    EXPECT_FALSE(c.paused);
    EXPECT_EQ(c.pauseFps, 10.0f);
    EXPECT_EQ(c.limitFps, 0.0f);
    EXPECT_FALSE(c.minimumHardwareDebug);
    EXPECT_EQ(c.scriptFile, "");
    EXPECT_FALSE(c.editorMode);
    EXPECT_EQ(c.title, "3d Application");
    EXPECT_FALSE(c.frustumDebug);
    EXPECT_FALSE(c.pickerOn);
    EXPECT_EQ(c.pickerClipNear, 0.0f);
    EXPECT_EQ(c.pickerClipFar, 80.0f);
    EXPECT_EQ(c.pickerPos.x, 0.0f);
    EXPECT_EQ(c.pickerPos.y, 0.0f);
    EXPECT_EQ(c.pickerScale.x, 10.0f);
    EXPECT_EQ(c.pickerScale.y, 10.0f);
    EXPECT_EQ(c.pickerDraw, "");
    EXPECT_EQ(c.edition, "");
    EXPECT_TRUE(c.developer);
    EXPECT_EQ(c.version, "2.7.5");
    EXPECT_TRUE(c.loadProgressive);
    EXPECT_EQ(c.textureLevel, 0);
    EXPECT_EQ(c.riftIpd, 0.5f);
    EXPECT_EQ(c.riftScale, 20.0f);
    EXPECT_EQ(c.riftExtraHeight, 0.0f);
    // Both levels start at 0, so a new record has no change pending.
    EXPECT_FALSE(c.textureLevelChanged());
}

TEST(Conf, TextureLevelChangeTracking) {
    Conf c;
    c.textureLevel = 2;
    EXPECT_TRUE(c.textureLevelChanged());
    // Accepts the wanted level as the applied one: 2 is now in both fields and the change is over.
    c.resetTextureLevel();
    EXPECT_FALSE(c.textureLevelChanged());
    EXPECT_EQ(c.appliedTextureLevel, 2);
    // Level 2 counts as changed again, although nothing new was assigned to textureLevel.
    c.forceTextureLevelChanged();
    EXPECT_TRUE(c.textureLevelChanged());
}

// Forcing works for level 2 above but not for level 0: a caller can't count on it to report a
// change while the wanted level is 0.
TEST(Conf, ForcingLevelZeroIsNoChange) {
    Conf c;
    c.forceTextureLevelChanged();
    EXPECT_FALSE(c.textureLevelChanged());
}

TEST(Conf, LoadAndSaveDoNothing) {
    Conf c;
    // Differs from the default title, so a load that put defaults back would show in the last
    // check.
    c.title = "game";
    EXPECT_TRUE(c.load());
    EXPECT_TRUE(c.save());
    EXPECT_EQ(c.title, "game");
}
