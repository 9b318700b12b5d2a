// The Lua table animation: scripts start, pause, rewind and re-time the
// current level's keyframe channels by animation name, and read one channel's
// settings and play state. The player turns the settings into motion.

#include "ScriptConsole.hpp"
#include "animation.hpp"
#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "script.hpp"

namespace {

const String defaultAnimation("default");

// f on every channel of that animation: all meshes (not only the animated
// ones), then the inverse-kinematics roots, joints and effectors, then the nulls.
template <class Effect>
void forEachChannel(const String& animationName, Effect f) {
    if (!level) return;
    auto visit = [&](auto& nodes) {
        for (auto* node : nodes)
            for (ObjectAnimation& channel : node->channels)
                if (channel.animationName == animationName) f(channel);
    };
    visit(level->objects);
    visit(level->ikRoots);
    visit(level->ikJoints);
    visit(level->ikEffectors);
    visit(level->nulls);
}

// play and rewind: every channel of one mesh, whatever its animation; a mesh
// drawn from the static list cannot show it.
int oneMesh(lua_State* L, const char* countMessage, void (*effect)(ObjectAnimation&)) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1) {
        console()->write(countMessage);
        return 0;
    }
    if (args[0].type != LuaType::STRING || !level) return 0;
    auto found = level->objectMap.find(args[0].text);  // find: never adds a name
    if (found == level->objectMap.end() || !found->second) return 0;
    Object* mesh = found->second;
    if (mesh->flags & OBJECT_FLAG_STATIC) {
        console()->write("error, object '" + mesh->name + "' is static, so animation cannot be displayed");
        return 0;
    }
    for (ObjectAnimation& channel : mesh->channels) effect(channel);
    return 0;
}

// playAll, rewindAll, pauseAll: [animation name].
int allChannels(lua_State* L, const char* countMessage, void (*effect)(ObjectAnimation&)) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() > 1) {
        console()->write(countMessage);
        return 0;
    }
    const String& name = args.size() == 1 && args[0].type == LuaType::STRING ? args[0].text : defaultAnimation;
    forEachChannel(name, effect);
    return 0;
}

// fpsAll, blendAll, frameAll, loopAll: value, or animation name and value. A
// lone value of the wrong type does nothing; a second one of the wrong type
// is applied as 0 (false).
int allChannelsSet(lua_State* L, const char* countMessage, int valueType,
                   void (*store)(ObjectAnimation&, const LuaType* value)) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() < 1 || args.size() > 2) {
        console()->write(countMessage);
        return 0;
    }
    String name = defaultAnimation;
    const LuaType* value = nullptr;
    if (args.size() == 1) {
        if (args[0].type != valueType) return 0;
        value = &args[0];
    } else {
        if (args[0].type == LuaType::STRING) name = args[0].text;
        if (args[1].type == valueType) value = &args[1];
    }
    forEachChannel(name, [&](ObjectAnimation& channel) { store(channel, value); });
    return 0;
}

float numberOf(const LuaType* value) { return value ? static_cast<float>(value->value.number) : 0; }
bool flagOf(const LuaType* value) { return value && value->value.boolean; }

template <class Node>
Array<ObjectAnimation>* channelsOf(Map<String, Node*>& nodes, const String& name) {
    auto found = nodes.find(name);
    return found != nodes.end() && found->second ? &found->second->channels : nullptr;
}

// The queries: node name and animation name give the node's first channel of
// that animation, or none. Nulls are not searched.
const ObjectAnimation* queriedChannel(lua_State* L, const char* argumentMessage, const char* notFoundMessage) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2) return nullptr;
    if (args[0].type != LuaType::STRING || args[1].type != LuaType::STRING) {
        console()->write(argumentMessage);
        return nullptr;
    }
    if (!level) return nullptr;
    const String& node = args[0].text;
    Array<ObjectAnimation>* channels = channelsOf(level->objectMap, node);
    if (!channels) channels = channelsOf(level->ikEffectorMap, node);
    if (!channels) channels = channelsOf(level->ikJointMap, node);
    if (!channels) channels = channelsOf(level->ikRootMap, node);
    if (!channels) {
        console()->write(notFoundMessage);
        return nullptr;
    }
    for (const ObjectAnimation& channel : *channels)
        if (channel.animationName == args[1].text) return &channel;
    return nullptr;
}

int stateQuery(lua_State* L, float (*field)(const ObjectAnimation&)) {
    const ObjectAnimation* channel = queriedChannel(L, "state argument error", "state err, obj not found");
    if (!channel) return 0;
    Script::result(L, field(*channel));
    return 1;
}

}  // namespace

int luaAnimationPlay(lua_State* L) {
    return oneMesh(L, "Animation Play Error: bad arguments", [](ObjectAnimation& c) { c.playing = true; });
}

int luaAnimationPlayAll(lua_State* L) {
    return allChannels(L, "Animation Play All Error: bad arguments", [](ObjectAnimation& c) {
        c.frame = c.startFrame;
        c.playing = true;
    });
}

int luaAnimationRewind(lua_State* L) {
    return oneMesh(L, "Animation Restart Error: bad arguments", [](ObjectAnimation& c) { c.frame = 0; });
}

int luaAnimationRewindAll(lua_State* L) {
    return allChannels(L, "Animation Restart All Error: bad arguments", [](ObjectAnimation& c) { c.frame = 0; });
}

int luaAnimationFps(lua_State*) { return 0; }

int luaAnimationFpsAll(lua_State* L) {
    return allChannelsSet(L, "Animation Fps All Error: bad arguments", LuaType::NUMBER,
                          [](ObjectAnimation& c, const LuaType* v) { c.fps = numberOf(v); });
}

