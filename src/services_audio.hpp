#pragma once

// The sound manager as the engine shell sees it: the Lua table audio, the
// device start and the per-frame step. Sound loading and playback come with
// the audio component, which replaces this file pair.

class Audio {
public:
    // True once the device is started.
    bool initialized = false;

    // Starts the OpenAL device (the default one) and checks it speaks OpenAL
    // 1.1; false, with the reason in the audio log, when it cannot. The engine
    // then runs silent.
    bool init();
    // Registers the Lua table audio; always true.
    bool scriptInit();
    // Advances every sound; there are none yet.
    void perFrame();
};

extern Audio audio;
