// The water's variant program is made from a program file's text, which a
// game may ship: reading it by lines and dropping the depth line must take
// any bytes, leave no depth line behind, end every line and drop nothing else.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "water.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);
    const String variant = withoutDepthLine(text);
    if (variant.find(waterDepthLine) != String::npos) std::abort();
    if (!variant.empty() && variant.back() != '\n') std::abort();
    if (variant.size() > text.size() + 1) std::abort();
    // Without a depth line in the text, only a missing last newline is added.
    if (text.find(waterDepthLine) == String::npos) {
        String ended = text;
        if (!ended.empty() && ended.back() != '\n') ended += '\n';
        if (variant != ended) std::abort();
    }
    return 0;
}
