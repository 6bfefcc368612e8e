#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FieldInfo;
class Player;
class RunEvents;
class TheTerrain;

/// An enemy's bookkeeping; its behaviour proper (idle, patrol, chase, flee, shooting) lives in the
/// state behaviours of its animator. Every frame it tells the animator when the run has started
/// and when the hero has been revived, carries out its death once the strike has marked it
/// `dead`, probes its current and detected field, swaps its zones to flee mode once the hero holds
/// every rainbow glass, and sorts its sprite parts among the fields.
///
/// Layout it relies on (see EnemyTemplate): tag "Enemy", an animator, a rigid body, an audio source
/// for the movement sound and, by index, child 0 the open mouth (the spit's spawn point), 7 the
/// chasing zone, 8 the shooting zone, 9 the fleeing zone (inactive until flee mode) and 10 the
/// field detector. Every direct child with a sprite is a sprite part.
class Enemy : public engine::Behaviour {
public:
    /// Seconds from the death to the removal of the enemy's object.
    static constexpr float kRemovalDelay = 2.0f;
    /// Seconds the enemies pause after a revive.
    static constexpr float kRevivingBreak = 3.0f;

    /// The level terrain, the hero and the run events (where its death is reported), taken on
    /// start.
    TheTerrain* terrain = nullptr;
    Player* playerScript = nullptr;
    RunEvents* events = nullptr;
    /// The field the enemy stands on: set by the level generation, then probed every frame. Read
    /// by the searches, the strike and the dog.
    FieldInfo* currFieldOfEnemy = nullptr;
    /// Copy of the current field after every probe; nothing reads it.
    FieldInfo* lastCurrFieldOfEnemy = nullptr;
    /// The sprites of the direct children that have one, in child order, and the sorting orders
    /// they had in the template, index by index; built on start and never changed.
    std::vector<engine::SpriteRenderer*> allPartsOfEnemy;
    std::vector<int> defaultDepthIndexOfEnemy;
    /// The child whose field gives the draw-order base (child 10), taken on start.
    engine::GameObject* fieldDetector = nullptr;
    /// The field under the field detector.
    FieldInfo* fromDetectorDetectedField = nullptr;
    /// The children holding the chasing (7), shooting (8) and fleeing (9) zones, taken on start.
    engine::GameObject* chasingArea = nullptr;
    engine::GameObject* shootingArea = nullptr;
    engine::GameObject* fleeingArea = nullptr;
    /// The zones have been swapped to flee mode.
    bool changedIntoFleeingMode = false;
    /// The start of the run has been passed to the animator.
    bool gameHasStarted = false;
    /// Set by the melee strike; the enemy dies on its next frame.
    bool dead = false;
    /// The death has been carried out (the kill is counted once).
    bool deadInitialized = false;
    /// The reviving break has been started (at most once per run).
    bool revivingBreakDone = false;

protected:
    /// Terrain, hero and interface; the children by index; the part list and its orders.
    void OnStart() override;
    /// Start, revive and death handling, the two probes, flee mode, draw order.
    void Update() override;

private:
    /// The reviving break: "playerRevived" on the animator for kRevivingBreak seconds, then the
    /// shared flag cleared.
    engine::Sequence playerReviveReaction();
    void Die();
    void SetOrderInLayerForEnemy();
    void FillListOfAllPartsOfEnemy();

    engine::Animator* animator_ = nullptr;
};

}  // namespace game
