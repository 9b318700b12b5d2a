#include "script_file.hpp"

#include <cstdio>
#include <string>

#include "MacOs.hpp"
#include "script_kxs.hpp"

ScriptFileOutcome runScriptFile(lua_State* L, const Path& file) {
    String absolute = file.getAbsolute();
    String relative = file.getRelative();
    ScriptFileOutcome outcome;
    if (isPipe(absolute)) {
        outcome.failure = LuaOutcome::loading;
        outcome.error = "cannot open " + relative + " (a pipe, not a file)";
        return outcome;
    }
    std::string chunk;
    KxsRead kind = KxsRead::notCompiled;
    if (FILE* in = std::fopen(absolute.c_str(), "rb")) {
        kind = readCompiledScript(in, chunk);
        std::fclose(in);
    }

    outcome.compiled = kind != KxsRead::notCompiled;
    if (kind == KxsRead::truncated) {
        outcome.failure = LuaOutcome::loading;
        outcome.error = relative + ": compiled script shorter than its 260-byte header";
        return outcome;
    }
    LuaOutcome ran = kind == KxsRead::compiled ? protectedRun(L, chunk.data(), chunk.size(), relative.c_str())
                                               : protectedRunFile(L, absolute.c_str());
    static_cast<LuaOutcome&>(outcome) = ran;
    return outcome;
}
