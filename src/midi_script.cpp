// The Lua globals midiCallbacks and midi.

#include "OrvoMidi.hpp"
#include "script.hpp"

bool OrvoMidi::scriptInit() {
    // A failing chunk is reported on the console by the host; the tables are
    // plain Lua globals that scripts may replace wholesale.
    //: midiCallbacks: the functions given to midi.registerCallback, in order; the engine receives no MIDI and calls
    //:   none of them.
    script()->run("midiCallbacks={}");
    //: midi: MIDI input: this engine opens no MIDI device.
    //: midi.registerCallback(f): appends the function f to midiCallbacks. Returns nothing.
    script()->run("midi={registerCallback=function(func) midiCallbacks[#midiCallbacks+1]=func end}");
    return true;
}
