#pragma once

#include "engine/core/Scene.h"

namespace game {

struct SceneSounds;
struct SceneValues;

/// The enemy's object tree and its spit.
///
/// Enemy root: `Enemy`, tag "Enemy", a dynamic rigid body with a small round collider at the foot
/// (small enough to pass diagonally between two obstacles, as the searches' routes do), a ground
/// shadow, an audio source looping the movement sound and an animator with the enemy controller.
/// Children by index: 0 the mouth (the spit's spawn point), 1 body, 2 eyes, 3 and 4 the feet, 5
/// and 6 the arms, 7 the chasing zone, 8 the shooting zone, 9 the fleeing zone (inactive until
/// flee mode), 10 the field detector at the foot, 11 the ground shadow, 12 the patrol's steps (an
/// audio source of its own, so the movement sound of the chase and the flight keeps its clip). The
/// zones are triggers on objects tagged "ChasingArea", "ShootingArea" and "FleeingArea", so nothing
/// that looks for "Enemy" mistakes a zone for the enemy.
///
/// The controller: "Waiting" until "gameHasStarted", then "Idle" and "Patrol" (on "isOnPatrol"),
/// "Chase" (on "isChasing"), "Shoot" (on "isShooting") and "Flee" (on "isFleeing"), flight first,
/// then shooting, then the chase; "Break" while "playerRevived" holds, back to idle after it.
/// Each state has its own eyes and posture, and the shooting clip winds up before every spit.
class EnemyTemplate {
public:
    /// Index of the open mouth among the enemy's children.
    static constexpr int kMouth = 0;
    /// Indices of the zones and of the field detector.
    static constexpr int kChasingArea = 7;
    static constexpr int kShootingArea = 8;
    static constexpr int kFleeingArea = 9;
    static constexpr int kFieldDetector = 10;
    static constexpr int kPatrolSteps = 12;
    /// Radius of the enemy's solid collider, in fields.
    static constexpr float kBodyRadius = 0.12f;

    /// The enemy; every copy gets its own animator and state behaviours from one controller.
    /// Sounds that are null stay silent.
    static engine::Template Enemy(const SceneValues& values, const SceneSounds& sounds);
    /// The spit the shooting state copies.
    static engine::Template Spit(const SceneValues& values, const SceneSounds& sounds);
    /// The puff left where an enemy is struck down, in the enemy's colours; whoever spawns it
    /// removes it.
    static engine::Template DeathPuff(float fieldDiameter);
};

}  // namespace game
