// The BMP reader. Rows keep their file order (the first stored row is the
// bottom one); the filler after each row is derived from the byte count
// rather than the usual four-byte rule, so files whose rows are packed and
// files with padded rows both read, unless what is left over holds the
// four-byte padding and more (data stored after the rows).

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "LittleEndian.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "bmp.hpp"
#include "leaks.hpp"
#include "streamBytes.hpp"

namespace {

bool readLe(std::FILE* file, uint32_t& value, int size) {
    unsigned char bytes[4] = {};
    if (std::fread(bytes, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) return false;
    // The bytes not read stay zero, so a 2-byte field reads as its value.
    value = uint32At(bytes);
    return true;
}

bool skip(std::FILE* file, long bytes) { return std::fseek(file, bytes, SEEK_CUR) == 0; }

struct Header {
    uint32_t pixelOffset = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The first 54 bytes: sizes, planes and depth into the record (depth only),
// the rest into the header. False, after the line for the failed step.
bool readHeader(std::FILE* file, const String& relative, ImageData& image, Header& header) {
    LogFile& log = logs()[logRenderer];
    uint32_t fileSize = 0, planes = 0, bits = 0, compression = 0, imageSize = 0;
    if (!skip(file, 2) || !readLe(file, fileSize, 4) || !skip(file, 4) || !readLe(file, header.pixelOffset, 4) ||
        !skip(file, 4))
        return false;
    const struct {
        uint32_t& value;
        int size;
        const char* failure;
    } fields[] = {
        {header.width, 4, "Error reading width from"},      {header.height, 4, "Error reading height from"},
        {planes, 2, "Error reading planes from "},          {bits, 2, "Error reading bpp from"},
        {compression, 4, "Error reading compression from"}, {imageSize, 4, nullptr},
    };
    for (const auto& field : fields) {
        if (!readLe(file, field.value, field.size)) {
            if (field.failure) log.write(field.failure + relative);
            return false;
        }
    }
    if (planes != 1) {
        log.write("Planes from " + relative + " is not 1, it is " + String(static_cast<int>(planes)));
        return false;
    }
    if (bits != 24 && bits != 32) {
        log.write("Error reading bpp from '" + relative + "' bad bpp");
        return false;
    }
    image.bytesPerPixel = bits / 8;
    image.bitsPerPixel = static_cast<int>(bits);
    // A side of 0 would divide by zero below, and sides past the limit (a
    // negative height among them) would size an array from a few bytes.
    if (!imageSidesAllowed(header.width, 1)) {
        log.write("Error reading width from" + relative);
        return false;
    }
    if (!imageSidesAllowed(1, header.height)) {
        log.write("Error reading height from" + relative);
        return false;
    }
    return true;
}

ImageData finish(std::FILE* file, ImageData& image) {
    std::fclose(file);
    return image;
}

// The open stream's length, or nothing when it cannot be opened.
std::FILE* openMeasured(const Path& path, unsigned int& length) {
    std::FILE* file = openToRead(path.getAbsolute());
    if (!file) {
        logs()[logRenderer].write("File Not Found : " + path.getAbsolute());
        return nullptr;
    }
    const uint64_t bytes = streamBytesLeft(file);
    length = bytes > UINT32_MAX ? UINT32_MAX : static_cast<unsigned int>(bytes);
    return file;
}

}  // namespace

ImageData Bmp::load(Path path) {
    unsigned int length = 0;
    std::FILE* file = openMeasured(path, length);
    return file ? load(file, path, length) : ImageData();
}

ImageData Bmp::load(std::FILE* file, Path path, unsigned int byteCount) {
    LogFile& log = logs()[logRenderer];
    const String relative = path.getRelative();
    ImageData image;
    Header header;
    if (!readHeader(file, relative, image, header)) return finish(file, image);

    const String shortData = "Error reading image data from" + relative;
    const uint64_t rowBytes = static_cast<uint64_t>(header.width) * image.bytesPerPixel;
    const uint64_t pixelBytes = rowBytes * header.height;
    // The pixels must lie after the header and inside the byte count.
    if (header.pixelOffset < 54 || static_cast<uint64_t>(header.pixelOffset) + pixelBytes > byteCount ||
        !skip(file, 16)) {
        log.write(shortData);
        return finish(file, image);
    }
    const uint32_t rest = byteCount - header.pixelOffset - static_cast<uint32_t>(pixelBytes);
    uint64_t filler =
        rest == 0 ? 0 : static_cast<uint64_t>(static_cast<float>(rest) / static_cast<float>(header.height));
    // Rows padded to four bytes are what nearly every writer stores: when what
    // is left over holds that padding, the rest is data after the rows (a
    // colour profile, the two bytes some paint programs append), not more
    // filler. Divided among a few rows, such a trailer would skew them.
    const uint64_t fourByteFiller = (4 - rowBytes % 4) % 4;
    if (rest > 0 && rest >= header.height * fourByteFiller) filler = fourByteFiller;
    const uint64_t readBytes = pixelBytes + header.height * filler;
    // What the stream does not hold could not be read: a short read, found
    // before anything is allocated for it.
    const uint64_t left = streamBytesLeft(file);
    if (left != UINT64_MAX && (header.pixelOffset - 54u) + readBytes > left) {
        log.write(shortData);
        return finish(file, image);
    }

    image.data = newPixels(pixelBytes);
    unsigned char* staging = nullptr;
    if (image.data && filler > 0) {
        staging = new (std::nothrow) unsigned char[readBytes];
        if (staging) ++leaks[LeakSite::bmpLoadHackdata];
    }
    if (!image.data || (filler > 0 && !staging)) {
        image.data.reset();
        image.error = "Error allocating memory for color-corrected image data";
        log.write(image.error);
        return finish(file, image);
    }

    bool read = skip(file, static_cast<long>(header.pixelOffset) - 54);
    if (staging) {
        read = read && std::fread(staging, 1, readBytes, file) == readBytes;
        for (uint64_t r = 0; read && r < header.height; ++r)
            std::memcpy(image.data.get() + r * rowBytes, staging + r * (rowBytes + filler), rowBytes);
        delete[] staging;
        --leaks[LeakSite::bmpLoadHackdata];
    } else {
        read = read && std::fread(image.data.get(), 1, pixelBytes, file) == pixelBytes;
    }
    if (!read) {
        image.data.reset();
        log.write(shortData);
        return finish(file, image);
    }

    for (uint64_t i = 0; i < pixelBytes; i += image.bytesPerPixel) std::swap(image.data[i], image.data[i + 2]);
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.dataSize = static_cast<int>(pixelBytes);
    image.loaded = true;
    return finish(file, image);
}

ImageData Bmp::loadHeader(Path path) {
    std::FILE* file = openToRead(path.getAbsolute());
    if (!file) {
        logs()[logRenderer].write("File Not Found : " + path.getAbsolute());
        return ImageData();
    }
    return loadHeader(file, path);
}

ImageData Bmp::loadHeader(std::FILE* file, Path path) {
    ImageData image;
    Header header;
    if (!readHeader(file, path.getRelative(), image, header)) return finish(file, image);
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.dataSize = static_cast<int>(static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel);
    image.loaded = true;
    return finish(file, image);
}
