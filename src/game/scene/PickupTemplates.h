#pragma once

#include "engine/core/Scene.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

/// The templates of what the hero picks up: the rainbow glass with its pick-up behaviour, and the
/// bone the game manager drops where the last enemy died.
class PickupTemplates {
public:
    /// The level's rainbow glass (LevelTemplates::RainbowGlass) carrying `OnPlayerEntry`, which
    /// arms the hero with swordEffect when the last one is taken.
    static engine::Template RainbowGlass(float fieldDiameter, engine::Template swordEffect);
    /// The bone: `OnPlayerCollectingBone` on a round pick-up zone, its sprite on child 0 (sorted
    /// by whoever drops it) bobbing a little over a shadow so it catches the eye, and dropSound
    /// played as it lands (when sound is on; null for none).
    static engine::Template Bone(float fieldDiameter,
                                 std::shared_ptr<const engine::AudioClip> dropSound);
};

}  // namespace game
