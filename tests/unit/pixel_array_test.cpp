// The pixel array image records share: copies hold one array, the last holder
// frees it, a release reaches every holder, a renewal gives all of them the
// new array, and the leaks counters follow arrays and loaded flags.

#include <gtest/gtest.h>

#include "FileIo.hpp"
#include "PixelArray.hpp"
#include "leaks.hpp"

namespace {

const char* const site = "pixel_array_test::data";
const char* const flagSite = "pixel_array_test::dataLoaded";

TEST(PixelArray, CopiesShareOneArrayThatGoesWithTheLastHolder) {
    {
        ImageData image = imageRecord(PixelArray::allocate(12, site, true), 2, 2, 3);
        ASSERT_TRUE(image.holdsPixels());
        EXPECT_EQ(image.data.size(), 12u);
        EXPECT_EQ(image.data[11], 0);
        EXPECT_EQ(leaks[site], 1);
        ImageData copy = image;
        copy.data[0] = 7;
        EXPECT_EQ(image.data[0], 7);
        EXPECT_TRUE(copy.data.shares(image.data));
        image = ImageData();
        ASSERT_TRUE(copy.holdsPixels());  // the copy still holds the array
        EXPECT_EQ(leaks[site], 1);
    }
    EXPECT_EQ(leaks[site], 0);
    leaks.erase(site);
}

TEST(PixelArray, AReleaseReachesEveryHolderAndARenewalGivesThemAllTheNewArray) {
    PixelArray first = PixelArray::allocate(4, site);
    PixelArray second = first;
    first.countLoadedFlag(flagSite);
    second.countLoadedFlag(flagSite);  // one flag for the array, however many ask
    EXPECT_EQ(leaks[flagSite], 1);
    second.release();
    EXPECT_FALSE(first);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(leaks[site], 0);
    EXPECT_TRUE(first.shares(second));  // released, still one array
    ASSERT_TRUE(second.renew(6, site, true));
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(leaks[site], 1);
    first.reset();
    second.reset();
    EXPECT_EQ(leaks[site], 0);
    EXPECT_EQ(leaks[flagSite], 0);
    leaks.erase(site);
    leaks.erase(flagSite);
}

TEST(PixelArray, BorrowedBytesAreNeverFreed) {
    unsigned char bytes[3] = {1, 2, 3};
    PixelArray borrowed = PixelArray::borrow(bytes, sizeof bytes);
    EXPECT_EQ(borrowed.get(), bytes);
    EXPECT_EQ(borrowed.size(), 3u);
    borrowed.release();  // forgets them, frees nothing
    EXPECT_FALSE(borrowed);
    EXPECT_EQ(bytes[2], 3);

    PixelArray none;
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.shares(PixelArray()));
    none.release();
}

}  // namespace
