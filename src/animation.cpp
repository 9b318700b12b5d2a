#include "animation.hpp"

#include <cmath>
#include <ostream>

#include "LittleEndian.hpp"
#include "timeingMac.hpp"

namespace {

const char* const channelNames[9] = {"pos.x", "pos.y",   "pos.z",   "rot.x",  "rot.y",
                                     "rot.z", "scale.x", "scale.y", "scale.z"};

// The first index i >= 1 whose key lies at or after x; the last index when
// none does (x is then not a number).
size_t segmentEnd(const Array<ObjectKey>& keys, float x) {
    size_t i = 1;
    while (i + 1 < keys.size() && !(keys[i].frame >= x)) ++i;
    return i;
}

float stepValue(const Array<ObjectKey>& keys, float x) {
    if (x < keys[1].frame) return keys[0].value;
    if (x >= keys.back().frame) return keys.back().value;
    float value = keys[1].value;
    for (const ObjectKey& key : keys)
        if (key.frame <= x) value = key.value;
    return value;
}

// The first key's value up to the first key, the last one's from the last
// key on, and in between the segment's own value between its two keys.
template <class Segment>
float segmentValue(const Array<ObjectKey>& keys, float x, Segment segment) {
    if (x <= keys[0].frame) return keys[0].value;
    if (x >= keys.back().frame) return keys.back().value;
    size_t i = segmentEnd(keys, x);
    return segment(keys[i - 1], keys[i]);
}

float linearValue(const Array<ObjectKey>& keys, float x) {
    return segmentValue(keys, x, [x](const ObjectKey& a, const ObjectKey& b) {
        float t = (x - a.frame) / (b.frame - a.frame);
        return a.value + t * (b.value - a.value);
    });
}

float cubic(float p0, float p1, float p2, float p3, float t) {
    float u = 1 - t;
    return p0 * u * u * u + 3 * p1 * t * u * u + 3 * p2 * t * t * u + p3 * t * t * t;
}

// The cube root as a power of the magnitude, given the argument's sign.
float signedCubeRoot(float v) {
    float root = std::pow(std::fabs(v), 1.0f / 3.0f);
    return v < 0 ? -root : root;
}

// The parameter t at which the segment's frame coordinate reaches x, in
// closed form: a linear, quadratic or (Cardano) cubic root.
float closedFormParameter(float p0, float p1, float p2, float p3, float x, float lo, float hi) {
    float a = -p0 + 3 * p1 - 3 * p2 + p3;
    float b = 3 * p0 - 6 * p1 + 3 * p2;
    float c = 3 * p1 - 3 * p0;
    float d = p0 - x;
    if (a == 0 && b == 0) return -d / c;
    if (a == 0) return (std::sqrt(c * c - 4 * b * d) - c) / (2 * b);

    float B = b / a, C = c / a, D = d / a;
    float Q = (3 * C - B * B) / 9;
    float R = (9 * B * C - 27 * D - 2 * B * B * B) / 54;
    float delta = Q * Q * Q + R * R;
    if (delta > 0) {
        float root = std::sqrt(delta);
        return signedCubeRoot(R + root) + signedCubeRoot(R - root) - B / 3;
    }
    float theta = std::acos(R / std::sqrt(-(Q * Q * Q)));
    float m = 2 * std::sqrt(-Q);
    const float roots[3] = {m * std::cos(theta / 3) - B / 3,
                            static_cast<float>(m * std::cos((theta + 6.2831853) / 3) - B / 3),
                            static_cast<float>(m * std::cos((theta + 12.5663706) / 3) - B / 3)};
    // The last root whose frame lies within the segment wins.
    float t = 0;
    for (float r : roots) {
        float frame = cubic(p0, p1, p2, p3, r);
        if (frame >= lo && frame <= hi) t = r;
    }
    return t;
}

// The closed form's t when it lies on the segment and reaches x there. In
// single precision it can miss by far: keys a hundred frames out with handles
// of a frame or two leave its coefficients mostly rounding, and its root may
// then lie outside the segment, where the curve runs off to values far beyond
// its keys. Then t is found by halving [0, 1], on which the frame coordinate
// runs from p0 below x to p3 at or above it.
float bezierParameter(float p0, float p1, float p2, float p3, float x) {
    const float t = closedFormParameter(p0, p1, p2, p3, x, p0, p3);
    const float tolerance = 1e-3f * (p3 - p0);
    if (std::isnan(x) || (t >= 0 && t <= 1 && std::fabs(cubic(p0, p1, p2, p3, t) - x) <= tolerance)) return t;
    float below = 0, above = 1;
    for (int step = 0; step < 32; ++step) {
        const float middle = (below + above) / 2;
        if (cubic(p0, p1, p2, p3, middle) < x)
            below = middle;
        else
            above = middle;
    }
    return (below + above) / 2;
}

float bezierValue(const Array<ObjectKey>& keys, float x) {
    return segmentValue(keys, x, [x](const ObjectKey& a, const ObjectKey& b) {
        float p1x = a.frame + a.outHandleFrame, p1y = a.value + a.outHandleValue;
        float p2x = b.frame + b.inHandleFrame, p2y = b.value + b.inHandleValue;
        float t = bezierParameter(a.frame, p1x, p2x, b.frame, x);
        return cubic(a.value, p1y, p2y, b.value, t);
    });
}

// The channel's value at its frame; false when it has none.
bool valueAt(const ObjectAnimation& channel, float* value) {
    const Array<ObjectKey>& keys = channel.keys;
    if (keys.empty()) return false;
    if (keys.size() < 2) {
        *value = keys[0].value;
        return true;
    }
    switch (channel.interpolation) {
        case INTERPOLATION_STEP:
            *value = stepValue(keys, channel.frame);
            return true;
        case INTERPOLATION_LINEAR:
            *value = linearValue(keys, channel.frame);
            return true;
        case INTERPOLATION_BEZIER:
            *value = bezierValue(keys, channel.frame);
            return true;
        default:
            return false;
    }
}

// Equal floats; a NaN on either side is a difference.
bool same(float a, float b) { return a == b; }

}  // namespace

