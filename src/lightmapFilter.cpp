#include "lightmapFilter.hpp"

#include <cstring>
#include <memory>

namespace {

// The blur of a value between two neighbours and of an edge value beside its
// one neighbour, in single precision and truncated to a byte; the edge
// weights add up to 0.999, not 1.
unsigned char between(unsigned char before, unsigned char at, unsigned char after) {
    return static_cast<unsigned char>((static_cast<float>(before) * 0.25f + static_cast<float>(at) * 0.5f) +
                                      static_cast<float>(after) * 0.25f);
}
unsigned char atEdge(unsigned char neighbour, unsigned char at) {
    return static_cast<unsigned char>(static_cast<float>(neighbour) * 0.333f + static_cast<float>(at) * 0.666f);
}

// Each byte of a row of width texels blurred along the row.
void blurAlong(const unsigned char* in, unsigned char* out, int width, int bytes) {
    const int last = (width - 1) * bytes;
    for (int b = 0; b < bytes; ++b) {
        out[b] = atEdge(in[bytes + b], in[b]);
        out[last + b] = atEdge(in[last - bytes + b], in[last + b]);
    }
    for (int i = bytes; i < last; ++i) out[i] = between(in[i - bytes], in[i], in[i + bytes]);
}

// Row y of the image blurred across the rows of `across`: each byte from
// the same byte of the rows above and below.
void blurAcross(const unsigned char* across, unsigned char* image, size_t rowBytes, int y, int height) {
    const unsigned char* here = across + y * rowBytes;
    unsigned char* out = image + y * rowBytes;
    if (y == 0 || y == height - 1) {
        const unsigned char* neighbour = y == 0 ? here + rowBytes : here - rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) out[i] = atEdge(neighbour[i], here[i]);
        return;
    }
    const unsigned char *above = here - rowBytes, *below = here + rowBytes;
    for (size_t i = 0; i < rowBytes; ++i) out[i] = between(above[i], here[i], below[i]);
}

// Below this many bytes a thread the filter's steps take less time than
// starting the thread.
const size_t bytesPerThread = 1 << 18;

void filter(unsigned char* image, int width, int height, int bytes, int threads) {
    if (width < 2 || height < 2) return;
    const size_t worth = static_cast<size_t>(width) * height * bytes / bytesPerThread;
    threads = worth < static_cast<size_t>(threads) ? static_cast<int>(worth) : threads;
    fillEmptyTexels(image, width, height, bytes, threads);
    // Each byte blurred along the rows, then along the columns; every byte of
    // the image between is written before it is read.
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    std::unique_ptr<unsigned char[]> across(new unsigned char[rowBytes * height]);
    forBands(height, threads, [&](Band rows) {
        for (int y = rows.first; y < rows.end; ++y)
            blurAlong(image + y * rowBytes, &across[y * rowBytes], width, bytes);
    });
    forBands(height, threads, [&](Band rows) {
        for (int y = rows.first; y < rows.end; ++y) blurAcross(across.get(), image, rowBytes, y, height);
    });
}

}  // namespace

void fillEmptyTexels(unsigned char* image, int width, int height, int bytes, int threads) {
    const size_t rowBytes = static_cast<size_t>(width) * bytes;
    auto texel = [&](int x, int y) { return image + y * rowBytes + static_cast<size_t>(x) * bytes; };
    // Each empty texel directly left of a written one takes its bytes.
    forBands(height, threads, [&](Band rows) {
        for (int y = rows.first; y < rows.end; ++y)
            for (int x = 1; x < width; ++x)
                if (*texel(x - 1, y) == 0 && *texel(x, y) != 0) std::memcpy(texel(x - 1, y), texel(x, y), bytes);
    });
    // Written texels run down their column over the empty ones below: each
    // column on its own, row after row.
    forBands(width, threads, [&](Band columns) {
        for (int y = 1; y < height; ++y)
            for (int x = columns.first; x < columns.end; ++x)
                if (*texel(x, y) == 0 && *texel(x, y - 1) != 0) std::memcpy(texel(x, y), texel(x, y - 1), bytes);
    });
}

void postprocess(unsigned char* image, int width, int height, int threads) { filter(image, width, height, 3, threads); }

void postprocessShadow(unsigned char* mask, int width, int height, int threads) {
    filter(mask, width, height, 1, threads);
}
