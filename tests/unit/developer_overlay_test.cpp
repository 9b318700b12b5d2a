// Where the developer overlay looks for its texture library. The drawing is
// tested with a window (tests/gl).

#include "developer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "os_test_support.hpp"

namespace {

TEST(DeveloperOverlay, LibraryLookupOrder) {
    // resources = <tmp>/a/b/game/, so "../tools" is <tmp>/a/b/tools and "../../tools" is <tmp>/a/tools.
    TempFolder root;
    std::string game = root / "a/b/game";
    std::filesystem::create_directories(game);
    std::filesystem::create_directories(root / "a/b/tools");
    std::filesystem::create_directories(root / "a/tools");
    MacSystem* system = os();
    String savedBase = system->resourceBase;
    bool savedKnown = system->resourceBaseKnown;
    system->resourceBase = game + "/";
    system->resourceBaseKnown = true;
    ScopedEnv toStderr("ORRERY_ALERTS", "stderr");

    writeFile(game + "/developer.kxt", "");
    writeFile(root / "a/tools/developer.kxt", "");
    writeFile(root / "a/b/tools/developer.kxt", "");
    EXPECT_EQ(developerLibraryPath().getRelative(), "../tools/developer.kxt");

    std::filesystem::remove(root / "a/b/tools/developer.kxt");
    EXPECT_EQ(developerLibraryPath().getRelative(), "../../tools/developer.kxt");

    std::filesystem::remove(root / "a/tools/developer.kxt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(developerLibraryPath().getRelative(), "developer.kxt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Nowhere: the alert naming the places looked in, and the plain name all the same.
    std::filesystem::remove(game + "/developer.kxt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(developerLibraryPath().getRelative(), "developer.kxt");
    const std::string alert = testing::internal::GetCapturedStderr();
    EXPECT_EQ(alert.find("Error: developer.kxt not found! Looked for in " + game + "/../tools/developer.kxt, " + game +
                         "/../../tools/developer.kxt, " + game + "/developer.kxt"),
              0u)
        << alert;

    system->resourceBase = savedBase;
    system->resourceBaseKnown = savedKnown;
}

}  // namespace
