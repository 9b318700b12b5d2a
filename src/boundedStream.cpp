/*
 * Wraps a file in a custom stdio stream whose callbacks see one span of it, with a heap-allocated
 * Span passed to each callback as the cookie and owning the file until closeSpan releases both.
 */
#include "boundedStream.hpp"

#include <sys/types.h>

#include <new>

namespace {

struct Span {
    std::FILE* file;
    uint64_t start;
    uint64_t length;
    uint64_t position;  // from the span's start
};

ssize_t readSpan(void* cookie, char* buffer, size_t size) {
    Span* span = static_cast<Span*>(cookie);
    if (span->position >= span->length) return 0;
    // Cannot wrap, since a position at or past the end has already returned; with length 10 and
    // position 8, a request for 4 is cut to 2.
    const uint64_t left = span->length - span->position;
    if (size > left) size = static_cast<size_t>(left);
    if (fseeko(span->file, static_cast<off_t>(span->start + span->position), SEEK_SET) != 0) return -1;
    const size_t got = std::fread(buffer, 1, size, span->file);
    span->position += got;
    return static_cast<ssize_t>(got);
}

int seekSpan(void* cookie, off64_t* offset, int whence) {
    Span* span = static_cast<Span*>(cookie);
    const int64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<int64_t>(span->position)
                                              : static_cast<int64_t>(span->length);
    const int64_t target = base + *offset;
    if (target < 0) return -1;
    // A target past the end is accepted; the next read then returns 0.
    span->position = static_cast<uint64_t>(target);
    *offset = target;
    return 0;
}

int closeSpan(void* cookie) {
    Span* span = static_cast<Span*>(cookie);
    const int result = std::fclose(span->file);
    delete span;
    return result;
}

}  // namespace

std::FILE* openBoundedStream(const char* file, uint64_t start, uint64_t length) {
    std::FILE* underlying = std::fopen(file, "rb");
    if (!underlying) return nullptr;
    Span* span = new (std::nothrow) Span{underlying, start, length, 0};
    cookie_io_functions_t functions = {readSpan, nullptr, seekSpan, closeSpan};
    std::FILE* stream = span ? fopencookie(span, "rb", functions) : nullptr;
    // Without a stream closeSpan never runs, so both are released here; deleting a null span does
    // nothing.
    if (!stream) {
        delete span;
        std::fclose(underlying);
    }
    return stream;
}
