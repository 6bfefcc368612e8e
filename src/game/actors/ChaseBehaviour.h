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

/// The enemy's chase: it walks a planned route to the hero's field at `chasingSpeed` with its
/// movement sound, and plans again whenever the hero steps onto another free field. A hero on an
/// occupied field keeps the old route; an unreachable hero leaves the enemy waiting until the
/// hero's field changes.
class ChaseBehaviour : public engine::StateBehaviour {
public:
    /// The shared game manager, the enemy owning the animator, its rigid body and the hero; each
    /// looked up only while none is cached.
    RunManager* gameManagerInstance = nullptr;
    Enemy* enemyInstance = nullptr;
    engine::RigidBody2D* rb = nullptr;
    Player* playerScript = nullptr;
    /// The hero's field that the route leads to; kept from one chase to the next.
    FieldInfo* lastPlayerField = nullptr;
    /// The fields still to walk, next first.
    std::vector<FieldInfo*> chasingPath;
    /// Speed in world units per second (set on the state).
    float chasingSpeed = 0.0f;
    /// The enemy's own audio source (the movement sound).
    engine::AudioSource* audioSource = nullptr;

    /// Caches what is missing, drops any route of an earlier chase, plans to `lastPlayerField`
    /// and makes a first step (without sound).
    void OnStateEnter(engine::Animator& animator) override;
    /// Replans when the hero's field changed to a free one, then steps with the movement sound.
    void OnStateUpdate(engine::Animator& animator) override;
    /// Stops the movement sound (only while the game's sound is on). The route stays.
    void OnStateExit(engine::Animator& animator) override;

private:
    void Step(float seconds);
};

}  // namespace game
