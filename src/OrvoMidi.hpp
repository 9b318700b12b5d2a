#pragma once

// MIDI input. There is no device side: scripts get a place to register
// callbacks (the Lua globals midiCallbacks and midi), and the start-up and
// the frame call init and perFrame like any input component, but no MIDI
// message arrives and no callback is ever called.
class OrvoMidi {
public:
    OrvoMidi();
    ~OrvoMidi();

    // Creates midiCallbacks = {} and midi.registerCallback(func), which
    // appends func to midiCallbacks.
    bool scriptInit();
    bool init();
    void perFrame();
};

extern OrvoMidi orvoMidi;
