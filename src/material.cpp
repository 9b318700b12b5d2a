/*
 * Tracks a material's changes, fills its texture slots and keeps the list of meshes that use it.
 * Material::update compares the current values with copies from its previous call, while texture
 * edits mark the listed meshes for rebuild directly. A slot holds an index into the current
 * level's texture array, or -1 when empty, so adding a texture needs a current level. Users are
 * kept twice over, as list entries and as a count, and the two may differ.
 */
#include "material.hpp"

#include <algorithm>
#include <iostream>

#include "FileIo.hpp"
#include "Filters.hpp"
#include "LittleEndian.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "script.hpp"
#include "texture.hpp"
#include "textureLibrary.hpp"

namespace {

// Also true where either side is NaN, which counts as a change.
bool differs(const FloatVector4d& a, const FloatVector4d& b) {
    return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
}

void markUsersForRebuild(Material& material) {
    for (Object* user : material.users) {
        user->dirty = true;
        user->renderListBuilt = false;
    }
}

// Moves the first userCount users to the current level's transparent list.
void moveUsersToTransparent(Material& material) {
    if (!level) return;
    // Listing a mesh does not raise userCount, so the count and the list's length can disagree;
    // the second test keeps the index inside the list.
    for (int i = 0; i < material.userCount && static_cast<size_t>(i) < material.users.size(); ++i) {
        Object* mesh = material.users[i];
        Array<Object*>& transparent = level->transparentObjects;
        // The same mesh can have several entries among the users; it must enter the transparent
        // list once.
        if (std::find(transparent.begin(), transparent.end(), mesh) != transparent.end()) continue;
        transparent.pushBack(mesh);
        Array<Object*>& nonstatic = level->nonstaticObjects;
        auto found = std::find(nonstatic.begin(), nonstatic.end(), mesh);
        if (found != nonstatic.end())
            nonstatic.erase(static_cast<int>(found - nonstatic.begin()));
        else
            logs()[logRenderer].write("MAJOR ERROR LOLOLOL");
    }
}

void writeColor(std::ostream* out, const FloatVector4d& c) {
    out->write(reinterpret_cast<const char*>(c.unused), sizeof c.unused);
    writeFloat32(out, c.x);
    writeFloat32(out, c.y);
    writeFloat32(out, c.z);
    writeFloat32(out, c.w);
}

// The word has to be in lower case, since the lookup lowers its input and then compares for
// equality.
struct SlotWord {
    const char* word;
    int slot;
};

}  // namespace

void Material::update() {
    // From here on the flag tells only what this call finds; whatever was raised since the last
    // call is dropped.
    changed = false;
    if (differs(ambient, previousAmbient)) {
        previousAmbient = ambient;
        changed = true;
    }
    if (differs(specular, previousSpecular)) {
        previousSpecular = specular;
        changed = true;
    }
    if (shiny != previousShiny) {
        previousShiny = shiny;
        changed = true;
    }
    // Publishes the material to scripts when its first user appears; uploaded keeps a later rise
    // from zero from publishing it again.
    if (userCount > 0 && previousUserCount == 0 && !uploaded && level) {
        // A script that the publication runs (a metamethod on mat) may not delete the
        // level, its meshes or this material meanwhile.
        const EngineWork working;
        level->luaUpload(this);
        uploaded = true;
    }
    previousUserCount = userCount;
    // Diffuse is compared last because this return ends the call; changed keeps what the earlier
    // comparisons set.
    if (!differs(diffuse, previousDiffuse)) return;
    // Needs the old alpha, so previousDiffuse is updated only afterwards. Going from 1 to 0.5
    // moves the users; from 0.5 to 0.4 runs the move again, which skips meshes already listed.
    // Going back to 1 moves nothing back here.
    if (diffuse.w < 1 && diffuse.w != previousDiffuse.w && userCount > 0) moveUsersToTransparent(*this);
    previousDiffuse = diffuse;
    changed = true;
}

// Several words may lead to one slot, and case is ignored: "Base" and "DIFFUSE" both give
// SLOT_DIFFUSE. The whole word must match; an unknown one gives -1.
int materialSlotForAdd(String kind) {
    static const SlotWord words[] = {
        {"diffuse", SLOT_DIFFUSE},
        {"base", SLOT_DIFFUSE},
        {"specular", SLOT_SPECULAR},
        {"layer1", SLOT_LAYER1},
        {"color 1", SLOT_LAYER1},
        {"front", SLOT_LAYER1},
        {"layer2", SLOT_LAYER2},
        {"color 2", SLOT_LAYER2},
        {"left", SLOT_LAYER2},
        {"layer3", SLOT_LAYER3},
        {"color 3", SLOT_LAYER3},
        {"top", SLOT_LAYER3},
        {"mask1", SLOT_MASK1},
        {"mask 1", SLOT_MASK1},
        {"back", SLOT_MASK1},
        {"mask2", SLOT_MASK2},
        {"mask 2", SLOT_MASK2},
        {"right", SLOT_MASK2},
        {"mask3", SLOT_MASK3},
        {"mask 3", SLOT_MASK3},
        {"bottom", SLOT_MASK3},
        {"bump", SLOT_BUMP},
        {"displacement", SLOT_DISPLACEMENT},
    };
    const String lower = kind.toLower();
    for (const SlotWord& w : words)
        if (lower == w.word) return w.slot;
    return -1;
}

// A name's position in the array is its slot number, so the array must follow the order of the
// SLOT_ constants. Synonyms such as "base" are not accepted here and give -1.
int materialSlotForDelete(String kind) {
    static const char* const names[SLOT_COUNT] = {"diffuse", "displacement", "specular", "bump",   "layer1",
                                                  "mask1",   "layer2",       "mask2",    "layer3", "mask3"};
    const String lower = kind.toLower();
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        if (lower == names[slot]) return slot;
    return -1;
}

