// Entry point of the GL tests. Each process gets its own data folder, so the
// channel logs a test reads back are its own even when CTest runs several of
// these processes at once.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// Mesa keeps allocations of its unloaded driver to process exit; they are not
// the engine's and carry no stack to suppress them by, so leak checking is off
// in this binary.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string folder = (std::filesystem::temp_directory_path() / "orrery-gl-XXXXXX").string();
    bool privateFolder = mkdtemp(&folder[0]) != nullptr;
    if (privateFolder) setenv("XDG_DATA_HOME", folder.c_str(), 1);
    int result = RUN_ALL_TESTS();
    if (privateFolder) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}
