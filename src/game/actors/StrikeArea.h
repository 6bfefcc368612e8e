#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

class Player;

/// The hero's sword reach: a trigger zone, the last child of each of the hero's two bodies. Both
/// zones are switched on with the sword by the last rainbow glass; a zone in a hidden body is
/// inactive, so only the shown body strikes. Every object tagged "Enemy" that enters the zone is
/// struck: the shown body plays its strike, a dying cry and the blow sound start together, a puff
/// marks the spot, the game stops for a blink (the hit-stop) and the enemy is marked `dead` (it
/// counts and removes itself). `cooldown` seconds after each strike both strike parameters are
/// reset.
///
/// References are taken on creation, not on start: the zones are switched on in the middle of a
/// frame's physics steps, and an enemy already inside is reported in the next step, before the
/// zone's first start.
class StrikeArea : public engine::Behaviour {
public:
    /// The hero (the Player on this object or its nearest ancestor), taken on creation.
    Player* playerScript = nullptr;
    /// The hero's left and right body and their animators, taken on creation.
    engine::GameObject* playerLeft = nullptr;
    engine::GameObject* playerRight = nullptr;
    engine::Animator* playerLeftAnim = nullptr;
    engine::Animator* playerRightAnim = nullptr;
    /// The enemy of the latest strike; reads null once that enemy has been removed.
    engine::Handle<engine::GameObject> enemyToStrike;
    /// Effect spawned at the struck enemy and removed 2 s later (scene template).
    engine::Template puff;
    /// Seconds from a strike until its CancelAttacking resets the strike parameters (scene value).
    float cooldown = 0.0f;
    /// Real seconds for which a blow all but stops the game (GameManager::HitStop); 0 for none
    /// (scene value).
    float hitStop = 0.0f;
    /// The blow (scene clip).
    std::shared_ptr<const engine::AudioClip> strikeClip;
    /// One of these, drawn at random, is played with each blow; none when empty (scene clips).
    std::vector<std::shared_ptr<const engine::AudioClip>> onDyingClips;
    /// Where the strike sounds play. The scene gives both zones one source outside the bodies, so
    /// that turning the hero (which hides a body and stops what its sources play) does not cut a
    /// blow short; left unset, the zone's own source is taken on creation.
    engine::AudioSource* audioSource = nullptr;

protected:
    void OnCreate() override;
    /// The strike, for an object tagged "Enemy".
    void OnTriggerEnter(engine::Collider2D& other) override;

private:
    /// Clears both strike parameters, whichever body is shown: a parameter left on in a hidden
    /// body would replay the strike whenever that body is shown again.
    void CancelAttacking();
    /// Plays one dying clip and the blow, overlapping, when sound is on.
    void PlayStrikeSounds();
};

}  // namespace game
