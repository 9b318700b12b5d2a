// Feeds arbitrary bytes to the String record reader, reading records until one
// fails, and checks that every text read writes back to a record that reads the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "String.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (;;) {
        const std::streamoff before = in.tellg();
        String text;
        if (!text.read(&in)) break;
        const std::streamoff after = in.tellg();
        // Each record moves the stream forward by at least its length field.
        if (after < before + 4) std::abort();

        std::stringstream copy;
        if (!text.write(&copy)) std::abort();
        if (static_cast<std::streamoff>(copy.str().size()) != text.filesize()) std::abort();
        String back;
        if (!back.read(&copy) || back != text) std::abort();
    }
    return 0;
}
