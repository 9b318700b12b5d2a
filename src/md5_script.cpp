#include "md5_script.hpp"

#include <sys/stat.h>
#include <cstdio>

#include "ScriptConsole.hpp"
#include "md5.hpp"
#include "script.hpp"

namespace {

void resultDigest(lua_State* L, MD5& digest) {
    digest.finalize();
    char* hex = digest.hex_digest();
    Script::result(L, String(hex));
    delete[] hex;
}

}  // namespace

int luaMd5(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const LuaType* text = singleTextArgument(args);
    if (!text) return 0;
    MD5 digest;
    digest.update(reinterpret_cast<const unsigned char*>(text->text.data()),
                  static_cast<unsigned int>(text->text.size()));
    resultDigest(L, digest);
    return 1;
}

// Only a regular file is read (a folder opens here but has no bytes; a pipe could block), and only
// the bytes actually read are digested, a piece at a time.
int luaMd5File(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const LuaType* argument = singleTextArgument(args);
    if (!argument) return 0;
    String notFound = "Error, file '" + argument->text + "' not found";

    String absolute = Path(argument->text).getAbsolute();
    struct stat info;
    FILE* file = nullptr;
    if (stat(absolute.c_str(), &info) == 0 && S_ISREG(info.st_mode)) file = std::fopen(absolute.c_str(), "rb");
    if (file && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(file);
        file = nullptr;
    }
    if (!file) {
        console()->write(notFound);
        return 0;
    }
    MD5 digest;
    unsigned char block[16384];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) digest.update(block, static_cast<unsigned int>(got));
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        console()->write(notFound);
        return 0;
    }
    resultDigest(L, digest);
    return 1;
}

bool md5ScriptInit() {
    //: md5(text): the MD5 digest of text (string), as 32 lowercase hexadecimal digits.
    script()->add("md5", luaMd5);
    //: md5File(path): the MD5 digest of the file path (string, relative to the resource folder), as 32 lowercase
    //:   hexadecimal digits; nothing when the file cannot be read.
    script()->add("md5File", luaMd5File);
    return true;
}
