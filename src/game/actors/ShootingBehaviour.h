#pragma once

#include "engine/anim/StateBehaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// The enemy's shooting state: `startTime` seconds after entering, and then once a second for as
/// long as the state lasts, it copies the spit template in front of the enemy's open mouth,
/// `spitDistanceFromSpawnPoint` towards the hero. Leaving and entering again restarts the delay.
/// Nothing is spat while the hero is hidden (there is nothing to aim at).
class ShootingBehaviour : public engine::StateBehaviour {
public:
    /// Seconds between two spits after the first.
    static constexpr float kInterval = 1.0f;

    /// The spit template (set on the state).
    engine::Template spit;
    /// The enemy's child 0, the open mouth, cached on first entry.
    engine::GameObject* mouthOpen = nullptr;
    /// Seconds left to the next spit.
    float timer = 0.0f;
    /// Seconds from entering the state to the first spit (set on the state).
    float startTime = 0.0f;
    /// The hero's object, cached on first entry (found also while hidden).
    engine::GameObject* player = nullptr;
    /// The hero's position at the last spit.
    engine::Vec3 playerPos;
    /// World units from the mouth, towards the hero, at which the spit appears (set on the state).
    float spitDistanceFromSpawnPoint = 0.0f;

    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;
};

}  // namespace game
