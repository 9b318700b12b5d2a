// Feeds arbitrary bytes to the level loader as a level file on disk, loaded
// into a fresh current level without a window. Whatever the load answers,
// it must leave the loading flag clear, every pixel array as large as its
// image says, every material slot and mesh index inside the level's arrays,
// and every mesh's vertex count within its vertices. A refused file leaves
// the level empty. A file it takes is saved, and the save must load and save
// again to the same bytes. Then every channel the file gave is played for a
// few frames, as a script may start any of them, and every mesh's world
// vertices are made, as the first draw makes them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "SceneGraph.hpp"
#include "animation.hpp"
#include "ikchain.hpp"
#include "image_file.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "texture_image.hpp"
#include "timeingMac.hpp"

namespace {

LevelLoadGraphics noWindow() {
    return {[](Level&) {}, [] { return 1u; }, [](TextureImage&) { return true; }, [] {}, [] {}, [] {}};
}

void checkImages(const Array<TextureImage>& images, unsigned int count) {
    if (images.size() < count) std::abort();
    for (const TextureImage& image : images) {
        if (!image.holdsPixels()) continue;
        const uint64_t bytes = static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel;
        if (image.data.size() < bytes) std::abort();
        unsigned sum = 0;
        for (uint64_t i = 0; i < bytes; ++i) sum += image.data[i];
        (void)sum;
    }
}

void checkMesh(const Level& scene, const Object* mesh) {
    if (mesh->getVertexCount() < 0 || static_cast<size_t>(mesh->getVertexCount()) > mesh->vertices.size()) std::abort();
    if (mesh->lightmap != -1 && (mesh->lightmap < 0 || static_cast<size_t>(mesh->lightmap) >= scene.lightmaps.size()))
        std::abort();
}

template <class Node>
void playAll(const Array<Node*>& nodes) {
    for (Node* node : nodes)
        for (ObjectAnimation& channel : node->channels) {
            channel.playing = true;
            channel.loop = true;
        }
}

// A few frames of every channel at a measured frame rate, then the world
// copy of every mesh's vertices.
void play(Level& scene) {
    playAll(scene.objects);
    playAll(scene.nulls);
    playAll(scene.ikRoots);
    playAll(scene.ikJoints);
    playAll(scene.ikEffectors);
    engineTime.fps = 30;
    for (int frame = 0; frame < 3; ++frame) animation.perframe();
    for (Object* mesh : scene.objects)
        if (mesh->verticesInUse() > 0) mesh->getVertex(mesh->verticesInUse() - 1);
}

bool empty(const Level& scene) {
    return scene.objects.empty() && scene.lights.empty() && scene.nulls.empty() && scene.ikRoots.empty() &&
           scene.ikJoints.empty() && scene.ikEffectors.empty() && scene.curves.empty() && scene.materials.empty() &&
           scene.textures.empty() && scene.lightmaps.empty() && scene.sceneGraph.root.children.empty() &&
           scene.objectCount == 0 && scene.textureCount == 0 && scene.materialCount == 0 && scene.lightmapCount == 0;
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The level saved (the materials' lines to standard output kept quiet) to the file.
void save(Level& scene, const std::string& file) {
    std::cout.setstate(std::ios::failbit);
    const bool saved = scene.save(Path(String(file)), false);
    std::cout.clear();
    if (!saved) std::abort();
}

// The save loads into a level of its own and saves again to the same bytes.
void roundTrip(Level& scene, const std::string& name) {
    const std::string once = name + ".once.kxl", twice = name + ".twice.kxl";
    save(scene, once);
    Level* again = new Level;
    level = again;
    Path saved;
    saved.setAbsolute(String(once));
    if (!again->load(saved)) std::abort();
    save(*again, twice);
    if (bytesOf(once) != bytesOf(twice)) std::abort();
    level = &scene;
    delete again;
    std::remove(once.c_str());
    std::remove(twice.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input(data, size, "kxl");
    levelLoadGraphics = noWindow();
    const size_t listed = loadedImages.size();
    Level* scene = new Level;
    level = scene;
    const bool loaded = scene->load(input.path);
    if (currentlyLoading) std::abort();
    if (!loaded && !empty(*scene)) std::abort();
    if (loaded) roundTrip(*scene, input.name);

    for (const Material* material : scene->materials)
        for (int slot : material->textureSlots)
            if (slot < -1 || (slot >= 0 && static_cast<size_t>(slot) >= scene->textures.size())) std::abort();
    for (const Object* mesh : scene->objects) checkMesh(*scene, mesh);
    // Meshes in the render lists found their material.
    for (const Object* mesh : scene->nonstaticObjects)
        if (mesh->material < 0 || static_cast<size_t>(mesh->material) >= scene->materials.size()) std::abort();
    checkImages(scene->textures, scene->textureCount);
    checkImages(scene->lightmaps, scene->lightmapCount);
    play(*scene);
    // The images listed for scripts may share their pixels with the level's;
    // each array goes with the last record that holds it.
    loadedImages.resize(listed);
    level = nullptr;
    delete scene;
    return 0;
}
