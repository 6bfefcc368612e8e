#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "game/run/RunState.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class RigidBody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FieldInfo;
class RunManager;
class TheTerrain;

/// The hero: its two facing bodies, its field, its movement target, life and task counters.
/// Every frame it requests the bone's pick-up sound once, probes its field and detected field,
/// faces the way it walks with the walking animation on or off, and sorts its sprite parts
/// against the fields around it. It does not move itself: the joystick moves its rigid body and
/// writes `target` and `isMoving`.
///
/// Layout it relies on (see HeroTemplate): children 0 and 1 of the root are the left and the right
/// body, each with an animator; a body's direct children 0 to n − 2 carry sprites, child 5 (the
/// hand) holds the sword (child 0) and the bone (child 1), child 6 has a sprite on its child 0,
/// and the last child is the strike zone.
class Player : public engine::Behaviour {
public:
    /// The shared game manager, taken on start.
    RunManager* gameManagerInstance = nullptr;
    /// The level terrain, taken on start.
    TheTerrain* terrain = nullptr;
    /// The body drawn facing left and the one facing right (scene references).
    engine::GameObject* playerLeft = nullptr;
    engine::GameObject* playerRight = nullptr;
    /// The nodes whose children are walked for the part lists (scene references).
    engine::GameObject* playerLeftTransform = nullptr;
    engine::GameObject* playerRightTransform = nullptr;
    /// The root's rigid body, taken on start.
    engine::RigidBody2D* playerrb = nullptr;
    /// The bodies' animators, taken on start.
    engine::Animator* playerLeftAnim = nullptr;
    engine::Animator* playerRightAnim = nullptr;
    /// The hero's current field: placed by the level generation, then probed every frame.
    FieldInfo* currFieldOfPlayer = nullptr;
    /// Copy of the current field after every probe; nothing reads it.
    FieldInfo* lastCurrFieldOfPlayer = nullptr;
    /// True while a joystick is moving the hero.
    bool isMoving = false;
    /// The destination of the latest joystick move, world units; the start position before any.
    engine::Vec2 target;
    /// The object whose field gives the draw-order base; moves with the hero (scene reference).
    engine::GameObject* fieldDetector = nullptr;
    /// The field under the field detector.
    FieldInfo* fromDetectorDetectedField = nullptr;
    /// The sprite parts of each body and the sorting orders they had in the template, index by
    /// index; built on start and never changed.
    std::vector<engine::SpriteRenderer*> allPartsOfPlayerLeft;
    std::vector<engine::SpriteRenderer*> allPartsOfPlayerRight;
    std::vector<int> defaultDepthIndexOfPlayerLeft;
    std::vector<int> defaultDepthIndexOfPlayerRight;
    /// The run state that holds the hero's hearts (`Life`) and the run's counters
    /// (`countOfEnemysKilled`, `countOfRainbowGlassesCollected`).
    RunState& Run() const;
    /// Task flags; each only goes from false to true within a run.
    bool allRainbowGlassesCollected = false;
    bool allEnemysKilled = false;
    bool boneCollected = false;
    /// The bone's pick-up sound has been requested.
    bool itemSoundPlayed = false;

    /// Sets up references, the shown body, the part lists and `target`; called on start.
    void InitialisePlayer();

protected:
    void OnStart() override { InitialisePlayer(); }
    /// Bone sound request, field probes, facing and walking animation, draw order.
    void Update() override;

private:
    void SetUpAnimationAndLineOfSight();
    void SetOrderInLayerForPlayer(const FieldInfo* detectedField);
    void FillListOfAllPartsOfPlayerLeft();
    void FillListOfAllPartsOfPlayerRight();
    /// The sprites of body's parts in the order the draw-order rule uses.
    std::vector<engine::SpriteRenderer*> PartsOf(const engine::GameObject* body);
};

}  // namespace game
