#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class Dog;
class Enemy;
class FieldInfo;

/// The trigger zone around the dog, a child of the dog's object. While live enemies are inside it
/// (once the run has started), every physics step it asks the game manager's several-threat
/// flee search for a route away from the fields they stand on, hands the route to the dog and
/// puts the dog's "flee" on. It also plays the dog's sound while the hero is near: from the hero
/// entering the zone until it leaves.
///
/// The threats are the present fields of the live enemies inside, one entry per field: an enemy
/// that leaves or dies no longer counts, and the fields it crossed on the way are forgotten.
class DogFleeingArea : public engine::Behaviour {
public:
    /// The dog's animator and the dog (on this object or its nearest ancestor), taken on creation.
    engine::Animator* dogAnim = nullptr;
    Dog* dog = nullptr;
    /// The fields fled from in the latest search: each live enemy's field inside the zone, in the
    /// order the enemies came in, each field once.
    std::vector<FieldInfo*> fieldsOfEnemysToFleeFrom;
    /// The zone's own audio source with the dog's sound, taken on creation.
    engine::AudioSource* audioSource = nullptr;

protected:
    void OnCreate() override;
    /// The hero coming near starts the dog's sound (when sound is on).
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// An enemy inside: a new route away from every live enemy inside.
    void OnTriggerStay(engine::Collider2D& other) override;
    /// An enemy leaving stops counting; the hero leaving stops the sound.
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    /// Refills fieldsOfEnemysToFleeFrom from the live enemies inside, forgetting the others.
    void CollectThreats();

    std::vector<engine::Handle<Enemy>> enemiesInside_;
};

}  // namespace game
