/*
 * Holds the tracks of one animation and answers which track drives a property and where in the
 * clip a given moment falls. The typed Add methods pack their keys into a track and hand it to
 * AddTrack, which repairs times, sorts keys and keeps one track per path and property. Playback
 * reads the result through FindTrack and LocalTime, and the sampling code relies on the sorting
 * done here.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Keys before the start of a clip are meaningless; negative or non-finite times are moved to 0.
float SaneTime(float time) {
    // An infinite time would sort last and make the clip's end infinite, so it becomes 0, just as
    // -0.5 does.
    return std::isfinite(time) && time > 0.0f ? time : 0.0f;
}

}  // namespace

// An unusable length (negative, infinite or NaN) is stored as 0, which Length() takes to mean
// "measure the tracks".
AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)),
      length_(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      loop_(loop) {}

float AnimationClip::Length() const {
    if (length_ > 0.0f) {
        return length_;
    }
    // Measured afresh on each call, so tracks added later count: tracks ending at 0.4 and 0.9 give
    // 0.9, and no tracks give 0.
    float end = 0.0f;
    for (const AnimationTrack& track : tracks_) {
        end = std::max(end, track.EndTime());
    }
    return end;
}

AnimationClip& AnimationClip::AddPositionOffset(std::string path, std::vector<AnimationKey> keys) {
    return AddTrack({std::move(path), AnimatedProperty::PositionOffset, std::move(keys), {}});
}

AnimationClip& AnimationClip::AddScale(std::string path, std::vector<AnimationKey> keys) {
    return AddTrack({std::move(path), AnimatedProperty::Scale, std::move(keys), {}});
}

AnimationClip& AnimationClip::AddAlpha(std::string path, std::vector<FloatKey> keys) {
    std::vector<AnimationKey> converted;
    converted.reserve(keys.size());
    // The single number travels in x, the component the animator reads back for alpha and
    // rotation.
    for (const FloatKey& key : keys) {
        converted.push_back({key.time, {key.value, 0.0f, 0.0f}});
    }
    return AddTrack({std::move(path), AnimatedProperty::Alpha, std::move(converted), {}});
}

AnimationClip& AnimationClip::AddRotationZ(std::string path, std::vector<FloatKey> keys) {
    std::vector<AnimationKey> converted;
    converted.reserve(keys.size());
    for (const FloatKey& key : keys) {
        converted.push_back({key.time, {key.value, 0.0f, 0.0f}});
    }
    return AddTrack({std::move(path), AnimatedProperty::RotationZ, std::move(converted), {}});
}

AnimationClip& AnimationClip::AddSpriteFrames(std::string path,
                                              std::vector<SpriteFrameKey> frames) {
    return AddTrack({std::move(path), AnimatedProperty::SpriteFrame, {}, std::move(frames)});
}

AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    for (AnimationKey& key : track.keys) {
        key.time = SaneTime(key.time);
    }
    for (SpriteFrameKey& frame : track.frames) {
        frame.time = SaneTime(frame.time);
    }
    // Stable, so keys given at the same time keep their order (a jump between two values).
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
    std::stable_sort(
        track.frames.begin(), track.frames.end(),
        [](const SpriteFrameKey& a, const SpriteFrameKey& b) { return a.time < b.time; });
    // EndTime() looks at both lists, so keys of the wrong kind would stretch the clip without ever
    // being shown.
    if (track.property == AnimatedProperty::SpriteFrame) {
        track.keys.clear();
    } else {
        track.frames.clear();
    }
    for (AnimationTrack& existing : tracks_) {
        if (existing.path == track.path && existing.property == track.property) {
            existing = std::move(track);
            return *this;
        }
    }
    tracks_.push_back(std::move(track));
    return *this;
}

// The pointer leads into the track vector, so adding another track can invalidate it; finish
// building the clip before keeping one.
const AnimationTrack* AnimationClip::FindTrack(const std::string& path,
                                               AnimatedProperty property) const {
    for (const AnimationTrack& track : tracks_) {
        if (track.path == path && track.property == property) {
            return &track;
        }
    }
    return nullptr;
}

// With a length of 2, second 5 maps to 1 when looping and to 2 otherwise. Second 2 of a looping
// clip is already 0 again. The early return also keeps a zero length away from fmod, which would
// give NaN.
float AnimationClip::LocalTime(float seconds) const {
    const float length = Length();
    if (seconds <= 0.0f || length <= 0.0f) {
        return 0.0f;
    }
    if (!loop_) {
        return std::min(seconds, length);
    }
    return std::fmod(seconds, length);
}

}  // namespace engine
