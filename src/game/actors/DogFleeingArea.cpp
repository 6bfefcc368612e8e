/*
 * Turns the physics reports of the dog's trigger zone into flee routes and into starting and
 * stopping a sound. Each stay report of an enemy puts it in enemiesInside_ if it is new there,
 * CollectThreats reduces that list to distinct fields, and the route found from them overwrites
 * the dog's movingPath, which Dog walks in its own update. An exit takes the enemy off the list
 * but leaves the route already given.
 */
#include "game/actors/DogFleeingArea.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

#include <algorithm>

namespace game {

// The dog is sought only on the object that carries the animator, so without an animator dog stays
// null and no route is planned.
void DogFleeingArea::OnCreate() {
    dogAnim = Object().GetComponentInParent<engine::Animator>();
    dog = dogAnim != nullptr ? dogAnim->Object().GetComponent<Dog>() : nullptr;
    audioSource = Object().GetComponent<engine::AudioSource>();
}

void DogFleeingArea::OnTriggerEnter(engine::Collider2D& other) {
    // With sound off the effects bus starts nothing.
    if (other.Object().tag == "Player" && audioSource != nullptr && !audioSource->IsPlaying() &&
        RunState::ManagerOf(GetScene()) != nullptr) {
        audioSource->Play();
    }
}

void DogFleeingArea::OnTriggerStay(engine::Collider2D& other) {
    const RunState* run = RunState::WithManager(GetScene());
    engine::GameObject& object = other.Object();
    if (run == nullptr || !run->gameStarted || object.tag != "Enemy") {
        return;
    }
    Enemy* enemy = object.GetComponent<Enemy>();
    if (enemy == nullptr || dog == nullptr) {
        return;
    }
    // Stay reports repeat for the same enemy, hence the search before adding. Adding here and not
    // on entry also counts an enemy that was already inside when the run started.
    if (std::none_of(
            enemiesInside_.begin(), enemiesInside_.end(),
            [enemy](const engine::Handle<Enemy>& inside) { return inside.Get() == enemy; })) {
        enemiesInside_.emplace_back(enemy);
    }
    CollectThreats();
    // The enemy just added may have been dropped again as dead, so the list can be empty here; the
    // dog then keeps the route it has.
    if (fieldsOfEnemysToFleeFrom.empty()) {
        return;
    }
    dog->movingPath = RunState::ManagerOf(GetScene())
                          ->FindFleeingPath(dog->currFieldOfDog, fieldsOfEnemysToFleeFrom);
    // An empty route leaves the dog standing; "flee" on would only flicker back off.
    if (!dog->movingPath.empty() && dogAnim != nullptr && !dogAnim->GetBool("flee")) {
        dogAnim->SetBool("flee", true);
    }
}

void DogFleeingArea::OnTriggerExit(engine::Collider2D& other) {
    engine::GameObject& object = other.Object();
    if (object.tag == "Enemy") {
        const Enemy* enemy = object.GetComponent<Enemy>();
        // Handles whose enemy no longer exists go out along with the one that left.
        std::erase_if(enemiesInside_, [enemy](const engine::Handle<Enemy>& inside) {
            return inside.Get() == nullptr || inside.Get() == enemy;
        });
        CollectThreats();
    } else if (object.tag == "Player" && audioSource != nullptr && audioSource->IsPlaying()) {
        audioSource->Stop();
    }
}

void DogFleeingArea::CollectThreats() {
    // A dead enemy stays inside (and reported) until its next frame deactivates it; it threatens
    // nothing from the moment it is struck.
    std::erase_if(enemiesInside_, [](const engine::Handle<Enemy>& inside) {
        const Enemy* enemy = inside.Get();
        return enemy == nullptr || enemy->dead || !enemy->Object().ActiveInHierarchy();
    });
    fieldsOfEnemysToFleeFrom.clear();
    for (const engine::Handle<Enemy>& inside : enemiesInside_) {
        // The erase above left only handles that still have an enemy, so no null test is needed.
        // Two enemies on field A and one on B give the list A, B.
        FieldInfo* field = inside->currFieldOfEnemy;
        if (field != nullptr &&
            std::find(fieldsOfEnemysToFleeFrom.begin(), fieldsOfEnemysToFleeFrom.end(), field) ==
                fieldsOfEnemysToFleeFrom.end()) {
            fieldsOfEnemysToFleeFrom.push_back(field);
        }
    }
}

}  // namespace game
