#pragma once

// A scratch file or folder of the run, removed when the run ends. Made after
// the static that holds its path, it goes before that path does.

#include <filesystem>
#include <string>
#include <system_error>

struct RemovedAtExit {
    std::string path;
    ~RemovedAtExit() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
