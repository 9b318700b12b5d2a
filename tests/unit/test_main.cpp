// Entry point of the test binaries. Each process opens the channel logs at once in a
// data folder of its own, so the logs a test reads back are this process's whole logs,
// whichever test ran first and whatever else CTest runs beside it. A death-test child
// keeps the environment its test set up: its logs go where that test looks for them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ApplicationSupport.hpp"
#include "Log.hpp"
#include "process_logs.hpp"

namespace {
std::string logFolder;
}

const std::string& processLogFolder() { return logFolder; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string data;
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        data = (std::filesystem::temp_directory_path() / "orrery-test-XXXXXX").string();
        if (mkdtemp(&data[0])) {
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            logs();
            logFolder = data + "/" + bundleIdentifier + "/logs";
        } else {
            data.clear();
        }
    }
    int result = RUN_ALL_TESTS();
    if (!data.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
    return result;
}
