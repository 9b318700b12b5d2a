// Feeds arbitrary bytes to the level loader as a level file on disk, loaded
// into a fresh current level without a window. Whatever the load answers,
// it must leave the loading flag clear, every pixel array as large as its
// image says, every material slot and mesh index inside the level's arrays,
// and every mesh's vertex count within its vertices.
#include <cstdint>
#include <cstdlib>
#include <set>

#include "SceneGraph.hpp"
#include "image_file.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "texture_image.hpp"

namespace {

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

void checkImages(Array<TextureImage>& images, unsigned int count, std::set<bool*>& flags) {
    if (images.size() < count) std::abort();
    for (TextureImage& image : images) {
        if (image.dataLoaded) flags.insert(image.dataLoaded);
        if (image.holdsPixels()) {
            const uint64_t bytes = static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel;
            unsigned sum = 0;
            for (uint64_t i = 0; i < bytes; ++i) sum += image.data[i];
            (void)sum;
        }
        image.releasePixels();
    }
}

void checkMesh(const Level& scene, const Object* mesh) {
    if (mesh->getVertexCount() < 0 || static_cast<size_t>(mesh->getVertexCount()) > mesh->vertices.size()) std::abort();
    if (mesh->lightmap != -1 && (mesh->lightmap < 0 || static_cast<size_t>(mesh->lightmap) >= scene.lightmaps.size()))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input(data, size, "kxl");
    levelLoadGraphics = noWindow();
    const size_t listed = loadedImages.size();
    Level* scene = new Level;
    level = scene;
    scene->load(input.path);
    if (currentlyLoading) std::abort();

    for (const Material* material : scene->materials)
        for (int slot : material->textureSlots)
            if (slot < -1 || (slot >= 0 && static_cast<size_t>(slot) >= scene->textures.size())) std::abort();
    for (const Object* mesh : scene->objects) checkMesh(*scene, mesh);
    // Meshes in the render lists found their material.
    for (const Object* mesh : scene->nonstaticObjects)
        if (mesh->material < 0 || static_cast<size_t>(mesh->material) >= scene->materials.size()) std::abort();
    // Images listed for scripts may share their pixels with the level's:
    // whichever releases an array first tells the others through the flag.
    std::set<bool*> flags;
    for (size_t i = listed; i < loadedImages.size(); ++i) {
        if (loadedImages[i].holdsPixels()) releasePixels(loadedImages[i]);
        if (loadedImages[i].dataLoaded) flags.insert(loadedImages[i].dataLoaded);
    }
    loadedImages.resize(listed);
    checkImages(scene->textures, scene->textureCount, flags);
    checkImages(scene->lightmaps, scene->lightmapCount, flags);
    for (bool* flag : flags) delete flag;
    level = nullptr;
    delete scene;
    return 0;
}
