#pragma once

// Pictures the GL tests write into a folder of the resource folder, where the
// engine's elements look for the files scripts name.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp.hpp"
#include "image_test_support.hpp"
#include "script_test_support.hpp"

namespace overlaygl {

// A folder of the resource folder, made by construction and removed with
// everything in it by destruction.
class ResourceFolder {
public:
    explicit ResourceFolder(std::string name) : name(std::move(name)) {
        std::filesystem::create_directories(absolute(""));
    }
    ~ResourceFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(absolute(""), ignored);
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

    // A file's name relative to the resource folder, and its absolute path.
    std::string relative(const std::string& file) const { return name + "/" + file; }
    std::string absolute(const std::string& file) const { return scripttest::resources() + "/" + relative(file); }

    // A 24-bit BMP of these pixels (bottom row first; red, green, blue); its
    // name relative to the resource folder.
    std::string bmp(const std::string& file, std::vector<unsigned char> pixels, int width, int height) const {
        Path path;
        path.setAbsolute(absolute(file));
        EXPECT_TRUE(::bmp.save(path, imagetest::record(pixels, width, height, 3)));
        return relative(file);
    }

private:
    std::string name;
};

}  // namespace overlaygl
