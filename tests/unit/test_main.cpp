// Entry point of the test binaries. Each process opens the channel logs at once in a
// data folder of its own, so the logs a test reads back are this process's whole logs,
// whichever test ran first and whatever else CTest runs beside it. A death-test child
// keeps the data folder its test set up, so its logs go where that test looks for them;
// one that inherits the process's own folder gets another, or its logs would overwrite
// the parent's. Either way a child reads back its own logs.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ApplicationSupport.hpp"
#include "Log.hpp"
#include "process_logs.hpp"

namespace {

const char* const processDataVariable = "ORRERY_TEST_PROCESS_DATA";

std::string logFolder;
std::string dataFolder;

void removeDataFolder() {
    std::error_code ignored;
    if (!dataFolder.empty()) std::filesystem::remove_all(dataFolder, ignored);
}

// A fresh data folder inside base as XDG_DATA_HOME. The process's own is removed when it
// ends; a child's lies inside its parent's, which goes with it, however the child ends.
bool useOwnDataFolder(const std::filesystem::path& base, bool removeAtExit) {
    std::string folder = (base / "orrery-test-XXXXXX").string();
    if (!mkdtemp(&folder[0])) return false;
    dataFolder = folder;
    if (removeAtExit) std::atexit(removeDataFolder);
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    return true;
}

}  // namespace

const std::string& processLogFolder() { return logFolder; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        if (useOwnDataFolder(std::filesystem::temp_directory_path(), true)) {
            setenv(processDataVariable, dataFolder.c_str(), 1);
            logs();
            logFolder = dataFolder + "/" + bundleIdentifier + "/logs";
        }
    } else {
        const char* parent = std::getenv(processDataVariable);
        const char* data = std::getenv("XDG_DATA_HOME");
        if (parent && data && std::strcmp(parent, data) == 0) useOwnDataFolder(parent, false);
        // The child's logs, for a child that reads back what it logged.
        if (const char* own = std::getenv("XDG_DATA_HOME"))
            logFolder = std::string(own) + "/" + bundleIdentifier + "/logs";
    }
    return RUN_ALL_TESTS();
}
