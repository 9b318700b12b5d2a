/*
 * Lets scripts load sounds and list the slots in use, through functions that scriptInit registers
 * under "audio" and that work on the global audio manager.
 */
#include "AudioScript.hpp"

#include <lua.hpp>

#include "Audio.hpp"
#include "AudioSource.hpp"
#include "ScriptConsole.hpp"
#include "script.hpp"

int luaLoadAudio(lua_State* L) {
    String text = luaL_checkstring(L, 1);
    Script::getArgs(L);
    int id = audio.load(Path(text));
    if (id == -1) {
        console()->write("error loading");
        // With no value returned, the script sees nil rather than a table whose id is -1.
        return 0;
    }
    Script::resultTable(L);
    Script::result(L, "id", float(id));
    return 1;
}

int luaListActive(lua_State* L) {
    Script::getArgs(L);
    for (size_t i = 0; i < audio.slotUse.size(); ++i) {
        // A slot's use drops to 0 when its sound pauses, stops or goes out of range.
        if (!(audio.slotUse[i] > 0)) continue;
        // The sound that holds the slot.
        int owner = i < audio.slotOwner.size() ? audio.slotOwner[i] : -1;
        // An owner of -1, or one past the loaded sounds, leaves the name empty.
        String rel = owner >= 0 && size_t(owner) < audio.sources.size() ? audio.sources[owner]->path.getRelative() : "";
        console()->write(String(audio.slotUse[i]) + " " + rel);
    }
    return 0;
}

bool Audio::scriptInit() {
    LuaType* table = script()->add(String("audio"));
    script()->add("volume", &masterVolume, table);
    script()->add("load", luaLoadAudio, table);
    script()->add("listActive", luaListActive, table);
    return true;
}
