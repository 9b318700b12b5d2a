#pragma once

// The sound manager: every loaded sound, the shared pool of OpenAL sources
// ("slots"), the master volume and the listener, which follows the current
// level's camera. Without a device the engine runs silent and sounds only
// keep time.

#include <AL/al.h>
#include <AL/alc.h>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "os.h"

class AudioSource;

class Audio {
public:
    bool initialized = false;     // the device is started and the distance model set
    Array<AudioSource*> sources;  // every sound loaded; the index is its id; never shrinks
    Array<ALuint> slotSources;    // the pool: slot i is this source
    Array<float> slotUse;         // 1 while the holder wants its slot, 0 when another may take it
    Array<int> slotOwner;         // id of the sound holding each slot
    float masterVolume = 1;       // Lua audio.volume, clamped every frame
    float dopplerFactor = 100;

    // The device and context opened at start-up, closed at exit.
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the device; false (sound stays off) when it cannot.
    bool init();
    // Registers the Lua table audio; always true.
    bool scriptInit();
    // Every sound's step in id order, then the listener.
    void perFrame();
    bool deInit();

    // Loads a sound file; its id, or -1 when nothing was registered.
    int load(Path path);
    int loadWav(Path path);
    int loadOggStream(Path path);
    int loadFakeWav(Path path);
    int loadFakeOgg(Path path);

    // Adds a slot holding source for the sound registered next; its index.
    int addSlot(ALuint source);
    // Takes the last slot out of the pool again (a load that failed after adding it).
    void dropLastSlot();
    // Appends the sound to sources; its id.
    int registerSound(AudioSource* sound);
    // Closes what start-up opened.
    void closeDevice();
};

extern Audio audio;

// The device start-up: the default device when it speaks OpenAL 1.1, else
// the one named "Generic Software". Ignores both arguments.
bool alutInit(int* argc, signed char** argv);
