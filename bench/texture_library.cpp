// Finding every picture of a texture library by its path, at two library
// sizes: the headers of all stored files read through the library, as panels
// and materials find them. The time per picture is printed at the end for
// both sizes: it stays about the same while a lookup does not depend on how
// many entries the library holds, and would grow with the size were each
// lookup to compare every entry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LittleEndian.hpp"
#include "grid_mesh.hpp"
#include "image_test_support.hpp"
#include "ratio.hpp"
#include "textureLibrary.hpp"

namespace {

constexpr int smaller = 2500;
constexpr int larger = 10000;

std::string libraryName(int count) { return "pictures" + std::to_string(count) + ".kxt"; }
String pictureName(int i) { return String("pictures/p" + std::to_string(i) + ".tga"); }

// The libraries, made once: count 1 x 1 TGA pictures each.
struct Files {
    ScratchFolder folder{"texture-library"};
    Files() {
        for (int count : {smaller, larger}) write(count);
    }
    static void write(int count) {
        const std::string picture = imagetest::text(imagetest::tgaHeader(2, 1, 1, 24)) + std::string(3, '\x7f');
        std::ofstream out(libraryName(count), std::ios::binary);
        out << "KXT1" << std::string(256, '\0');
        writeUint32(&out, static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            pictureName(i).write(&out);
            writeUint32(&out, static_cast<uint32_t>((i + 1) * picture.size()));
        }
        for (int i = 0; i < count; ++i) out << picture;
        if (!out.flush()) std::abort();
    }
};

const Files& files() {
    static Files made;
    return made;
}

void BM_TextureLibrary_EveryPicture(benchmark::State& state) {
    files();
    const int count = static_cast<int>(state.range(0));
    TextureLibrary libraries;
    if (!libraries.loadLibrary(Path(String(libraryName(count))))) state.SkipWithError("library not loaded");
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            if (libraries.loadHeader(Path(pictureName(i))).width != 1) state.SkipWithError("picture not found");
    }
}

BENCHMARK(BM_TextureLibrary_EveryPicture)->ArgName("entries")->Arg(smaller)->Arg(larger)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const std::string base = "BM_TextureLibrary_EveryPicture/entries:";
    double small = 0, large = 0;
    if (reporter.times(base + std::to_string(larger), base + std::to_string(smaller), large, small))
        std::printf(
            "pictures of a library: %.2f us a picture at %d entries, %.2f us a picture at %d: %.2fx (1 when each "
            "costs the same)\n",
            small * 1e6 / smaller, smaller, large * 1e6 / larger, larger, (large / larger) / (small / smaller));
    return 0;
}
