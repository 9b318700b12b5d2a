#pragma once

// Building image files byte by byte and reading them back through a codec,
// for the tests of the image readers and writers.

#include <cstdint>
#include <string>
#include <vector>

#include "FileIo.hpp"
#include "leaks.hpp"
#include "os_test_support.hpp"

namespace imagetest {

using Bytes = std::vector<unsigned char>;

inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes repeat(const Bytes& part, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

inline Bytes changed(Bytes bytes, size_t at, unsigned char value) {
    bytes[at] = value;
    return bytes;
}

inline void appendLe(Bytes& out, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An 18-byte TGA header without id or colour map: the image type (2 for
// uncompressed, 10 for run-length true colour), the sides and the depth.
inline Bytes tgaHeader(int type, int width, int height, int depth) {
    Bytes header(12, 0);
    header[2] = static_cast<unsigned char>(type);
    appendLe(header, static_cast<uint32_t>(width), 2);
    appendLe(header, static_cast<uint32_t>(height), 2);
    header.push_back(static_cast<unsigned char>(depth));
    header.push_back(0);
    return header;
}

inline std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline Path absolute(const std::string& file) {
    Path path;
    path.setAbsolute(String(file));
    return path;
}

inline Bytes fileBytes(const std::string& file) {
    std::string text = readFile(file);
    return Bytes(text.begin(), text.end());
}

// A record over pixels the caller keeps.
inline ImageData record(Bytes& pixels, int width, int height, unsigned int bytesPerPixel) {
    return imageRecord(PixelArray::borrow(pixels.data(), pixels.size()), width, height, bytesPerPixel);
}

// The record's pixel bytes, as many as its dataSize says.
inline Bytes pixelsOf(const ImageData& image) {
    if (!image.data || image.dataSize < 0 || image.data.size() < static_cast<size_t>(image.dataSize)) return Bytes();
    return Bytes(image.data.get(), image.data.get() + image.dataSize);
}

// Writes the bytes as a file of that name and reads it with load (a codec's
// load or loadHeader); the pixels are handed back and the record keeps none.
template <class Load>
ImageData loadBytes(const std::string& bytes, const char* name, Load load, Bytes& pixels) {
    TempFolder folder;
    writeFile(folder / name, bytes);
    ImageData image = load(absolute(folder / name));
    if (image.data) {
        pixels = pixelsOf(image);
        image.data.reset();
    }
    return image;
}

template <class Load>
ImageData loadBytes(const Bytes& bytes, const char* name, Load load, Bytes& pixels) {
    return loadBytes(std::string(bytes.begin(), bytes.end()), name, load, pixels);
}

// Takes the records listed after the first `listed` off loadedImages again.
inline void unlistImagesFrom(size_t listed) { loadedImages.resize(listed); }

}  // namespace imagetest