// Drops the piece after the last dot, joins the rest without dots and keeps what follows the last
// slash: "walls/brick.old.png" becomes "walls/brickold" and then "brickold".
String textureNameFromPath(const String& text) {
    Array<String> pieces = text.explode(".");
    String joined;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) joined += pieces[i];
    return joined.explode("/").back();
}

// Asks textureLibrary only when texture.load has answered -1. The image is filled in only on
// success and receives the size and GL name, not the pixels.
bool loadTextureFile(const Path& file, TextureImage& image) {
    int name = texture.load(file);
    if (name == -1) name = textureLibrary.load(file);
    if (name == -1) return false;
    const ImageData info = texture.info(name);
    image.width = info.width;
    image.height = info.height;
    image.bytesPerPixel = static_cast<unsigned short>(info.bytesPerPixel);
    image.glName(static_cast<unsigned int>(name));
    return true;
}

bool Material::addTexture(String kind, Path file) {
    if (!file.set()) {
        console()->write("error, bad texture file");
        return false;
    }
    // Counted before loading; a load that fails must leave through notFound, which takes the count
    // back.
    level->textureCount++;
    TextureImage image;
    image.external = true;
    image.absolutePath = file.getAbsolute();
    image.relativePath = file.getRelativeTo(level->path.getRelativeDirectory());
    image.name = textureNameFromPath(file.getRelative());

    auto notFound = [&] {
        const String message = "Material::addTexture error, file '" + file.getRelative() + "' not found!";
        console()->write(message);
        logs()[logRenderer].write(message);
        level->textureCount--;
        return false;
    };
    if (String(kind).toLower() == "bump") {
        // The file stays listed for scripts with its own pixels; the normal
        // map is uploaded and released.
        ImageData normalMap = sobel(loadImage(file));
        if (!normalMap.loaded || !normalMap.data) return notFound();
        image.width = normalMap.width;
        image.height = normalMap.height;
        image.bytesPerPixel = static_cast<unsigned short>(normalMap.bytesPerPixel);
        image.data = normalMap.data;
        // Marked as the level loader marks a map it makes, so that the level
        // saved with a reference to the file makes the map again when loaded.
        image.flags |= TextureImage::normalMap;
        const bool uploaded = texture.load(&image);
        // Released before the upload's result is tested, so both outcomes drop the pixels, and
        // before the image joins the level's array.
        image.data.release();
        if (!uploaded) return notFound();
        level->textures.pushBack(image);
    } else {
        if (!loadTextureFile(file, image)) return notFound();
        level->textures.pushBack(image);
    }

    const int slot = materialSlotForAdd(kind);
    if (slot < 0) {
        console()->write("unknown texture type " + kind);
        return false;
    }
    // The texture was appended last, so its index is the size less one: 4 in an array that now
    // holds five.
    textureSlots[slot] = static_cast<int>(level->textures.size()) - 1;
    changed = true;
    markUsersForRebuild(*this);
    return true;
}

// Only empties the slot. The texture stays in the level's array, so the indices held by other
// slots and materials still fit. Emptying an empty slot also succeeds.
bool Material::deleteTexture(String kind) {
    const int slot = materialSlotForDelete(kind);
    if (slot < 0) {
        console()->write("unknown texture type " + kind);
        return false;
    }
    textureSlots[slot] = -1;
    changed = true;
    // The update clears changed before the meshes see it; their display
    // lists still hold the texture.
    markUsersForRebuild(*this);
    return true;
}

// Lists the mesh and counts it; listUser alone leaves userCount as it was.
void Material::addUser(Object* mesh) {
    listUser(mesh);
    userCount++;
}

// Takes out one entry and leaves the count alone when the mesh is not listed. The count stops at
// zero, since entries made by listUser alone were never counted.
bool Material::removeUser(Object* mesh) {
    if (!unlistUser(mesh)) return false;
    if (userCount > 0) userCount--;
    return true;
}

// Duplicates are kept: a mesh listed twice has two entries, has its userEntries raised by two, and
// needs two calls of unlistUser to disappear.
void Material::listUser(Object* mesh) {
    users.pushBack(mesh);
    mesh->userEntries++;
}

// Removes the first entry of the mesh only, and lowers userEntries just when an entry was found,
// so that the two stay in step.
bool Material::unlistUser(Object* mesh) {
    auto listed = std::find(users.begin(), users.end(), mesh);
    if (listed == users.end()) return false;
    users.erase(static_cast<int>(listed - users.begin()));
    mesh->userEntries--;
    return true;
}

// The order of the writes is the stored layout, so a reader has to take the fields in the same
// sequence.
int Material::write(std::ostream* out) {
    std::cout << "name: " << name << "\n";
    std::cout << "diffuse : [" << diffuse.x << "," << diffuse.y << "," << diffuse.z << "," << diffuse.w << "] \n";
    name.write(out);
    writeUint32(out, shader);
    writeColor(out, diffuse);
    writeColor(out, specular);
    writeColor(out, ambient);
    writeColor(out, reflectivity);
    for (const UvTransform& layer : uvLayers) {
        writeFloat32(out, layer.pos.x);
        writeFloat32(out, layer.pos.y);
        writeFloat32(out, layer.scale.x);
        writeFloat32(out, layer.scale.y);
    }
    writeFloat32(out, shiny);
    // Written signed because an empty slot is -1.
    for (int slot : textureSlots) writeInt32(out, slot);
    return 1;
}

// The constant stands for what write puts after the name, so a field added or dropped there must
// change it too.
int Material::size() { return name.filesize() + 288; }
