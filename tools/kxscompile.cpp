// Compiles a Lua script into a compiled script file (".kxs"), optionally signed.
//   kxscompile <in.lua> <out.kxs> [--sign keyfile]
// Or works through a list file, as a release build hands it over:
//   kxscompile <list>
// whose first line is "DEST:" + a folder (relative to the working folder) and
// whose other lines name scripts relative to the list's own folder; each is
// compiled into the destination under its own relative name. A line that
// would lead out of either folder is refused.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "kxs.hpp"
#include "projectPaths.hpp"

namespace {

int compileList(const char* listFile) {
    String destination;
    Array<ListedFile> scripts;
    Array<String> refused;
    if (!readToolList(listFile, destination, scripts, refused)) {
        std::fprintf(stderr, "kxscompile: %s is no list (\"DEST:\" first)\n", listFile);
        return 1;
    }
    int status = 0;
    for (const String& line : refused) {
        std::fprintf(stderr, "kxscompile: refused '%s'\n", printable(line).c_str());
        status = 1;
    }
    for (const ListedFile& script : scripts) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(script.target).parent_path(), ignored);
        const std::string error = kxsCompile(script.source.c_str(), script.target.c_str());
        if (!error.empty()) {
            std::fprintf(stderr, "kxscompile: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return compileList(argv[1]);
    const char* keyfile = nullptr;
    if (argc == 5 && std::strcmp(argv[3], "--sign") == 0) {
        keyfile = argv[4];
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: kxscompile <in.lua> <out.kxs> [--sign keyfile] | kxscompile <list>\n");
        return 2;
    }
    std::string error = kxsCompile(argv[1], argv[2], keyfile);
    if (!error.empty()) {
        std::fprintf(stderr, "kxscompile: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
