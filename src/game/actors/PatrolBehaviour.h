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

/// The enemy's patrol state: on entering it picks a random free field of the level other than its
/// own, plans a route there and walks it field centre by field centre at `patrollingSpeed`, until
/// the route is walked or a random 6 to 12.25 s are up; then it clears "isOnPatrol". A route that
/// cannot be planned ends the patrol in its first frame.
class PatrolBehaviour : public engine::StateBehaviour {
public:
    /// Shortest and longest patrol time in seconds.
    static constexpr float kShortest = 6.0f;
    static constexpr float kLongest = 12.25f;
    /// Most destination draws before the fields are tried in turn from a random start, so that a
    /// level without a free field cannot hold the frame.
    static constexpr int kMaxDraws = 256;
    /// The enemy's child whose audio source loops the patrol's steps.
    static constexpr int kStepsChild = 12;
    /// The steps are heard within this many world units of the hero, louder when nearer, so a
    /// meadow full of patrols does not clatter.
    static constexpr float kHearingDistance = 4.0f;

    /// Walking speed in world units per second (set on the state).
    float patrollingSpeed = 0.0f;
    /// Patrol seconds left.
    float timer = 0.0f;
    /// The fields still to walk, next first.
    std::vector<FieldInfo*> patrolPath;
    /// The shared game manager and the enemy owning the animator, cached on first entry.
    RunManager* gameManagerInstance = nullptr;
    Enemy* enemyInstance = nullptr;
    /// The patrol's destination.
    FieldInfo* target = nullptr;
    /// The enemy's rigid body, taken on every entry.
    engine::RigidBody2D* rb = nullptr;
    /// The patrol's steps (the enemy's child kStepsChild) and the hero they are heard by, cached
    /// on first entry; none for a silent patrol.
    engine::AudioSource* patrolSteps = nullptr;
    Player* playerScript = nullptr;

    void OnStateEnter(engine::Animator& animator) override;
    void OnStateUpdate(engine::Animator& animator) override;
    void OnStateExit(engine::Animator& animator) override;

private:
    /// A random field that is neither occupied nor the enemy's own, or null when there is none.
    FieldInfo* ChooseTarget(engine::Animator& animator) const;
    /// Plays the steps while the enemy walks near the hero and the game's sound is on.
    void UpdateSteps();
    void StopSteps();
};

}  // namespace game
