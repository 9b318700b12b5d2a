// Decoding a 1920 x 1080 picture stored as JPEG, BMP and TGA (uncompressed and
// run-length), ours beside stb_image on the same files, with the speed
// ratios printed at the end.
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Tga.hpp"
#include "bmp.hpp"
#include "image_test_support.hpp"
#include "jpeg_fixture.hpp"
#include "jpg.hpp"
#include "ratio.hpp"
#include "removed_at_exit.hpp"

namespace {

// The raw pixels, the encoded files and the row flip all take their size from these, but the text
// main prints spells out 1920 x 1080 itself, so a new size has to be changed there too.
const int width = 1920, height = 1080;

// Smooth gradients with a little noise and flat runs, as a photo or a
// painted texture has; top row first.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    // A fixed seed makes every run decode the same picture. It must not be zero: the shifts and
    // exclusive-ors below would then give zero for ever.
    uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            // Squares of 64 x 64 pixels, flat where column plus row of the square divides by 3. In
            // the top row, x = 0 to 63 is flat, 64 to 191 is graded and 192 to 255 is flat again,
            // so a scan line holds both long runs and noisy stretches.
            const bool flat = (x / 64 + y / 64) % 3 == 0;
            p[0] = static_cast<unsigned char>(flat ? 40 : x * 255 / width + (noise & 7));
            p[1] = static_cast<unsigned char>(flat ? 90 : y * 255 / height + (noise >> 8 & 7));
            p[2] = static_cast<unsigned char>(flat ? 160 : (x + y) * 255 / (width + height) + (noise >> 16 & 7));
        }
    }
    return pixels;
}

// Run-length packets as a TGA writer makes them: runs of equal pixels, raw
// packets for the rest, never more than 128 pixels a packet.
std::string runLengthTga(const std::vector<unsigned char>& rgb) {
    std::string file = imagetest::text(imagetest::tgaHeader(10, width, height, 24));
    const size_t count = static_cast<size_t>(width) * height;
    // TGA stores blue first, while the input is red first. A pixel comes back as a three-byte
    // string, so the same helper serves for comparing and for appending.
    auto bgr = [&](size_t i) { return std::string{char(rgb[i * 3 + 2]), char(rgb[i * 3 + 1]), char(rgb[i * 3])}; };
    for (size_t i = 0; i < count;) {
        size_t run = 1;
        while (i + run < count && run < 128 && bgr(i + run) == bgr(i)) ++run;
        if (run > 1) {
            // The top bit marks a run and the low seven bits hold its length less one: 64 equal
            // pixels give 191, which is 128 + 63, and the longest run, 128, gives 255.
            file += static_cast<char>(127 + run);
            file += bgr(i);
            i += run;
            continue;
        }
        // Pixel i starts no run, so it goes in unchecked. The packet ends at a pixel equal to the
        // one before it, which leaves a run's first pixel in the raw packet: A B C C C becomes raw
        // A B C, then a run of two C.
        size_t raw = 1;
        while (i + raw < count && raw < 128 && bgr(i + raw) != bgr(i + raw - 1)) ++raw;
        // With the top bit clear the byte means a raw packet, again length less one: 0 for one
        // pixel, 127 for 128.
        file += static_cast<char>(raw - 1);
        for (size_t k = 0; k < raw; ++k) file += bgr(i + k);
        i += raw;
    }
    return file;
}

struct Files {
    std::string folder, jpg, bmp, tga, rleTga;
};

