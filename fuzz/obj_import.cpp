// Feeds arbitrary text to the OBJ import as a file on disk, into a fresh
// current level. Whatever it answers, the loading flag is clear, every mesh's
// vertex count lies within its vertices, and a mesh the import closed holds
// whole triangles.
#include <cstdint>
#include <cstdlib>

#include "image_file.hpp"
#include "level.hpp"
#include "objects.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInputFile input(data, size, "obj");
    Level* scene = new Level;
    level = scene;
    const bool read = scene->load(input.path);
    if (currentlyLoading) std::abort();
    for (const Object* mesh : scene->objects) {
        if (mesh->getVertexCount() < 0 || static_cast<size_t>(mesh->getVertexCount()) > mesh->vertices.size())
            std::abort();
        if (read && mesh->getVertexCount() % 3 != 0) std::abort();
    }
    level = nullptr;
    delete scene;
    return 0;
}
