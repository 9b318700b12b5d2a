// The Lua globals midiCallbacks and midi.

#include "OrvoMidi.hpp"
#include "script.hpp"

bool OrvoMidi::scriptInit() {
    // A failing chunk is reported on the console by the host; the tables are
    // plain Lua globals that scripts may replace wholesale.
    script()->run("midiCallbacks={}");
    script()->run("midi={registerCallback=function(func) midiCallbacks[#midiCallbacks+1]=func end}");
    return true;
}
