// Reading the chunk of a compiled script file: "KXS1", a 64-byte signature slot and
// reserved bytes up to offset 260, then one Lua chunk (precompiled or source).
#pragma once

#include <cstdio>
#include <string>

enum class KxsRead {
    notCompiled,  // the first four bytes are not "KXS1" (or the file has fewer)
    compiled,     // chunk holds every byte from offset 260 to the end
    truncated     // "KXS1" but the file ends inside its header, or the read failed
};

// Reads from the start of an open file. Only the bytes actually read are kept, so
// nothing is sized from the file's own length.
KxsRead readCompiledScript(FILE* file, std::string& chunk);
