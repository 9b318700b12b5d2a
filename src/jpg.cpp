#include "jpg.hpp"

// libjpeg's header needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "Log.hpp"
#include "MacOs.hpp"

Jpg jpg;

namespace {

// The library's standard error manager with a place to return to: its error
// exit prints the library's message, then jumps back to the read under way
// instead of ending the process.
struct ErrorManager {
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

void my_error_exit(j_common_ptr info) {
    ErrorManager* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->output_message)(info);
    std::longjmp(manager->recovery, 1);
}

// Everything a read touches lives here, outside the frame that calls setjmp,
// so that nothing the jump skips over needs a destructor and no local value
// is left indeterminate by the jump.
struct Decode {
    jpeg_decompress_struct info;
    ErrorManager errors;
    ImageData image;
};

// A file in printing inks (CMYK, or YCCK, which the library turns into CMYK)
// decodes to four inks a pixel; its picture is given in red, green and blue
// like that of every other colour file.
bool inInks(const jpeg_decompress_struct& info) { return info.out_color_space == JCS_CMYK; }

// One row of inks to red, green and blue. Adobe's writers store every ink
// inverted (255 for none), the others as printed (0 for none).
void inksToRgb(const JSAMPLE* inks, unsigned char* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, inks += 4, rgb += 3) {
        const int light = inverted ? inks[3] : 255 - inks[3];
        for (int c = 0; c < 3; ++c) {
            const int clear = inverted ? inks[c] : 255 - inks[c];
            rgb[c] = static_cast<unsigned char>((clear * light + 127) / 255);
        }
    }
}

void takeSizes(Decode& decode) {
    ImageData& image = decode.image;
    image.width = static_cast<int>(decode.info.output_width);
    image.height = static_cast<int>(decode.info.output_height);
    image.bytesPerPixel = inInks(decode.info) ? 3 : static_cast<unsigned int>(decode.info.output_components);
    image.bitsPerPixel = 8 * static_cast<int>(image.bytesPerPixel);
    image.dataSize = static_cast<int>(static_cast<uint64_t>(image.width) * image.height * image.bytesPerPixel);
}

// Raises the library's error for an image larger than the readers take, so
// that it goes the way of every other decoding error.
void refuseOversized(Decode& decode) {
    if (!imageSidesAllowed(decode.info.output_width, decode.info.output_height) || decode.info.output_components < 1 ||
        decode.info.output_components > 4) {
        decode.info.err->msg_code = JERR_IMAGE_TOO_BIG;
        decode.info.err->msg_parm.i[0] = static_cast<int>(imageSideLimit());
        (*decode.info.err->error_exit)(reinterpret_cast<j_common_ptr>(&decode.info));
    }
}

// What the library may hold at once while it decodes an image of the largest
// sides: a progressive file keeps every component's coefficients (two bytes
// a sample, at most four components) until its last scan, and a little more
// for its tables and rows. Past it the library fails the decode.
long memoryBudget() {
    const long side = imageSideLimit();
    return side * side * 4 * 2 + (64L << 20);
}

// The bytes of the file not yet read: what the library holds in its buffer
// and what the stream holds past its position (the stream may be a span of
// a larger file, which ends where the span does); -1 when it cannot tell.
long bytesLeft(const Decode& decode, std::FILE* file) {
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here + static_cast<long>(decode.info.src->bytes_in_buffer);
}

// Whether the file is too short to hold its first scan. A sequential
// Huffman-coded scan codes every block of its components with a DC and an AC
// code of a bit at least each, so a file with fewer bytes than a quarter of
// the scan's blocks ends inside it, and the library would fill the rest in
// and warn only after the decode made its whole-image buffers. Progressive
// and arithmetic-coded files can code blocks in less (or leave scans out), and
// are left to the library.
bool tooShortForItsScan(const Decode& decode, std::FILE* file) {
    const jpeg_decompress_struct& info = decode.info;
    if (info.progressive_mode || info.arith_code || info.comps_in_scan < 1) return false;
    uint64_t blocks = 0;
    if (info.comps_in_scan == 1) {
        const jpeg_component_info& c = *info.cur_comp_info[0];
        blocks = static_cast<uint64_t>(c.width_in_blocks) * c.height_in_blocks;
    } else {
        const uint64_t mcuWidth = static_cast<uint64_t>(info.max_h_samp_factor) * DCTSIZE;
        const uint64_t mcuHeight = static_cast<uint64_t>(info.max_v_samp_factor) * DCTSIZE;
        uint64_t perMcu = 0;
        for (int i = 0; i < info.comps_in_scan; ++i)
            perMcu +=
                static_cast<uint64_t>(info.cur_comp_info[i]->h_samp_factor) * info.cur_comp_info[i]->v_samp_factor;
        blocks =
            (info.image_width + mcuWidth - 1) / mcuWidth * ((info.image_height + mcuHeight - 1) / mcuHeight) * perMcu;
    }
    const long left = bytesLeft(decode, file);
    return left >= 0 && static_cast<uint64_t>(left) < blocks / 4;
}

