/*
 * Turns a track's sorted keys into a value, a sprite name or an end time. All three methods take
 * the key order for granted: the samplers search by bisection, and EndTime reads just the last
 * entries.
 */
#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) {
        return {};
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The first key after time; keys are few, but a binary search keeps long tracks cheap too.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time,
                         [](float t, const AnimationKey& key) { return t < key.time; });
    // The two early returns leave time strictly between the first and last key, so next is neither
    // the beginning nor the end and has a predecessor.
    const auto previous = next - 1;
    const float span = next->time - previous->time;
    // Keys at 1 and 3 seconds sampled at 1.5 give t = 0.25, a quarter of the way between their
    // values.
    const float t = span > 0.0f ? (time - previous->time) / span : 1.0f;
    return previous->value + (next->value - previous->value) * t;
}

const std::string* AnimationTrack::SampleFrame(float time) const {
    if (frames.empty()) {
        return nullptr;
    }
    const auto next =
        std::upper_bound(frames.begin(), frames.end(), time,
                         [](float t, const SpriteFrameKey& key) { return t < key.time; });
    // With keys at 0, 0.1 and 0.2, time 0.1 finds the key at 0.2 and steps back to the one at 0.1.
    return next == frames.begin() ? &frames.front().sprite : &(next - 1)->sprite;
}

float AnimationTrack::EndTime() const {
    float end = 0.0f;
    if (!keys.empty()) {
        end = keys.back().time;
    }
    if (!frames.empty()) {
        end = std::max(end, frames.back().time);
    }
    return end;
}

}  // namespace engine
