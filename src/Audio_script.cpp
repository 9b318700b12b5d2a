#include "Audio_script.hpp"

#include <lua.hpp>

#include "Audio.hpp"
#include "AudioSource.hpp"
#include "ScriptConsole.hpp"
#include "script.hpp"

namespace {

const char* const badArguments = "audio error: bad arguments";
const char* const badId = "audio error(internal): bad id";
const char* const notANumber = "loop error: bad arguments, should be a number";
const char* const badCount = "loop error: bad number of arguments";
const char* const notAClass = "audio error: bad arguments, must be accessed as a class";

// The checks a method runs before it finds its sound, in this order: the
// argument count, the sound table, its id field. A null line means the
// failing check ends the call silently.
struct Checks {
    size_t fewest, most;
    const char* countLine;
    const char* tableLine;
    const char* noIdLine;
};

const size_t any = size_t(-1);

// The sound a method call names, or null after the line of the first check
// that fails. An id that names no loaded sound is refused as well.
AudioSource* soundOf(const LuaArgs& args, const Checks& checks) {
    if (args.size() < checks.fewest || args.size() > checks.most) {
        if (checks.countLine) console()->write(checks.countLine);
        return nullptr;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write(checks.tableLine);
        return nullptr;
    }
    const LuaType* id = args[0].child("id");
    if (id == nullptr || id->type != LuaType::NUMBER) {
        if (checks.noIdLine) console()->write(checks.noIdLine);
        return nullptr;
    }
    int index = luaNumberToInt(id->value.number);
    if (index < 0 || size_t(index) >= audio.sources.size()) {
        console()->write(badId);
        return nullptr;
    }
    return audio.sources[index];
}

bool isNumber(const LuaArgs& args, size_t i) { return args.size() > i && args[i].type == LuaType::NUMBER; }
float numberAt(const LuaArgs& args, size_t i) { return float(args[i].value.number); }

const Checks transport = {1, any, badArguments, badArguments, nullptr};
const Checks numberField = {1, any, badArguments, badArguments, badId};

int transportCall(lua_State* L, void (AudioSource::*operation)()) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, transport);
    if (sound) (sound->*operation)();
    return 0;
}

int luaPlay(lua_State* L) { return transportCall(L, &AudioSource::play); }
int luaPause(lua_State* L) { return transportCall(L, &AudioSource::pause); }
int luaStop(lua_State* L) { return transportCall(L, &AudioSource::stop); }

int luaRewind(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, {1, any, nullptr, badArguments, nullptr});
    if (sound) sound->rewind();
    return 0;
}

// A method with a number: the getter returns it, the setter takes a number.
int numberMethod(lua_State* L, float (*get)(AudioSource&), void (*set)(AudioSource&, float)) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, numberField);
    if (!sound) return 0;
    if (args.size() == 1) {
        Script::result(L, get(*sound));
        return 1;
    }
    if (isNumber(args, 1))
        set(*sound, numberAt(args, 1));
    else
        console()->write(notANumber);
    return 0;
}

int luaFade(lua_State* L) {
    return numberMethod(
        L, [](AudioSource& sound) { return sound.fadeTime; },
        [](AudioSource& sound, float seconds) { sound.fadeTime = seconds; });
}

int luaOffset(lua_State* L) {
    return numberMethod(
        L, [](AudioSource& sound) { return sound.getOffset(); },
        [](AudioSource& sound, float seconds) { sound.setOffset(seconds); });
}

int luaVolume(lua_State* L) {
    return numberMethod(
        L, [](AudioSource& sound) { return sound.volume; },
        [](AudioSource& sound, float target) {
            if (sound.fadeTime > 0) {
                // A running volume fade goes on from where it is towards the new target.
                sound.volumeTarget = target;
                if (sound.volumeNow == -1) sound.volumeNow = sound.volume;
            }
            sound.volume = target;
        });
}

int luaLoop(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound =
        soundOf(args, {1, 2, badCount, "loop error: bad arguments, must be accessed as a class", nullptr});
    if (!sound) return 0;
    if (args.size() == 1) {
        Script::result(L, sound->loop);
        return 1;
    }
    if (args[1].type == LuaType::BOOL)
        sound->loop = args[1].value.boolean;
    else
        console()->write("loop error: bad arguments");
    return 0;
}

