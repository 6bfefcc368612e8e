#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <utility>

namespace engine {
class Animator;
}  // namespace engine

namespace game {

/// A trigger zone of an enemy that keeps one bool parameter of the enemy's animator true while
/// the hero ("Player") is inside it: set while the hero stays in it (every physics step, only when
/// false), cleared when the hero leaves. A zone switched off hears its visitors leave, so the
/// parameter falls back to false then too. Other colliders change nothing.
class EnemyZone : public engine::Behaviour {
public:
    /// The enemy's animator: the one on the zone's object or its nearest ancestor, found on
    /// creation.
    engine::Animator* enemyAnim = nullptr;

protected:
    /// parameter names the animator's bool; setOnEnter also sets it as the hero enters (the
    /// shooting zone), otherwise only while the hero stays.
    EnemyZone(std::string parameter, bool setOnEnter)
        : parameter_(std::move(parameter)), setOnEnter_(setOnEnter) {}

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnTriggerStay(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    void Raise(const engine::Collider2D& other);

    std::string parameter_;
    bool setOnEnter_;
};

/// The chasing zone (enemy's child 7): "isChasing".
class ChasingArea : public EnemyZone {
public:
    ChasingArea() : EnemyZone("isChasing", false) {}
};

/// The fleeing zone (enemy's child 9, active only in flee mode): "isFleeing".
class FleeingArea : public EnemyZone {
public:
    FleeingArea() : EnemyZone("isFleeing", false) {}
};

/// The shooting zone (enemy's child 8): "isShooting", set when the hero enters.
class ShootingArea : public EnemyZone {
public:
    ShootingArea() : EnemyZone("isShooting", true) {}
};

}  // namespace game
