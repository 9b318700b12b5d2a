#pragma once

// Large blocks about to be filled (a big mesh's vertices) are backed by
// transparent huge pages where the kernel grants them on request: a fresh
// block then costs one fault per 2 MB instead of one per 4 KB page. Only the
// whole 2 MB pages inside the block are asked for; a kernel without them, or
// a refusal, leaves the block as it was. The contents never change.

#include <cstddef>

void adviseHugePages(const void* start, size_t bytes);