int luaDirectional(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, {1, 2, badArguments, notAClass, nullptr});
    if (!sound) return 0;
    if (args.size() == 1) {
        Script::result(L, sound->directional);
        return 1;
    }
    if (args[1].type != LuaType::BOOL) {
        console()->write("audio error: bad arguments, should be BOOL");
        return 0;
    }
    bool wanted = args[1].value.boolean;
    if (sound->stereo && wanted) {
        sound->directional = false;
        console()->write("audio error [" + sound->path.getRelative() + "]: stereo sound files can't be directional.");
        return 0;
    }
    sound->directional = wanted;
    return 0;
}

int luaRange(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() == 2 && args[0].type == LuaType::TABLE && !isNumber(args, 1)) {
        console()->write("audio error: bad arguments, should be a number");
        return 0;
    }
    AudioSource* sound = soundOf(args, {1, 2, badCount, badArguments, badId});
    if (!sound) return 0;
    if (args.size() == 1) {
        Script::result(L, sound->range);
        return 1;
    }
    sound->range = numberAt(args, 1);
    return 0;
}

int luaPitch(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() == 2 && args[0].type == LuaType::TABLE && !isNumber(args, 1)) {
        console()->write("audio error: bad arguments, should be number");
        return 0;
    }
    AudioSource* sound = soundOf(args, {2, 2, badArguments, notAClass, badId});
    if (sound) sound->pitch = numberAt(args, 1);
    return 0;
}

int luaPos(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 && args.size() != 4) {
        console()->write("audio error: bad arguments, must be accessed as a class, and (x,y,z)");
        return 0;
    }
    AudioSource* sound = soundOf(args, numberField);
    if (!sound) return 0;
    if (args.size() == 1) {
        Script::resultTable(L);
        Script::result(L, "x", sound->pos.x);
        Script::result(L, "y", sound->pos.y);
        Script::result(L, "z", sound->pos.z);
        return 1;
    }
    for (size_t i = 1; i < 4; ++i) {
        if (!isNumber(args, i)) {
            console()->write(notANumber);
            return 0;
        }
    }
    sound->pos = FloatVector3d(numberAt(args, 1), numberAt(args, 2), numberAt(args, 3));
    return 0;
}

int luaLength(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, {1, 1, badCount, badArguments, badId});
    if (!sound) return 0;
    Script::result(L, sound->type == 1 && sound->streaming ? sound->length : 0.0f);
    return 1;
}

int luaState(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    AudioSource* sound = soundOf(args, {1, 1, badArguments, badArguments, badId});
    if (!sound) return 0;
    Script::result(L, sound->getState());
    return 1;
}

}  // namespace

