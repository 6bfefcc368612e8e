#pragma once

#include "engine/anim/StateBehaviour.h"

#include <vector>

namespace engine {
class AudioSource;
class RigidBody2D;
}  // namespace engine

namespace game {

class Enemy;
class FieldInfo;
class RunManager;
class Player;

/// The enemy's flight from the armed hero: every frame a fresh route away from the hero's field
/// (the one-threat flee search), one step along it at `fleeingSpeed` with the movement sound; an
/// empty route (far enough already) stands the enemy still with its sound stopped.
class FleeBehaviour : public engine::StateBehaviour {
public:
    /// Cached on entering while none is: the game manager, the enemy, its body, the hero.
    RunManager* gameManagerInstance = nullptr;
    Enemy* enemyInstance = nullptr;
    engine::RigidBody2D* enemyRb = nullptr;
    Player* playerScript = nullptr;
    /// The latest flee route, replaced every frame.
    std::vector<FieldInfo*> fleeingPath;
    /// Speed in world units per second (set on the state); below the hero's, so the hero can catch
    /// a fleeing enemy in open ground.
    float fleeingSpeed = 0.0f;
    /// The enemy's own audio source (the movement sound).
    engine::AudioSource* audioSource = nullptr;

    /// Caches what is missing; nothing moves.
    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;
    /// Stops the movement sound (only while the game's sound is on).
    void OnStateExit(engine::Animator& animator) override;
};

}  // namespace game
