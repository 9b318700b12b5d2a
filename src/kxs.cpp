#include "kxs.hpp"

#include <cstdio>
#include <cstring>

// lua5.1-c++ is built as C++: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

#include "replaceFile.hpp"
#include "rsa.hpp"

namespace {

int appendChunk(lua_State*, const void* data, size_t size, void* chunk) {
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(data), size);
    return 0;
}

// The chunk of a Lua source file as lua_dump writes it, or an error text.
bool compileLua(const char* source, std::string& chunk, std::string& error) {
    lua_State* L = luaL_newstate();
    if (!L) {
        error = "cannot create a Lua state";
        return false;
    }
    bool ok = luaL_loadfile(L, source) == 0;
    if (ok) {
        ok = lua_dump(L, appendChunk, &chunk) == 0;
        if (!ok) error = "cannot dump the chunk";
    } else {
        const char* message = lua_tostring(L, -1);
        error = message ? message : "cannot load the script";
    }
    lua_close(L);
    return ok;
}

// A failed write leaves whatever the target was: no half-written script.
bool writeCompiled(const char* target, const std::string& chunk, const unsigned char* signature) {
    char header[kxsHeaderSize] = {};
    std::memcpy(header, kxsMagic, 4);
    if (signature) std::memcpy(header + kxsSignatureOffset, signature, kxsSignatureSize);
    return replaceFileStdio(target, [&](FILE* file) {
        return std::fwrite(header, 1, sizeof header, file) == sizeof header &&
               std::fwrite(chunk.data(), 1, chunk.size(), file) == chunk.size();
    });
}

}  // namespace

std::string kxsCompile(const char* source, const char* target, const char* keyfile) {
    std::string chunk, error;
    if (!source || !target) return "no file given";
    if (!compileLua(source, chunk, error)) return error;
    // Signed before anything is written, so that a key that cannot sign
    // leaves the target as it was (a script compiled earlier stays).
    unsigned char signature[kxsSignatureSize];
    if (keyfile) {
        error =
            rsa_sign_payload(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), keyfile, signature);
        if (!error.empty()) return error;
    }
    if (!writeCompiled(target, chunk, keyfile ? signature : nullptr))
        return std::string("cannot write '") + target + "'";
    return "";
}
