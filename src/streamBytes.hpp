#pragma once

// How many bytes a stream holds from where it stands: the one length test of
// the readers that must not believe a size written inside a file.

#include <cstdint>
#include <cstdio>
#include <istream>

// The bytes from the stream's position to its end, or UINT64_MAX when the
// stream cannot tell; the position is kept. The std::istream form first
// clears an end-of-file or failure left by an earlier read.
uint64_t streamBytesLeft(std::FILE* file);
uint64_t streamBytesLeft(std::istream& in);
