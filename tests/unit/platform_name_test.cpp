/*
 * Checks that platformName reads "linux", compared as text.
 */
#include "PlatformName.hpp"

#include <gtest/gtest.h>
#include <string>

TEST(PlatformName, IsLinux) { EXPECT_EQ(std::string(platformName), "linux"); }