int luaAnimationLoop(lua_State* L) {
    const ObjectAnimation* channel = queriedChannel(L, "anim argument error", "anim obj not found");
    if (!channel) return 0;
    Script::result(L, channel->loop);
    return 1;
}

int luaAnimationLoopAll(lua_State* L) {
    return allChannelsSet(L, "Animation Loop All Error: bad arguments", LuaType::BOOL,
                          [](ObjectAnimation& c, const LuaType* v) { c.loop = flagOf(v); });
}

int luaAnimationBlend(lua_State* L) {
    return stateQuery(L, [](const ObjectAnimation& c) { return c.weight; });
}

int luaAnimationBlendAll(lua_State* L) {
    return allChannelsSet(L, "Animation Blend All Error: bad arguments", LuaType::NUMBER,
                          [](ObjectAnimation& c, const LuaType* v) { c.weight = numberOf(v); });
}

int luaAnimationPause(lua_State*) { return 0; }

int luaAnimationPauseAll(lua_State* L) {
    return allChannels(L, "Animation Pause All Error: bad arguments", [](ObjectAnimation& c) { c.playing = false; });
}

int luaAnimationFrame(lua_State* L) {
    return stateQuery(L, [](const ObjectAnimation& c) { return c.frame; });
}

int luaAnimationFrameAll(lua_State* L) {
    return allChannelsSet(L, "Animation Frame All Error: bad arguments", LuaType::NUMBER,
                          [](ObjectAnimation& c, const LuaType* v) { c.frame = numberOf(v); });
}

int luaAnimationStartFrame(lua_State* L) {
    return stateQuery(L, [](const ObjectAnimation& c) { return c.startFrame; });
}

int luaAnimationEndFrame(lua_State* L) {
    return stateQuery(L, [](const ObjectAnimation& c) { return c.endFrame; });
}

int luaAnimationState(lua_State* L) {
    const ObjectAnimation* channel = queriedChannel(L, "state argument error", "state err, obj not found");
    if (!channel) return 0;
    const bool paused = channel->frame != 0 && channel->frame != channel->startFrame;
    Script::result(L, channel->playing ? "playing" : paused ? "paused" : "stopped");
    return 1;
}

bool Animation::scriptInit() {
    Script* host = script();
    //: animation: plays the keyframe animations of the current level's meshes, nulls and chain joints (made in the
    //:   editor, stored in level files). An animation is named ("default" when not given); each animated value of a
    //:   node is one channel. The questions about one node's animation (blend, endFrame, frame, loop, startFrame,
    //:   state) answer nothing when the node has no channel of that animation.
    LuaType* table = host->add(String("animation"));
    //: animation.play(mesh): plays every animation of the mesh named mesh (string), from where it is. Returns nothing.
    //: animation.playAll(animation): plays the animation named animation (string, default "default") on every node,
    //:   from its start frame. Returns nothing.
    //: animation.rewind(mesh): every animation of the mesh named mesh (string) goes back to frame 0 (playing or not).
    //:   Returns nothing.
    //: animation.rewindAll(animation): the animation named animation (string, default "default") goes back to frame 0
    //:   on every node. Returns nothing.
    //: animation.fps(): does nothing (use fpsAll).
    //: animation.fpsAll(animation, fps): the animation named animation (string, may be left out for "default") plays at
    //:   fps key frames per second (number; 30 in a new channel). Returns nothing.
    //: animation.loop(node, animation): whether the animation animation (string) of the node named node (string) loops
    //:   (boolean).
    //: animation.loopAll(animation, loop): whether the animation named animation (string, may be left out) loops (loop,
    //:   boolean). Returns nothing.
    //: animation.blend(node, animation): the weight of the animation animation (string) of the node node (string), a
    //:   number.
    //: animation.blendAll(animation, weight): the animation named animation (string, may be left out) counts with
    //:   weight (number): the channels on one value add up their value × weight (1 for one animation alone). Returns
    //:   nothing.
    //: animation.pause(): does nothing (use pauseAll).
    //: animation.pauseAll(animation): stops the animation named animation (string, default "default") where it is.
    //:   Returns nothing.
    //: animation.frame(node, animation): the current frame of the animation animation (string) of the node node
    //:   (string), a number.
    //: animation.frameAll(animation, frame): moves the animation named animation (string, may be left out) to frame
    //:   (number). Returns nothing.
    //: animation.startFrame(node, animation): the first frame of the animation animation (string) of the node node
    //:   (string).
    //: animation.endFrame(node, animation): the last frame of the animation animation (string) of the node node
    //:   (string).
    //: animation.state(node, animation): "playing", "paused" or "stopped", for the animation animation (string) of the
    //:   node node (string); one that does not play reads "stopped" at frame 0 or its start frame (so also right after
    //:   pauseAll at the start) and "paused" at any other frame.
    const std::pair<const char*, LuaFunction> functions[] = {
        {"play", luaAnimationPlay},
        {"playAll", luaAnimationPlayAll},
        {"rewind", luaAnimationRewind},
        {"rewindAll", luaAnimationRewindAll},
        {"fps", luaAnimationFps},
        {"fpsAll", luaAnimationFpsAll},
        {"loop", luaAnimationLoop},
        {"loopAll", luaAnimationLoopAll},
        {"blend", luaAnimationBlend},
        {"blendAll", luaAnimationBlendAll},
        {"pause", luaAnimationPause},
        {"pauseAll", luaAnimationPauseAll},
        {"frame", luaAnimationFrame},
        {"frameAll", luaAnimationFrameAll},
        {"startFrame", luaAnimationStartFrame},
        {"endFrame", luaAnimationEndFrame},
        {"state", luaAnimationState},
    };
    for (const auto& [name, function] : functions) host->add(String(name), function, table);
    return true;
}
