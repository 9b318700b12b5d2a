#pragma once

// JPEG files made by the tests themselves, encoded with libjpeg.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

// Encodes width x height pixels of 1 (grey), 3 (RGB) or 4 (CMYK inks, stored
// as given, with Adobe's marker) components, given top row first as a JPEG
// file stores them; in several scans when progressive, with a restart marker
// after every restartRows rows of blocks when not 0. The inks are coded as
// YCCK when ycck is true.
inline std::string encodeJpeg(const std::vector<unsigned char>& pixels, int width, int height, int components,
                              int quality = 90, bool progressive = false, int restartRows = 0, bool ycck = false) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = restartRows;
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + info.next_scanline * rowBytes;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return file;
}

// A picture whose top half is one colour and bottom half another.
inline std::string twoBandJpeg(int width, int height, const unsigned char top[3], const unsigned char bottom[3]) {
    std::vector<unsigned char> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) pixels.push_back(y < height / 2 ? top[c] : bottom[c]);
    return encodeJpeg(pixels, width, height, 3);
}
