/*
 * Checks the names of the leak sites and the counter table they index, where an entry starts at
 * zero on first use, may go negative and stays once it is back at zero.
 */
#include "leaks.hpp"

#include <gtest/gtest.h>
#include <string>

TEST(Leaks, SiteNames) {
    const struct {
        const char* site;
        const char* text;
    } cases[] = {
        {LeakSite::imageDataData, "ImageData::data"},
        {LeakSite::imageDataDataLoaded, "ImageData::dataLoaded"},
        {LeakSite::bmpLoadHackdata, "Bmp::Load::hackdata"},
        {LeakSite::bmpSaveExpanded, "Bmp::save::expanded"},
        {LeakSite::padNd, "pad::nd"},
        {LeakSite::emptyTextureData, "EmptyTexture::data"},
        {LeakSite::textureImageData, "TextureImage::data"},
        {LeakSite::textureImageDataLoaded, "TextureImage::dataLoaded"},
        {LeakSite::levelObjects, "Level::objects"},
        {LeakSite::levelPanels, "Level::panels"},
        {LeakSite::levelParticles, "Level::particles"},
        {LeakSite::levelNulls, "Level::nulls"},
        {LeakSite::levelLights, "Level::lights"},
        {LeakSite::levelInstances, "Level::instances"},
    };
    // Making a string of the site compares the characters, not the two pointers.
    for (const auto& c : cases) EXPECT_EQ(std::string(c.site), c.text);
}

TEST(Leaks, CountersRiseAndFallFromZero) {
    Leaks table;
    table[LeakSite::levelObjects]++;
    table[LeakSite::levelObjects]++;
    table[LeakSite::levelObjects]++;
    table[LeakSite::levelObjects]--;
    table[LeakSite::levelLights]--;  // lights are counted only on removal
    EXPECT_EQ(table[LeakSite::levelObjects], 2);
    EXPECT_EQ(table[LeakSite::levelLights], -1);
    // Looking a site up with count does not insert it, as operator[] would, so the size below
    // stays at 2: objects and lights.
    EXPECT_EQ(table.count(LeakSite::bmpLoadHackdata), 0u);
    EXPECT_EQ(table.size(), 2u);
}

TEST(Leaks, GlobalTableInsertsOnFirstUse) {
    const char* site = "leaks_test::site";
    EXPECT_EQ(leaks.count(site), 0u);
    leaks[site]++;
    leaks[site]--;
    EXPECT_EQ(leaks.count(site), 1u);
    EXPECT_EQ(leaks[site], 0);
    // The table is shared by the whole program, so the entry is taken out again to leave no trace
    // for other tests.
    leaks.erase(site);
}