// The files are made on the first call and shared by all later ones. The benchmarks call this
// while preparing arguments, before their timing loops start, so encoding and writing are never
// timed.
const Files& files() {
    static const Files made = [] {
        Files f;
        // The process id keeps runs going on at the same time in separate folders.
        f.folder =
            (std::filesystem::temp_directory_path() / ("orrery-bench-images-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(f.folder);
        f.jpg = f.folder + "/picture.jpg";
        f.bmp = f.folder + "/picture.bmp";
        f.tga = f.folder + "/picture.tga";
        f.rleTga = f.folder + "/picture-rle.tga";
        std::vector<unsigned char> top = picture();
        std::FILE* out = std::fopen(f.jpg.c_str(), "wb");
        std::string jpeg = encodeJpeg(top, width, height, 3, 90);
        std::fwrite(jpeg.data(), 1, jpeg.size(), out);
        std::fclose(out);
        // The image record is bottom row first.
        std::vector<unsigned char> bottom(top.size());
        const size_t row = static_cast<size_t>(width) * 3;
        // Row 0 lands in row 1079 and row 1079 in row 0.
        for (int y = 0; y < height; ++y)
            std::copy(top.begin() + y * row, top.begin() + (y + 1) * row, bottom.begin() + (height - 1 - y) * row);
        ImageData image = imageRecord(PixelArray::borrow(bottom.data(), bottom.size()), width, height, 3);
        Path path;
        path.setAbsolute(String(f.bmp));
        bmp.save(path, image);
        path.setAbsolute(String(f.tga));
        tga.save(path, image);
        out = std::fopen(f.rleTga.c_str(), "wb");
        // Built from the same bottom-first pixels as the image record, so both TGA files start
        // from the same data.
        std::string rle = runLengthTga(bottom);
        std::fwrite(rle.data(), 1, rle.size(), out);
        std::fclose(out);
        return f;
    }();
    // Constructed after made, so it is destroyed before it at exit, while the folder's name still
    // exists.
    static const RemovedAtExit removal{made.folder};
    return made;
}

// A template because the three codecs are separate objects that need share only a load(path) call.
// The path is built outside the loop and not timed; the image is destroyed inside it, so its
// release counts, as stbi_image_free does in decodeStb.
template <class Codec>
void decodeOurs(benchmark::State& state, Codec& codec, const std::string& file) {
    Path path;
    path.setAbsolute(String(file));
    for (auto _ : state) {
        ImageData image = codec.load(path);
        if (!image.loaded) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(image.data.get());
    }
}

void decodeStb(benchmark::State& state, const std::string& file) {
    for (auto _ : state) {
        int w = 0, h = 0, components = 0;
        // The final 0 asks for the channels the file has, so no conversion is added to stb_image's
        // time.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &components, 0);
        if (!pixels) state.SkipWithError("not loaded");
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void BM_Jpeg_Orrery(benchmark::State& state) { decodeOurs(state, jpg, files().jpg); }
void BM_Jpeg_Stb(benchmark::State& state) { decodeStb(state, files().jpg); }
void BM_Bmp_Orrery(benchmark::State& state) { decodeOurs(state, bmp, files().bmp); }
void BM_Bmp_Stb(benchmark::State& state) { decodeStb(state, files().bmp); }
void BM_Tga_Orrery(benchmark::State& state) { decodeOurs(state, tga, files().tga); }
void BM_Tga_Stb(benchmark::State& state) { decodeStb(state, files().tga); }
void BM_TgaRle_Orrery(benchmark::State& state) { decodeOurs(state, tga, files().rleTga); }
void BM_TgaRle_Stb(benchmark::State& state) { decodeStb(state, files().rleTga); }

BENCHMARK(BM_Jpeg_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tga_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tga_Stb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRle_Orrery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TgaRle_Stb)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    // The strings must match the registered function names exactly, since the reporter finds the
    // times by them.
    const struct {
        const char* format;
        const char* ours;
        const char* theirs;
    } pairs[] = {{"JPEG", "BM_Jpeg_Orrery", "BM_Jpeg_Stb"},
                 {"BMP", "BM_Bmp_Orrery", "BM_Bmp_Stb"},
                 {"TGA", "BM_Tga_Orrery", "BM_Tga_Stb"},
                 {"run-length TGA", "BM_TgaRle_Orrery", "BM_TgaRle_Stb"}};
    for (const auto& pair : pairs) {
        double ours = 0, theirs = 0;
        // The times are in seconds, hence the 1e3. The ratio is theirs over ours: 2 ms against 4
        // ms prints 2.00x, and a figure below 1 means stb_image was quicker.
        if (reporter.times(pair.ours, pair.theirs, ours, theirs))
            std::printf("%s 1920 x 1080: Orrery %.2f ms, stb_image %.2f ms, Orrery decodes %.2fx as fast\n",
                        pair.format, ours * 1e3, theirs * 1e3, theirs / ours);
    }
    return 0;
}
