#pragma once

// Keyframe channels: one of the nine transform floats of a mesh, null or
// inverse-kinematics node driven along a list of keys, stepped, linear or
// bezier. A node owns its channels; a channel finds its float by name each
// time it is needed. The animation player applies them once a frame, and
// scripts drive them by animation name through the Lua table animation.

#include <iosfwd>

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

// One keyframe. The handles are offsets from the key's own (frame, value)
// point: the in-handle shapes the segment that ends at the key, the
// out-handle the one that starts at it. Only bezier channels use them.
struct ObjectKey {
    float frame = 0;
    float value = 0;
    float inHandleFrame = 0;
    float inHandleValue = 0;
    float outHandleFrame = 0;
    float outHandleValue = 0;
};

enum ChannelInterpolation : int {
    INTERPOLATION_STEP = 0,
    INTERPOLATION_LINEAR = 1,
    INTERPOLATION_BEZIER = 2,
};

class ObjectAnimation {
public:
    // frame and weight as the last change test saw them.
    float lastFrame = 0;
    float lastWeight = 1;
    int interpolation = INTERPOLATION_STEP;  // the loader sets it from the file
    Array<ObjectKey> keys;                   // ascending frames, as stored; never sorted here
    String channel;                          // "pos.x" to "scale.z"
    String animationName = "default";
    float startFrame = 0;  // where a looping channel returns to
    float endFrame = 0;
    float frame = 0;  // in key-frame units
    float fps = 30;   // key frames per second of real time
    float weight = 1;
    bool loop = false;
    bool playing = false;
    bool changed = false;  // the latest change test saw frame or weight move

    // The change test: changed is set when frame or weight differs from what
    // the last test saw (a NaN always differs). Returns the channel.
    ObjectAnimation& perframe();

    // The channel's record in the level file: its byte length, and the record
    // itself (always 1; the stream is not checked).
    int size() const;
    int write(std::ostream* out) const;
};

// Adds the channel's value at its current frame, times its weight, to the
// target, then advances a playing channel by fps over the measured frame
// rate. A channel without keys, of an unknown kind or without a target adds
// nothing; nothing advances while the frame rate is not measured yet.
void interpolate(ObjectAnimation* channel, float* target);

// 0 to 8 for "pos.x" … "scale.z" (the order position, rotation, scale, each
// x, y, z), compared whole and case-sensitively; -1 for any other name.
int channelIndex(const String& name);

// The float of the node that the channel name addresses, or null. Every node
// kind that carries channels keeps its live transform in pos, rot and scale.
template <class Node>
float* getValuePointer(Node* node, String channel) {
    int index = channelIndex(channel);
    if (index < 0) return nullptr;
    auto& vector = index < 3 ? node->pos : index < 6 ? node->rot : node->scale;
    float* components[3] = {&vector.x, &vector.y, &vector.z};
    return components[index % 3];
}

// The animation player; it keeps no state of its own.
class Animation {
public:
    // Publishes the Lua table animation; always true.
    bool scriptInit();
    // One step over the current level's nonstatic meshes, nulls and
    // inverse-kinematics roots, joints and effectors, in that order: per node,
    // every float that a playing or changed channel drives is cleared, then
    // rebuilt as the sum of those channels' values times their weights; then
    // the node's position and rotation constraints.
    void perframe();
};

extern Animation animation;

// The constraint step of one node (self): the position target's world
// position, made local to the node, into *positionOut; then the same for the
// rotation. A target that is empty or names no element changes nothing; the
// scale target is not applied.
void constraints(ObjectAddress self, const HeldAddress& positionTarget, const HeldAddress& rotationTarget,
                 const HeldAddress& scaleTarget, FloatVector3d* positionOut, FloatVector3d* rotationOut,
                 FloatVector3d* scaleOut);
