#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class RigidBody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class FieldInfo;
class Player;
class RunEvents;

/// An enemy's spit. On start it is pushed once, with `shotStrength`, towards where the hero stands
/// then (it is not steered afterwards) and plays its launch sound; it keeps its field and draw
/// order from its creation on, every frame; touching the hero costs a heart (the last one ends the
/// run) and removes it, touching an obstacle removes it, and after `life` seconds it is gone
/// whatever it hit.
///
/// Its sounds play in the scene's shared pool of voices, so they are heard to their end although
/// the spit vanishes the moment it hits.
class Spit : public engine::Behaviour {
public:
    /// The hero's object and its Player, found on start (also while the hero is hidden).
    engine::GameObject* player = nullptr;
    /// The hero's position (x, y) at launch: the aim.
    engine::Vec2 playerPos;
    /// The spit's current field.
    FieldInfo* currField = nullptr;
    /// The spit's own body (taken on start) and sprite (taken on creation).
    engine::RigidBody2D* rb = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    Player* playerScript = nullptr;
    /// The scene's run events, found on start: a hit is reported there, and the interface shows
    /// it (the life bar, the hearts, the end of the run).
    RunEvents* events = nullptr;
    /// Size of the launch force in newtons, applied over one physics step; positive (scene value).
    float shotStrength = 0.0f;
    /// The spit's own audio source, taken on start.
    engine::AudioSource* audioSource = nullptr;
    /// Played at launch while the game's sound is on (scene clip).
    std::shared_ptr<const engine::AudioClip> spitSound;
    /// Played when the spit hits the hero while the game's sound is on (scene clip; none for
    /// silence).
    std::shared_ptr<const engine::AudioClip> hitSound;
    /// Seconds from launch to removal (scene value).
    float life = 1.0f;

protected:
    /// The sprite, the field and the draw order, before the spit is first drawn.
    void OnCreate() override;
    void OnStart() override;
    /// Field probe, then the spit's draw order.
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    /// Field probe, then SetOrderInLayerOfSpit.
    void ProbeAndSort();
    void SetOrderInLayerOfSpit();
    /// A heart less, reported to the run events; the last one hides the hero at once.
    void HitHero();
    void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
};

}  // namespace game
