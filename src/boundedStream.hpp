#pragma once

// A read-only stream over one span of a file, as the image codecs take it:
// reading stops at the span's end, and seeking and telling count from its
// start, so a codec handed one stored file of a texture library can neither
// read its neighbours nor be told a length the library does not hold.

#include <cstdint>
#include <cstdio>

// The span [start, start + length) of the file, positioned at its start;
// null when the file cannot be opened or positioned. Closing the stream
// closes the file.
std::FILE* openBoundedStream(const char* file, uint64_t start, uint64_t length);