// Steps that may jump back to the recovery point.
void decodeInto(Decode& decode, std::FILE* file, bool headerOnly) {
    jpeg_create_decompress(&decode.info);
    decode.info.mem->max_memory_to_use = memoryBudget();
    jpeg_stdio_src(&decode.info, file);
    jpeg_read_header(&decode.info, TRUE);
    // The sizes are refused before the decode starts: starting it reads every
    // scan of a progressive file into whole-image arrays.
    jpeg_calc_output_dimensions(&decode.info);
    refuseOversized(decode);
    if (headerOnly) {
        takeSizes(decode);
        decode.image.loaded = true;
        jpeg_destroy_decompress(&decode.info);
        return;
    }
    // Refused as the decode would refuse it in the end (its warning), before
    // the library's whole-image buffers and the picture's are made.
    if (tooShortForItsScan(decode, file)) {
        jpeg_destroy_decompress(&decode.info);
        decode.image.error = "corrupt data in jpg";
        return;
    }
    jpeg_start_decompress(&decode.info);
    takeSizes(decode);
    ImageData& image = decode.image;
    image.data = newPixels(static_cast<size_t>(image.dataSize));
    if (!image.data) {
        decode.info.err->msg_code = JERR_OUT_OF_MEMORY;
        (*decode.info.err->error_exit)(reinterpret_cast<j_common_ptr>(&decode.info));
    }
    // Scanline k (0 the top of the picture) becomes row height - 1 - k.
    const size_t rowBytes = static_cast<size_t>(image.width) * image.bytesPerPixel;
    JSAMPARRAY inks = nullptr;
    if (inInks(decode.info))
        inks = (*decode.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decode.info), JPOOL_IMAGE,
                                                decode.info.output_width * 4, 1);
    while (decode.info.output_scanline < decode.info.output_height) {
        JSAMPROW row = image.data.get() + (image.height - 1 - static_cast<int>(decode.info.output_scanline)) * rowBytes;
        if (!inks) {
            jpeg_read_scanlines(&decode.info, &row, 1);
        } else if (jpeg_read_scanlines(&decode.info, inks, 1) == 1) {
            inksToRgb(inks[0], row, decode.info.output_width, decode.info.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&decode.info);
    jpeg_destroy_decompress(&decode.info);
    if (decode.errors.standard.num_warnings > 0)
        image.error = "corrupt data in jpg";
    else
        image.loaded = true;
}

ImageData read(std::FILE* file, bool headerOnly) {
    Decode* decode = new Decode();
    decode->info.err = jpeg_std_error(&decode->errors.standard);
    decode->errors.standard.error_exit = my_error_exit;
    if (setjmp(decode->errors.recovery) == 0) {
        decodeInto(*decode, file, headerOnly);
    } else {
        // Rows the decoder never reached hold zeros rather than whatever the
        // allocator left there.
        ImageData& image = decode->image;
        if (image.data && decode->info.output_scanline < decode->info.output_height)
            std::memset(image.data.get(), 0,
                        static_cast<size_t>(image.height - static_cast<int>(decode->info.output_scanline)) *
                            static_cast<size_t>(image.width) * image.bytesPerPixel);
        jpeg_destroy_decompress(&decode->info);
        logs()[logMain].write("JPEG ERRPR");
        decode->image.error = "jpeg error";
        decode->image.loaded = false;
    }
    std::fclose(file);
    ImageData image = decode->image;
    delete decode;
    return image;
}

std::FILE* open(const Path& path, ImageData& failure) {
    std::FILE* file = openToRead(path.getAbsolute());
    if (!file) failure.error = "can't open " + path.getAbsolute();
    return file;
}

}  // namespace

ImageData Jpg::load(Path path) {
    ImageData failure;
    std::FILE* file = open(path, failure);
    return file ? load(file, path) : failure;
}

ImageData Jpg::load(std::FILE* file, Path path) { return read(file, false); }

ImageData Jpg::loadHeader(Path path) {
    ImageData failure;
    std::FILE* file = open(path, failure);
    return file ? loadHeader(file, path) : failure;
}

ImageData Jpg::loadHeader(std::FILE* file, Path path) { return read(file, true); }
