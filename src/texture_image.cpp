/*
 * Recovers an image's pixels for another upload and writes its record to a stream. load fills the
 * shared array from the bytes at dataOffset; reload tries that first and otherwise decodes the
 * external file for a single upload. size and write follow the same two record layouts and have to
 * change together. When load or reload fails, the caller learns it only from the renderer log or
 * from holdsPixels, as neither returns a value.
 */
#include "texture_image.hpp"

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "FileIo.hpp"
#include "Filters.hpp"
#include "LittleEndian.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "leaks.hpp"
#include "texture.hpp"

namespace {

// Counted up before use, so the first image gets 1 and 0 is given to none. A copy does not run the
// default constructor and takes its number along.
unsigned long long lastImageIdentity = 0;

}  // namespace

TextureImage::TextureImage()
    : appliedLevel(-1),
      external(false),
      width(0),
      height(0),
      bytesPerPixel(0),
      dataOffset(-1),
      flags(0),
      identity(++lastImageIdentity),
      textureName(0),
      textureNameSet(false) {}

unsigned int TextureImage::glName() const { return textureName; }

void TextureImage::glName(unsigned int name) {
    textureName = name;
    textureNameSet = true;
}

bool TextureImage::glNameSet() const { return textureNameSet; }

void TextureImage::glNameSet(bool set) { textureNameSet = set; }

Path imageFilePath(const String& text) {
    Path file(text);
    if (!text.empty() && text[0] == '/') file.setAbsolute(text);
    return file;
}

void TextureImage::load() {
    // Pixels already held are kept, so a repeated call costs nothing.
    if (dataOffset == -1 || absolutePath.empty() || holdsPixels()) return;
    LogFile& log = logs()[logRenderer];
    // Sizes from a level file: an array is made only for a picture the readers could hold.
    if (!imageSidesAllowed(width < 0 ? 0 : width, height < 0 ? 0 : height) ||
        (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        log.write("TextureImage::load bad size in " + absolutePath);
        return;
    }
    // The cast comes first so that the whole product is computed in size_t: 1024 by 512 at 3 bytes
    // gives 1572864.
    const size_t bytes = static_cast<size_t>(width) * height * bytesPerPixel;
    if (!data.renew(bytes, LeakSite::textureImageData)) {
        log.write("TextureImage::load out of memory for " + absolutePath);
        return;
    }
    data.countLoadedFlag(LeakSite::textureImageDataLoaded);
    std::FILE* file = openToRead(imageFilePath(absolutePath).getAbsolute());
    // A short read counts as a failure, as when the file ends before the last row.
    bool read = file && fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) == 0 &&
                std::fread(data.get(), 1, bytes, file) == bytes;
    if (file) std::fclose(file);
    if (!read) {
        // No half-read picture passes for the stored one.
        data.release();
        log.write("TextureImage::load could not read " + absolutePath);
    }
}

void TextureImage::reload() {
    // With dataOffset at -1 load returns at once, and an external image without pixels goes on to
    // its file below.
    if (!holdsPixels()) load();
    if (holdsPixels()) {
        texture.load(this);
        return;
    }
    // An external image keeps no pixels after its upload: its file is read again.
    ImageData file;
    if (external && !absolutePath.empty()) {
        Path path;
        path.setAbsolute(absolutePath);
        file = readImageFile(path);
        expandGrey(file);
        // A texture made a normal map of its file is uploaded as the map again.
        if (file.loaded && (flags & normalMap)) file = sobel(file);
    }
    // The size and depth must still match: if the file of a 256 by 256 image is now 512 by 256,
    // nothing is uploaded and the present texture stays.
    if (!file.loaded || file.width != width || file.height != height || file.bytesPerPixel != bytesPerPixel) {
        logs()[logRenderer].write("TextureImage::reload no pixels for " + name);
        return;
    }
    // The file's pixels serve this upload alone: copies sharing this image's
    // released array are not handed them.
    PixelArray released = data;
    data = file.data;
    texture.load(this);
    // Back to the shared array, so that a later load refills it for the copies too.
    data = released;
}

int TextureImage::size() const {
    if (external) return 5 + absolutePath.filesize() + relativePath.filesize();
    // Kind 1, width 4, height 4 and depth 2 bytes make 11; a 2 by 2 image at 3 bytes per pixel
    // takes 23.
    return 11 + width * height * bytesPerPixel;
}

int TextureImage::write(std::ostream* file) const {
    file->put(external ? 1 : 0);
    if (external) {
        writeUint32(file, flags);
        absolutePath.write(file);
        relativePath.write(file);
        return 1;
    }
    writeUint32(file, static_cast<uint32_t>(width));
    writeUint32(file, static_cast<uint32_t>(height));
    writeUint16(file, bytesPerPixel);
    const size_t bytes = width > 0 && height > 0 ? static_cast<size_t>(width) * height * bytesPerPixel : 0;
    // An array shorter than the record needs is not read past its end: zeros of the full length go
    // out instead, which keeps whatever follows in its place.
    if (holdsPixels() && data.size() >= bytes) {
        file->write(reinterpret_cast<const char*>(data.get()), static_cast<std::streamsize>(bytes));
    } else {
        const std::vector<char> zeros(bytes, 0);
        file->write(zeros.data(), static_cast<std::streamsize>(bytes));
    }
    return 1;
}
