/*
 * Starts the OpenAL device, keeps the pool of sources and moves the listener with the camera.
 * init() runs alutInit(), which leaves the device and context it opened in the global audio
 * object, and then sets the distance model. After that perFrame() steps the sounds and copies
 * camera and volume to the listener. A load adds its slots before it registers the sound, because
 * a slot is marked with the id that the next sound will get.
 */
#include "Audio.hpp"

#include "AudioDevice.hpp"
#include "AudioSource.hpp"
#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "hardware.hpp"

Audio audio;

namespace {

// The listener moves with the camera.
DoubleVector3d cameraVelocity(const Camera& camera) { return camera.velocity; }

// "major.minor" of a device; "0.0" for one that did not open.
String versionText(ALCdevice* device) {
    // These zeros remain when there is no device, which gives the "0.0" that the start-up compares
    // with "1.1".
    ALCint major = 0, minor = 0;
    if (device != nullptr) {
        al().getIntegerv(device, ALC_MAJOR_VERSION, 1, &major);
        al().getIntegerv(device, ALC_MINOR_VERSION, 1, &minor);
    }
    return String(int(major)) + "." + String(int(minor));
}

// Without a current context OpenAL Soft answers every error read with an
// error of its own: there is nothing stale to clear then.
bool staleErrorsCleared() {
    if (al().getCurrentContext() == nullptr) return true;
    // Reading an error also clears it, so these reads drop what earlier calls left behind; the two
    // reads after them must both come back empty.
    for (int i = 0; i < 5; ++i) al().getError();
    bool first = al().getError() == AL_NO_ERROR;
    bool second = al().getError() == AL_NO_ERROR;
    return first && second;
}

void releaseContext(ALCcontext* context) {
    if (context == nullptr) return;
    // A context must not be current when it is destroyed, so it is detached first.
    if (al().getCurrentContext() == context) al().makeContextCurrent(nullptr);
    al().destroyContext(context);
}

}  // namespace

bool alutInit(int* argc, signed char** argv) {
    LogFile& log = logs()[logAudio];
    quietSoundLibraries();
    if (!staleErrorsCleared()) return false;

    // A device that did not open gets no context and reports no version, which sends the start to the fallback.
    ALCdevice* device = al().openDevice(nullptr);
    ALCcontext* context = device != nullptr ? al().createContext(device, nullptr) : nullptr;
    if (context != nullptr) al().makeContextCurrent(context);
    audio.device = device;
    audio.context = context;
    String version = versionText(device);
    log.write("HARDWAREVERSION:'" + version + "'");
    if (version == "1.1") return al().getError() == AL_NO_ERROR;

    log.write("Error, openal not version 1.1");
    // The context goes before its device, since OpenAL refuses to close a device that still has
    // contexts.
    releaseContext(context);
    if (device != nullptr) al().closeDevice(device);
    // Both handles are closed by now. Clearing them keeps closeDevice() from closing them a second
    // time if the fallback fails as well.
    audio.device = nullptr;
    audio.context = nullptr;
    log.write("searching for software dll");
    device = al().openDevice("Generic Software");
    if (device == nullptr) {
        log.write("device not found!");
        return false;
    }
    // Stored before the context is created, so that closeDevice() can still close the device when
    // one of the next steps fails.
    audio.device = device;
    context = al().createContext(device, nullptr);
    if (context == nullptr) {
        log.write("bad context!");
        return false;
    }
    audio.context = context;
    al().makeContextCurrent(context);
    version = versionText(device);
    log.write("HARDWAREVERSION_SOFTWARE:'" + version + "'");
    if (version != "1.1") {
        log.write("error, software version still too old");
        return false;
    }
    return true;
}

Audio::~Audio() {
    initialized = false;
    closeDevice();
    // The manager owns every sound it registered.
    for (AudioSource* sound : sources) delete sound;
    sources.clear();
}

bool Audio::init() {
    logs()[logAudio].write("[Audio] init");
    if (!alutInit(nullptr, nullptr)) {
        hardware.audio = false;
        return false;
    }
    ALenum error = al().getError();
    if (error != AL_NO_ERROR) {
        String text = al().getString(error);
        logs()[logAudio].write("[AudioObject] init error '" + text + "' ");
        console()->write("audio init error '" + text + "' ");
        return false;
    }
    al().distanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    al().dopplerFactor(dopplerFactor);
    // Drops an error left by the two settings above, so a refused setting does not make the start
    // fail.
    al().getError();
    initialized = true;
    return al().getError() == AL_NO_ERROR;
}

// Only stops the listener updates in perFrame(); the device, its context and the sounds stay as
// they are.
bool Audio::deInit() {
    initialized = false;
    return true;
}

void Audio::perFrame() {
    // Sounds step before the check below, so they advance without a device or a camera too. The
    // size is read again on each pass, so a sound added during a step gets its own step in the
    // same frame.
    for (size_t i = 0; i < sources.size(); ++i) sources[i]->perFrame();
    Camera* camera = currentCamera();
    if (!initialized || camera == nullptr) return;

    al().listener3f(AL_POSITION, float(camera->pos.x), float(camera->pos.y), float(camera->pos.z));
    DoubleVector3d velocity = cameraVelocity(*camera);
    al().listener3f(AL_VELOCITY, float(velocity.x), float(velocity.y), float(velocity.z));
    // "at" is the camera's view matrix's third row negated, "up" its second row.
    const ovrMatrix4f view = camera->view();
    // The first three numbers are "at", the last three "up". An identity view gives (0, 0, -1) and
    // (0, 1, 0): looking along -z with y upwards.
    float orientation[6] = {-view.M[2][0], -view.M[2][1], -view.M[2][2], view.M[1][0], view.M[1][1], view.M[1][2]};
    al().listenerfv(AL_ORIENTATION, orientation);

    // The limit is written back to the member, so a volume set to 1.5 reads as 1 after this step.
    if (masterVolume < 0) masterVolume = 0;
    if (masterVolume > 1) masterVolume = 1;
    al().listenerf(AL_GAIN, masterVolume);
}

int Audio::addSlot(ALuint source) {
    int index = int(slotSources.size());
    slotSources.pushBack(source);
    slotUse.pushBack(0);
    if (slotOwner.size() < slotSources.size()) slotOwner.resize(slotSources.size());
    // The owner is the id registerSound() will hand out next: with 3 sounds registered, the slot
    // is marked 3. Registering a different sound in between would give the slot to that one.
    slotOwner[index] = int(sources.size());
    return index;
}

// Shortens the three slot arrays together so that their indexes keep matching. The OpenAL source
// itself is not deleted here.
void Audio::dropLastSlot() {
    if (slotSources.empty()) return;
    slotSources.pop_back();
    slotUse.pop_back();
    slotOwner.resize(slotSources.size());
}

int Audio::registerSound(AudioSource* sound) {
    // The id is the index in sources, and slotOwner refers to sounds by it, so removing or
    // reordering entries would break those references.
    sound->id = int(sources.size());
    sources.pushBack(sound);
    return sound->id;
}

void Audio::closeDevice() {
    releaseContext(context);
    if (device != nullptr) al().closeDevice(device);
    // With both handles null, a second call does nothing.
    context = nullptr;
    device = nullptr;
}
