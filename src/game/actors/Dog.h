#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
class RigidBody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FieldInfo;
class Player;
class RunEvents;
class TheTerrain;
class RunHud;

/// The dog: the goal of the last task. It stands on the field the level generation gave it and
/// walks, once the run has started, whatever route its flee zone (DogFleeingArea) hands it, one
/// field after another with "flee" on, facing the way it goes; it sorts its sprites among the
/// fields like every actor. When the hero, carrying the bone, bumps into it, it takes the bone: a
/// heart appears, the dog task shows "1 / 1", the run is won and half a second later the level-up
/// menu opens. That happens once.
///
/// A dog that gets nowhere (a collider in the way keeps it on one field) keeps walking only until
/// its flee timer runs out; then it drops the route and stands.
class Dog : public engine::Behaviour {
public:
    /// The terrain and the hero, taken on start.
    TheTerrain* terrain = nullptr;
    Player* player = nullptr;
    /// The field the dog stands on; set by the level generation, then probed every frame.
    FieldInfo* currFieldOfDog = nullptr;
    /// The HUD, taken on start: UpdateUI's counter and level-up menu.
    RunHud* UI = nullptr;
    /// The run events, taken on start: the feeding is reported there (the manager's win and task
    /// sound, the dog panel's breath).
    RunEvents* events = nullptr;
    /// The dog's sprite parts (scene) and the sorting orders they had on start, index by index.
    std::vector<engine::SpriteRenderer*> allPartsOfDog;
    std::vector<int> defaultDepthIndexOfDog;
    /// The object whose field gives the draw-order base; moves with the dog (scene reference).
    engine::GameObject* fieldDetector = nullptr;
    /// The field under the field detector.
    FieldInfo* fromDetectorDetectedField = nullptr;
    /// The route still to walk, next field first; the flee zone replaces it.
    std::vector<FieldInfo*> movingPath;
    /// Walking speed in world units per second (scene value).
    float movingSpeed = 0.0f;
    /// The dog's rigid body and animator, taken on start.
    engine::RigidBody2D* rb = nullptr;
    engine::Animator* anim = nullptr;
    /// Seconds of walking left before the route is given up; starts again whenever the dog comes
    /// onto another field.
    float timer = 0.0f;
    /// What `timer` is reset to, in seconds.
    float startTime = 8.0f;
    /// The dog has the bone.
    bool BoneAchieved = false;
    /// Shown for 1.5 s at the dog's child 3 when it is fed (scene template).
    engine::Template heart;
    /// The sequence UpdateUI has been started.
    bool UIUpdated = false;
    /// The dog panel's breathing has been played.
    bool dogFeedTaskAnimPlayed = false;
    /// The dog has been fed.
    bool done = false;

    /// Index of the child where the heart appears.
    static constexpr int kHeartPoint = 3;

protected:
    /// References, default sorting orders and the timer.
    void OnStart() override;
    /// Field probes, walking the route, facing, draw order.
    void Update() override;
    /// Feeding, when the hero carrying the bone bumps into the dog.
    void OnCollisionEnter(engine::Collider2D& other) override;

private:
    void Walk();
    void SetUpLineOfSight();
    void SetUpOrderInLayer(const FieldInfo* detectedField);
    /// "1 / 1", then half a second later the win and the level-up menu.
    engine::Sequence UpdateUI();
};

}  // namespace game
