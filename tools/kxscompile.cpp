// Compiles a Lua script into a compiled script file (".kxs"), optionally signed.
//   kxscompile <in.lua> <out.kxs> [--sign keyfile]
#include <cstdio>
#include <cstring>
#include <string>

#include "kxs.hpp"

int main(int argc, char** argv) {
    const char* keyfile = nullptr;
    if (argc == 5 && std::strcmp(argv[3], "--sign") == 0) {
        keyfile = argv[4];
    } else if (argc != 3) {
        std::fprintf(stderr, "usage: kxscompile <in.lua> <out.kxs> [--sign keyfile]\n");
        return 2;
    }
    std::string error = kxsCompile(argv[1], argv[2], keyfile);
    if (!error.empty()) {
        std::fprintf(stderr, "kxscompile: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
