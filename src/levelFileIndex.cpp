/*
 * Builds a listing of a level file's records by reading their fields in turn, without creating a
 * level. One LevelFileReader is passed through the magic, the section header and then each
 * section's offset table. Every table entry is handed to the walk function for its section, which
 * fills in the record's texts and leaves the reader just past the last field. The distance covered
 * gives the record's length, so a walk function has to consume the stored pixels too.
 */
#include "levelFileIndex.hpp"

#include <istream>

#include "levelFileReader.hpp"
#include "levelRecordRead.hpp"
#include "material.hpp"
#include "objects.hpp"
#include "texture_image.hpp"

namespace {

void walkTextureImage(LevelFileReader& file, LevelFileRecord& record) {
    TextureImage image;
    readTextureImageHead(file, image);
    record.kind = image.external ? 1 : 0;
    record.kindName = record.kind ? "image file" : "stored pixels";
    if (image.external) {
        record.name = image.absolutePath;
        record.detail = "flags " + String(image.flags) + ", relative \"" + image.relativePath + "\"";
        return;
    }
    // Set before the checks below, so a record that turns out to be cut short still shows the
    // sizes that were read.
    record.detail = String(image.width) + "x" + String(image.height) + "x" + String(image.bytesPerPixel);
    if (!file.ok()) return;
    if (image.width < 0 || image.height < 0) {
        file.fail();  // no picture of negative size: the record cannot be whole
        return;
    }
    // Stepping over the pixels makes them count towards the record's length: a 256x128 picture
    // with 3 bytes per pixel adds 98304 bytes.
    file.skip(static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height) * image.bytesPerPixel);
}

void walkMaterial(LevelFileReader& file, LevelFileRecord& record) {
    Material material;
    readMaterial(file, material);
    record.kindName = "material";
    record.name = material.name;
    String slots;
    for (int i = 0; i < SLOT_COUNT; ++i) slots += (i ? " " : "") + String(material.textureSlots[i]);
    record.detail = "shader " + String(material.shader) + ", slots " + slots;
}

// The version decides how the record is read, and the depth is listed for version 2 only.
void walkObject(LevelFileReader& file, LevelFileRecord& record, int version) {
    Object object;
    ObjectRecordExtras extras;
    readObjectRecord(file, version, object, extras);
    record.kind = object.kind;
    record.kindName = "kind " + String(record.kind) + " " + recordKindName(record.kind);
    record.name = object.name;
    record.detail = "flags " + String(object.flags) + ", material " + String(object.material) + ", lightmap " +
                    String(object.lightmap) + (version == 2 ? ", depth " + String(extras.depth) : String()) +
                    ", count " + String(extras.count);
}

}  // namespace

const char* recordKindName(int kind) {
    static const char* const names[] = {"mesh",    "point light", "spot light", "null",        "camera",
                                        "ik root", "obsolete",    "ik joint",   "ik effector", "curve"};
    // The kind comes from the file, so it is tested before it indexes the table; names needs an
    // entry for each value up to RECORD_CURVE.
    return kind >= 0 && kind <= RECORD_CURVE ? names[kind] : "unknown";
}

const char* levelFileSectionName(int section) {
    static const char* const names[] = {"textures", "materials", "lightmaps", "objects"};
    return section >= 0 && section < SECTION_COUNT ? names[section] : "unknown";
}

LevelFileIndex readLevelFileIndex(std::istream* in) {
    LevelFileIndex index;
    LevelFileReader file(in);
    index.fileBytes = file.fileBytes();

    // A failed reader gives zeros, so one test after the loop covers all the bytes.
    for (char& c : index.magic) c = static_cast<char>(file.u8());
    if (!file.ok()) {
        index.error = "the file is shorter than the magic";
        return index;
    }
    index.version = levelFileVersion(index.magic);
    if (!index.version) {
        index.error = "not a level file: unknown magic";
        return index;
    }
    readSectionHeader(file, index.counts, index.offsets);
    if (!file.ok()) {
        index.error = "the header is cut short";
        return index;
    }
    index.headerRead = true;

    for (int section = 0; section < SECTION_COUNT; ++section) {
        const uint32_t count = index.counts[section];
        const uint32_t at = index.offsets[section];
        // Tested before the table is read, because count and offset come straight from the file.
        if (!sectionTableFits(index.fileBytes, at, count)) {
            index.error = String("the ") + levelFileSectionName(section) + " table runs past the end of the file";
            return index;
        }
        for (uint32_t entry : readSectionTable(file, at, count)) {
            LevelFileRecord record;
            record.offset = entry;
            // Seeking also clears a failure left by the record before, so one broken record does
            // not spoil those after it.
            file.seek(entry);
            if (section == SECTION_MATERIALS)
                walkMaterial(file, record);
            else if (section == SECTION_OBJECTS)
                walkObject(file, record, index.version);
            else
                walkTextureImage(file, record);
            record.complete = file.ok();
            // A failed reader reports position 0, and subtracting the entry from that would wrap
            // round. A record at 300 whose last field ends at 420 has length 120.
            record.length = record.complete ? file.position() - entry : 0;
            index.records[section].push_back(record);
        }
        // Counted only once the whole section is walked: if the third table does not fit, this
        // stays 2.
        index.sectionsRead = section + 1;
    }
    return index;
}
