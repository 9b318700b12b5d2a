// Turns a screenshot the engine saved as BMP into a PNG for the documentation.
//   bmp2png <in.bmp> <out.png>
#include <png.h>

#include <cstdio>
#include <vector>

#include "FileIo.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmp2png <in.bmp> <out.png>\n");
        // Wrong usage exits with 2, a file that cannot be read or written with 1.
        return 2;
    }
    Path in;
    in.setAbsolute(argv[1]);
    const ImageData image = readImageFile(in);
    // The loop below copies three bytes per pixel, so grey images are refused. A fourth byte is
    // accepted and dropped.
    if (!image.loaded || !image.holdsPixels() || image.bytesPerPixel < 3) {
        std::fprintf(stderr, "could not read %s as a colour image\n", argv[1]);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in any later png call
    // also ends in this branch.
    if (!info || setjmp(png_jmpbuf(png))) {
        // Copes with null pointers, which is what remains when either structure could not be
        // created.
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The record holds the bottom row first; a PNG starts at the top.
    std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = image.data[(static_cast<size_t>(y) * image.width + x) * image.bytesPerPixel + c];
        // Rows go out one at a time, so a single row buffer is enough.
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the buffered bytes, so a full disk may show up only here and has to count as
    // failure.
    return std::fclose(out) == 0 ? 0 : 1;
}