ObjectAnimation& ObjectAnimation::perframe() {
    changed = false;
    if (!same(frame, lastFrame)) {
        changed = true;
        lastFrame = frame;
    }
    if (!same(weight, lastWeight)) {
        changed = true;
        lastWeight = weight;
    }
    return *this;
}

int ObjectAnimation::size() const {
    int keyBytes = interpolation == INTERPOLATION_BEZIER ? 24 : 8;
    return 20 + channel.filesize() + animationName.filesize() + static_cast<int>(keys.size()) * keyBytes;
}

int ObjectAnimation::write(std::ostream* out) const {
    writeUint32(out, static_cast<uint32_t>(keys.size()));
    writeInt32(out, interpolation);
    writeFloat32(out, fps);
    writeFloat32(out, startFrame);
    writeFloat32(out, endFrame);
    channel.write(out);
    animationName.write(out);
    for (const ObjectKey& key : keys) {
        writeFloat32(out, key.frame);
        writeFloat32(out, key.value);
        if (interpolation != INTERPOLATION_BEZIER) continue;
        writeFloat32(out, key.inHandleFrame);
        writeFloat32(out, key.inHandleValue);
        writeFloat32(out, key.outHandleFrame);
        writeFloat32(out, key.outHandleValue);
    }
    return 1;
}

void interpolate(ObjectAnimation* channel, float* target) {
    float value;
    if (target && valueAt(*channel, &value)) *target += value * channel->weight;
    // Until the clock has measured a rate there is no real time to step by.
    if (!channel->playing || !(engineTime.fps > 0)) return;
    channel->frame += channel->fps / engineTime.fps;
    if (channel->loop && channel->frame > channel->endFrame) channel->frame = channel->startFrame;
}

int channelIndex(const String& name) {
    for (int i = 0; i < 9; ++i)
        if (name == channelNames[i]) return i;
    return -1;
}
