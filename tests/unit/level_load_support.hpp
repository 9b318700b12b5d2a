#pragma once

// Loading level files in tests: a current level that loads without a window,
// with settings of its own, what the uploads saw, the main and renderer log
// lines written since it began, and the pixels and listed images the loads
// left released again afterwards.

#include <string>
#include <vector>

#include "FileIo.hpp"
#include "conf.hpp"
#include "image_test_support.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "level_file_builder.hpp"
#include "script_test_support.hpp"
#include "texture_image.hpp"

namespace leveltest {

// What the window-less uploads saw since the last Loading began.
struct Uploads {
    int count = 0;
    bool succeed = true;
    // The depth and the first pixel of the last image uploaded.
    unsigned short depth = 0;
    std::vector<unsigned char> pixel;
};

inline Uploads& uploads() {
    static Uploads seen;
    return seen;
}

// Cube maps get the name 77; an upload names an image without one 100, 101, ...
inline LevelLoadGraphics noWindow() {
    return {[](Level&) {},
            [] { return 77u; },
            [](TextureImage& image) {
                Uploads& u = uploads();
                if (!image.glNameSet()) image.glName(static_cast<unsigned int>(100 + u.count));
                ++u.count;
                u.depth = image.bytesPerPixel;
                u.pixel.assign(image.data.get(), image.data.get() + (image.holdsPixels() ? image.bytesPerPixel : 0));
                return u.succeed;
            },
            [] {},
            [] {},
            [] {}};
}

struct Loading {
    Level own;
    Level& scene;
    Level* saved = level;
    LevelLoadGraphics graphics = levelLoadGraphics;
    Conf settings;
    Conf* savedConf = conf;
    size_t mainAt = 0, rendererAt = 0;
    size_t listed = loadedImages.size();

    Loading() : scene(own) { start(); }
    explicit Loading(Level& into) : scene(into) { start(); }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

    ~Loading() {
        level = saved;
        conf = savedConf;
        levelLoadGraphics = graphics;
        imagetest::unlistImagesFrom(listed);
    }

    bool load(const std::string& name, const std::string& bytes) {
        scripttest::writeFile(scripttest::resources() + name, bytes);
        return scene.load(Path(name));
    }
    bool load(const File& file, const std::string& name = "forest.kxl") { return load(name, file.bytes()); }
    std::string mainLog() const { return scripttest::channelLog("main").substr(mainAt); }
    std::string rendererLog() const { return scripttest::channelLog("renderer").substr(rendererAt); }

private:
    void start() {
        scripttest::host();
        level = &scene;
        conf = &settings;
        settings.loadProgressive = false;
        levelLoadGraphics = noWindow();
        uploads() = Uploads();
        scripttest::clearConsole();
        mainAt = scripttest::channelLog("main").size();
        rendererAt = scripttest::channelLog("renderer").size();
    }
};

}  // namespace leveltest
