// Loading sound files: a WAV file whole into one OpenAL buffer, an Ogg Vorbis
// file opened for streaming, and, without a device, sounds that only keep time.

#include <cstdlib>
#include <memory>
#include <new>

#include "Audio.hpp"
#include "AudioDevice.hpp"
#include "AudioOgg.hpp"
#include "AudioSource.hpp"
#include "AudioWav.hpp"
#include "Log.hpp"
#include "MacOs.hpp"
#include "ScriptConsole.hpp"
#include "hardware.hpp"

namespace {

String alText(ALenum error) { return String(al().getString(error)); }

// A WAV file that loads but holds nothing to hear says why, so that a silent
// sound is not taken for a working one.
void noteNoSamples(const WavContents& contents, const String& rel) {
    if (contents.noSamples)
        console()->write("audio warning: file '" + rel + "' holds no samples: " + contents.noSamples);
}

// A sound being loaded. Unless it registers, it is freed when the load ends,
// by a failure or by running out of memory on the way (which closes its open
// decoder, and with it the file).
class Pending {
public:
    Pending(const Path& path, int type) : sound(new AudioSource()) {
        sound->type = type;
        sound->path = path;
    }

    AudioSource* operator->() const { return sound.get(); }
    // Registers the sound with the manager, which owns it from then on; its id.
    int keep(Audio& manager) {
        const int id = manager.registerSound(sound.get());
        sound.release();
        return id;
    }

private:
    std::unique_ptr<AudioSource> sound;
};

}  // namespace

int Audio::load(Path path) {
    String rel = path.getRelative();
    if (!os()->fileExists(path)) {
        logs()[logAudio].write("[AudioObject] Error, file '" + rel + "' doesn't exist");
        console()->write("audio error: file '" + rel + "' doesn't exist");
        return -1;
    }
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i]->path == path)
            console()->write("NOTE: the file " + rel +
                             " was already loaded as another audio object.  This is not an error, but may not be "
                             "what was intended");

    String extension = path.getExtension();
    try {
        if (extension == "wav") return hardware.audio ? loadWav(path) : loadFakeWav(path);
        if (extension == "ogg") return hardware.audio ? loadOggStream(path) : loadFakeOgg(path);
    } catch (const std::bad_alloc&) {
        // The sound is refused and the engine goes on.
        logs()[logAudio].write("[AudioObject] error: out of memory loading file '" + rel + "'");
        console()->write("audio error: out of memory loading file '" + rel + "'");
        return -1;
    }
    String unknown = "unknown filetype '" + extension + "' for file '" + rel + "'";
    logs()[logAudio].write("[AudioObject] error: " + unknown);
    console()->write("audio error: " + unknown);
    return -1;
}

int Audio::loadWav(Path path) {
    String rel = path.getRelative();
    Pending sound(path, 0);
    for (int i = 0; i < 6; ++i) al().getError();
    al().genBuffers(1, &sound->buffer);
    ALenum error = al().getError();
    if (error != AL_NO_ERROR) {
        logs()[logAudio].write("[AudioObject] Error loading file:" + rel + ", " + alText(error));
        console()->write("audio error: could not load file '" + rel + "', " + alText(error));
        return -1;
    }

    al().getError();
    WavContents contents = readWav(path.getAbsolute().c_str(), true);
    sound->format = contents.format;
    sound->stereo = contents.format == AL_FORMAT_STEREO8 || contents.format == AL_FORMAT_STEREO16;
    al().bufferData(sound->buffer, contents.format, contents.data, contents.size, contents.frequency);
    std::free(contents.data);
    error = al().getError();
    if (error != AL_NO_ERROR) {
        logs()[logAudio].write("[AudioObject] Error loading file:" + rel + ", " + alText(error));
        console()->write("audio error: could not loading file '" + rel + "', " + alText(error));
        return -1;
    }

    al().genSources(1, &sound->alSource);
    sound->hasAlSource = true;
    sound->slot = addSlot(sound->alSource);
    al().sourcei(sound->alSource, AL_BUFFER, ALint(sound->buffer));
    al().sourcef(sound->alSource, AL_PITCH, 1.0f);
    al().sourcef(sound->alSource, AL_GAIN, 1.0f);
    al().sourcei(sound->alSource, AL_LOOPING, sound->loop);
    error = al().getError();
    if (error != AL_NO_ERROR) {
        logs()[logAudio].write("[AudioObject] Error 2 loading file:" + rel);
        console()->write("audio wav error: error '" + alText(error) + "' loading file '" + rel + "'");
        // The slot goes with the sound, so that the next sound registered does not inherit it.
        dropLastSlot();
        return -1;
    }
    noteNoSamples(contents, rel);
    return sound.keep(*this);
}

int Audio::loadOggStream(Path path) {
    String rel = path.getRelative();
    Pending sound(path, 1);
    sound->streaming = true;
    al().getError();
    sound->file = openToRead(path.getAbsolute());
    if (sound->file == nullptr) {
        console()->write("Could not open Ogg file.");
        return -1;
    }
    OggDescription description;
    int result = openOgg(sound->file, &sound->vorbisFile, description);
    if (result < 0) {
        std::fclose(sound->file);
        sound->file = nullptr;
        console()->write("Could not open Ogg stream. " + errorString(result));
        return -1;
    }
    sound->vorbisInfo = description.info;
    sound->format = description.format;
    sound->stereo = description.stereo;
    sound->length = description.length;

    al().getError();
    al().genBuffers(2, sound->streamBuffers);
    al().genSources(1, &sound->alSource);
    ALenum error = al().getError();
    bool slotAdded = false;
    if (error == AL_NO_ERROR) {
        sound->hasAlSource = true;
        sound->slot = addSlot(sound->alSource);
        slotAdded = true;
    } else if (error == AL_INVALID_VALUE || error == AL_OUT_OF_MEMORY) {
        // OpenAL has no source left: the sound takes one from the pool when it plays.
        sound->hasAlSource = false;
    } else {
        return -1;
    }
    error = al().getError();
    if (error != AL_NO_ERROR) {
        logs()[logAudio].write("[AudioObject] Error 2 loading file:" + rel);
        console()->write("audio ogg error: error '" + alText(error) + "' loading file '" + rel + "'");
        if (slotAdded) dropLastSlot();
        return -1;
    }
    return sound.keep(*this);
}

int Audio::loadFakeWav(Path path) {
    Pending sound(path, 0);
    if (!os()->fileExists(path)) {
        console()->write("audio error: i/o error, could not open off file '" + path.getRelative() + "'");
        return -1;
    }
    WavContents contents = readWav(path.getAbsolute().c_str(), false);
    sound->fakeLength = wavSeconds(contents);
    noteNoSamples(contents, path.getRelative());
    return sound.keep(*this);
}

int Audio::loadFakeOgg(Path path) {
    String rel = path.getRelative();
    Pending sound(path, 1);
    sound->file = openToRead(path.getAbsolute());
    if (sound->file == nullptr) {
        console()->write("audio error: i/o error, could not open off file '" + rel + "'");
        return -1;
    }
    OggDescription description;
    if (openOgg(sound->file, &sound->vorbisFile, description) < 0) {
        std::fclose(sound->file);
        sound->file = nullptr;
        console()->write("audio error: could not open ogg stream '" + rel + "'");
        return -1;
    }
    sound->vorbisInfo = description.info;
    sound->fakeLength = description.length;
    return sound.keep(*this);
}