int luaLoadAudio(lua_State* L) {
    String text = luaL_checkstring(L, 1);
    Script::getArgs(L);
    int id = audio.load(Path(text));
    if (id == -1) {
        console()->write("error loading");
        return 0;
    }
    Script::resultTable(L);
    //: <sound>: what audio.load returns: a plain table with the sound's id and its methods, called with a colon
    //:   (beep:play()). A new sound loops (call loop(false) for a sound played once), has volume 1, no fade, and plays
    //:   at full volume wherever the camera is until range is set. Times are seconds, positions world units.
    //: <sound>.id: the number of the sound; the methods find their sound by it, so leave it alone.
    Script::result(L, "id", float(id));
    //: <sound>.play(): starts the sound, or goes on after pause; while it is playing, play does nothing (call rewind()
    //:   or stop() first to start it again). With a fade time it fades in. Returns nothing.
    //: <sound>.fade(seconds): sets how long play, pause, stop and volume changes take to fade (number, seconds; 0, the
    //:   default, for none); without an argument returns it. A fade steps by time each frame, which is 60 until the
    //:   frame rate is first measured (fps 0): a fade begun in main() or the first frames is over almost at once, so
    //:   start a faded sound from a frame where fps is above 0.
    //: <sound>.offset(seconds): moves the playing position to seconds (number) from the start; without an argument
    //:   returns the position.
    //: <sound>.pause(): pauses the sound (after a fade-out when a fade time is set); play goes on from there. Returns
    //:   nothing.
    //: <sound>.stop(): stops the sound (after a fade-out when a fade time is set); the next play starts from the
    //:   beginning. Returns nothing.
    //: <sound>.rewind(): goes back to the beginning (a playing sound stops when its position reads 0, as a ".wav"
    //:   sound's does once played out, and its state then reads ""). Returns nothing.
    //: <sound>.loop(on): whether the sound starts again at its end (on, boolean; default true); without an argument
    //:   returns it.
    //: <sound>.volume(v): sets the sound's volume, 0 to 1 (number; default 1; the next frame brings a value outside
    //:   back into 0 to 1), over the fade time when one is set; without an argument returns it. audio.volume scales
    //:   all sounds.
    //: <sound>.directional(on): true places the sound at pos: it is panned and grows quieter with the camera's
    //:   distance, silent from range on (needs range above 0 and a mono file; a stereo file is refused). Default false;
    //:   without an argument returns it.
    //: <sound>.range(distance): how far from pos the sound is heard, world units (number): its volume falls linearly
    //:   from the full at pos to nothing at distance from the camera. 0 or less (the default) is heard everywhere at
    //:   full volume. Without an argument returns it.
    //: <sound>.pitch(p): plays the sound p times faster and higher (number, default 1). Returns nothing; there is no
    //:   way to read it.
    //: <sound>.pos(x, y, z): where the sound is, world units (three numbers; default 0, 0, 0), for range and
    //:   directional; without arguments returns {x, y, z}.
    //: <sound>.length(): the length of a streamed ".ogg" sound, seconds; 0 for a ".wav" sound.
    //: <sound>.state(): "playing", "paused" or "stopped"; "" for a sound never played or stopped by rewind(). A
    //:   ".wav" sound that has played to its end without looping still reads "playing" (stop() it before playing it
    //:   again).
    const struct {
        const char* name;
        LuaFunction function;
    } methods[] = {{"play", luaPlay},     {"fade", luaFade},     {"offset", luaOffset},
                   {"pause", luaPause},   {"stop", luaStop},     {"rewind", luaRewind},
                   {"loop", luaLoop},     {"volume", luaVolume}, {"directional", luaDirectional},
                   {"range", luaRange},   {"pitch", luaPitch},   {"pos", luaPos},
                   {"length", luaLength}, {"state", luaState}};
    for (const auto& method : methods) Script::result(L, method.name, method.function);
    return 1;
}

int luaListActive(lua_State* L) {
    Script::getArgs(L);
    for (size_t i = 0; i < audio.slotUse.size(); ++i) {
        if (!(audio.slotUse[i] > 0)) continue;
        // The sound that holds the slot.
        int owner = i < audio.slotOwner.size() ? audio.slotOwner[i] : -1;
        String rel = owner >= 0 && size_t(owner) < audio.sources.size() ? audio.sources[owner]->path.getRelative() : "";
        console()->write(String(audio.slotUse[i]) + " " + rel);
    }
    return 0;
}

bool Audio::scriptInit() {
    //: audio: sounds. Without a sound device the engine runs silent and sounds only keep their time.
    LuaType* table = script()->add(String("audio"));
    //: audio.volume: the volume of all sounds, 0 to 1 (the next frame brings a value outside back into 0 to 1).
    //:   Default 1.
    script()->add("volume", &masterVolume, table);
    //: audio.load(path): loads the sound file path (string, relative to the resource folder): ".wav" (PCM, played
    //:   whole) or ".ogg" (Ogg Vorbis, streamed), and returns its sound (see Sounds); nothing (and a console line) for
    //:   a missing file, another extension or an ".ogg" file that cannot be read; a ".wav" file whose sound cannot be
    //:   read gives a silent sound (and a console line). Each call loads a new sound; keep the result and play it
    //:   again rather than loading it every time.
    script()->add("load", luaLoadAudio, table);
    //: audio.listActive(): writes one console line per sound channel in use: "1" and the sound's file. Returns nothing.
    script()->add("listActive", luaListActive, table);
    return true;
}
