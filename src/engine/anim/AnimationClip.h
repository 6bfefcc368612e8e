#pragma once

#include "engine/anim/AnimationTrack.h"
#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine {

/// A numeric key given as one number (alpha, rotation): value at time seconds.
struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

/// A named piece of animation: a length, a loop flag and tracks of properties of objects under
/// an animator. Built once (usually by the scene builder) and shared read-only by every animator
/// whose controller uses it.
class AnimationClip {
public:
    /// A clip of lengthSeconds; a length of 0 or less means "until the last key".
    AnimationClip(std::string name, float lengthSeconds, bool loop = false);

    /// The clip's name, for logs.
    const std::string& Name() const { return name_; }
    /// Length in seconds: the length given, or the time of the last key when none was given.
    float Length() const;
    /// True when the clip starts over after its length; otherwise it holds its last pose.
    bool Loop() const { return loop_; }

    /// Adds a position-offset track on the object at path (see AnimationTrack::path).
    AnimationClip& AddPositionOffset(std::string path, std::vector<AnimationKey> keys);
    /// Adds a scale track (factors of the rest scale) on the object at path.
    AnimationClip& AddScale(std::string path, std::vector<AnimationKey> keys);
    /// Adds an alpha track (0 to 1) on the object at path.
    AnimationClip& AddAlpha(std::string path, std::vector<FloatKey> keys);
    /// Adds an in-plane rotation track (degrees added to the rest rotation) on the object at path.
    AnimationClip& AddRotationZ(std::string path, std::vector<FloatKey> keys);
    /// Adds a sprite-frame track on the object at path.
    AnimationClip& AddSpriteFrames(std::string path, std::vector<SpriteFrameKey> frames);
    /// Adds a ready track; a second track of the same path and property replaces the first.
    AnimationClip& AddTrack(AnimationTrack track);

    /// Every track, in the order added.
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    /// The track of property on path, or null.
    const AnimationTrack* FindTrack(const std::string& path, AnimatedProperty property) const;

    /// Time into the clip for seconds since the state began: wrapped when looping, otherwise held
    /// at the length.
    float LocalTime(float seconds) const;

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace engine
