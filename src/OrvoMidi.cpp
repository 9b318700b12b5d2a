#include "OrvoMidi.hpp"

OrvoMidi orvoMidi;

OrvoMidi::OrvoMidi() {}

OrvoMidi::~OrvoMidi() {}

bool OrvoMidi::init() { return true; }

// No device to poll; this is where incoming messages would be dispatched.
void OrvoMidi::perFrame() {}
