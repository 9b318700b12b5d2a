#pragma once

// A large block about to be filled whole (a big mesh's vertex list) is made
// ready in as few steps as the kernel allows: its whole 2 MB pages are asked
// for as transparent huge pages, where the system grants them on request, and
// all of its pages are then faulted in by one call instead of one fault per
// page as the filling reaches them. A kernel without either, or a refusal,
// leaves the block to be faulted in page by page. The contents never change.

#include <cstddef>

void prepareLargeBlock(void* start, size_t bytes);
