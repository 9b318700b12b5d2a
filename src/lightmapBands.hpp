#pragma once

// The bake's work spread over the cores in bands of texel rows (or columns).
// Every texel of a lightmap or a shadow mask lies in one row, and a sample's
// row follows from its v alone, so bands of rows can be baked side by side:
// each band's texels see their samples in the same order as in a bake on one
// core, and the images come out byte for byte the same. The filter's steps
// work on rows or on columns that do not depend on one another.

#include <climits>
#include <functional>

// The rows (or columns) from first up to, not including, end.
struct Band {
    int first = 0;
    int end = INT_MAX;
};

// How many threads a bake runs on: one per core.
int bakeThreads();

// Runs work(band) over bands that together hold 0 to count - 1, on up to
// threads threads (the calling one among them), and returns once every band
// is done. Work on different bands must write to different memory and must
// not touch Lua or OpenGL.
void forBands(int count, int threads, const std::function<void(Band)>& work);
