#include <gtest/gtest.h>

#include "hardware.hpp"

namespace {

TEST(ExtensionTest, NeedsABlankOrTheEndAfterTheName) {
    struct Case {
        const char* extensions;
        bool listed;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_x", true},
        {"GL_EXT_x GL_ARB_multitexture", true},
        {"GL_ARB_multitexture_x", false},
        {"GL_ARB_multitexture_x GL_EXT_y", false},
        // The search goes on after a match that is only a prefix.
        {"GL_ARB_multitexture_x GL_ARB_multitexture", true},
        // The character before a match is not examined.
        {"XGL_ARB_multitexture GL_EXT_y", true},
        {"GL_ARB_multitextur", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extensionListed(c.extensions, "GL_ARB_multitexture"), c.listed) << c.extensions;
    EXPECT_FALSE(extensionListed(nullptr, "GL_ARB_multitexture"));
}

TEST(ExtensionTest, IsExtensionSupportedIsFalseWithoutAString) {
    Hardware h;
    EXPECT_FALSE(h.isExtensionSupported("GL_ARB_multitexture"));
    h.extensions = "GL_ARB_multitexture GL_ARB_vertex_program";
    EXPECT_TRUE(h.isExtensionSupported("GL_ARB_vertex_program"));
    h.hiddenExtensions = "GL_ARB_vertex_program";
    EXPECT_FALSE(h.isExtensionSupported("GL_ARB_vertex_program"));
    EXPECT_TRUE(h.isExtensionSupported("GL_ARB_multitexture"));
}

Array<unsigned int> values(std::initializer_list<unsigned int> list) {
    Array<unsigned int> a;
    for (unsigned int v : list) a.pushBack(v);
    return a;
}

TEST(NearestValue, TiesGoToTheLowerValue) {
    struct Case {
        Array<unsigned int> ascending;
        unsigned int request;
        unsigned int chosen;
    };
    const Case cases[] = {
        {values({800, 1024, 1280}), 900, 800},
        {values({800, 1024, 1280}), 912, 800},   // tie
        {values({800, 1024, 1280}), 913, 1024},
        {values({800, 1024, 1280}), 1024, 1024}, // equal is chosen
        {values({800, 1024, 1280}), 5000, 1280},
        {values({800, 1024, 1280}), 100, 800},
        {values({800, 1024, 1280}), (unsigned int)-1, 1280},  // a negative request is above every value
        {values({16, 32}), 24, 16},
        {values({16, 32}), 28, 32},
        {values({16, 32}), 64, 32},
        {values({16, 32}), 8, 16},
        {values({32}), 8, 32},
        {values({800, 800, 1024}), 100, 800},
    };
    for (const Case& c : cases) EXPECT_EQ(nearestValue(c.ascending, c.request), c.chosen) << c.request;
}

Array<ScreenMode> modes(std::initializer_list<ScreenMode> list) {
    Array<ScreenMode> a;
    for (const ScreenMode& m : list) a.pushBack(m);
    return a;
}

TEST(ValidateScreenMode, ChoosesWidthThenHeightThenDepth) {
    Array<ScreenMode> three = modes({{1280, 1024, 32, 60}, {800, 600, 32, 60}, {1024, 768, 32, 60}});
    struct Case {
        int width, height, bitDepth;
        unsigned int w, h, d;
    };
    const Case cases[] = {
        {900, 700, 32, 800, 600, 32},
        {912, 700, 24, 800, 600, 32},
        {5000, 5000, 64, 1280, 1024, 32},
        {-1, 600, 32, 1280, 1024, 32},
    };
    for (const Case& c : cases) {
        ScreenMode m = nearestScreenMode(three, c.width, c.height, c.bitDepth);
        EXPECT_EQ(m.width, c.w);
        EXPECT_EQ(m.height, c.h);
        EXPECT_EQ(m.bitDepth, c.d);
    }

    Array<ScreenMode> depths = modes({{1024, 768, 32, 60}, {1024, 768, 16, 60}});
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 24).bitDepth, 16u);
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 28).bitDepth, 32u);
    EXPECT_EQ(nearestScreenMode(depths, 1024, 768, 8).bitDepth, 16u);

    // Heights come only from the chosen width.
    Array<ScreenMode> mixed = modes({{800, 600, 32, 60}, {1024, 600, 32, 60}, {1024, 768, 32, 60}});
    ScreenMode m = nearestScreenMode(mixed, 1000, 620, 32);
    EXPECT_EQ(m.width, 1024u);
    EXPECT_EQ(m.height, 600u);
}

TEST(ValidateScreenMode, WithoutAnyModeTheRequestStands) {
    ScreenMode m = nearestScreenMode(Array<ScreenMode>(), 1000, 700, 24);
    EXPECT_EQ(m.width, 1000u);
    EXPECT_EQ(m.height, 700u);
    EXPECT_EQ(m.bitDepth, 24u);
}

}  // namespace
