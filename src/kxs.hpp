// Compiled script files (".kxs"): "KXS1", a 64-byte signature slot, reserved
// bytes up to offset 260, then one Lua chunk.
#pragma once

#include <string>

const char kxsMagic[] = "KXS1";
const long kxsSignatureOffset = 4;
const long kxsSignatureSize = 64;
const long kxsHeaderSize = 260;
// Only this much of the chunk is covered by a signature.
const long kxsSignedPayloadLimit = 102400;

// Compiles the Lua source file into a compiled script file and, given a key
// file, signs it. Returns "" on success, else what went wrong; a failed run
// leaves the target as it was (no file, or the one it replaced).
std::string kxsCompile(const char* source, const char* target, const char* keyfile = nullptr);
