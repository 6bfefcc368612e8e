#pragma once

#include "engine/core/Vector.h"

#include <string>
#include <vector>

namespace engine {

/// What an animation track drives on its target object.
enum class AnimatedProperty {
    PositionOffset,  ///< added to the target's rest local position, world units
    Scale,           ///< multiplies the target's rest local scale, component-wise
    Alpha,           ///< opacity of the target's sprite, image or text, 0 to 1 (value.x)
    RotationZ,       ///< degrees added to the target's rest in-plane rotation (value.x)
    SpriteFrame,     ///< sprite shown by the target, changed in steps
};

/// One key of a numeric track: a value at a time in seconds from the start of the clip.
struct AnimationKey {
    float time = 0.0f;
    Vec3 value;
};

/// One key of a sprite-frame track: from time on (seconds), the target shows sprite.
struct SpriteFrameKey {
    float time = 0.0f;
    std::string sprite;
};

/// The keys of one property of one object under the animator. Keys are sorted by time; numeric
/// tracks interpolate linearly and hold their end values outside the keys, sprite frames step.
struct AnimationTrack {
    /// Path of the target relative to the animator's object, child names joined by '/'; empty
    /// for the animator's own object.
    std::string path;
    /// The property driven.
    AnimatedProperty property = AnimatedProperty::PositionOffset;
    /// Keys of numeric properties (Alpha and RotationZ use value.x); empty for sprite frames.
    std::vector<AnimationKey> keys;
    /// Keys of a sprite-frame track; empty otherwise.
    std::vector<SpriteFrameKey> frames;

    /// The interpolated value at time seconds; zero for a track without keys.
    Vec3 Sample(float time) const;
    /// The sprite shown at time seconds (the first key's before it), or null without keys.
    const std::string* SampleFrame(float time) const;
    /// Time of the last key in seconds, 0 without keys.
    float EndTime() const;
};

}  // namespace engine
