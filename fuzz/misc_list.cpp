// A project's misc list is outside input whose lines become paths: every line
// let through must stay below the folder it is joined to, whatever the bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "projectPaths.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    Array<String> files, refused;
    readPathList(in, files, refused);
    for (const String& file : files) {
        if (file.empty() || file.find('\n') != std::string::npos) std::abort();
        for (unsigned char c : file)
            if (c < 0x20 || c == 0x7f) std::abort();
        // Either separator, joined below a folder and made plain, stays below it.
        std::string slashed = file;
        for (char& c : slashed)
            if (c == '\\') c = '/';
        const std::filesystem::path joined = (std::filesystem::path("/base") / slashed).lexically_normal();
        const std::string plain = joined.string();
        if (plain.compare(0, 6, "/base/") != 0 && plain != "/base") std::abort();
        if (safeName(file) && (file.find_first_of("/\\.") != std::string::npos)) std::abort();
    }
    return 0;
}
