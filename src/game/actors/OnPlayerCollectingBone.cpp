/*
 * Gives the hero the bone on contact and changes what both bodies hold. The trigger itself just
 * sets a flag on the hero; Player::Update later turns that flag into a one-time request for the
 * item sound.
 */
#include "game/actors/OnPlayerCollectingBone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Player.h"

namespace game {
namespace {

// Child 5 of a body is its hand; OnPlayerEntry.cpp and Player.cpp hold the same index, so the
// three have to change together.
constexpr int kHandChild = 5;

// In body: the sword (hand child 0) hidden, the bone (hand child 1) shown.
void SwapSwordForBone(const engine::GameObject* body) {
    const engine::GameObject* hand = body != nullptr ? body->Child(kHandChild) : nullptr;
    if (hand == nullptr) {
        return;
    }
    if (engine::GameObject* sword = hand->Child(0)) {
        sword->SetActive(false);
    }
    if (engine::GameObject* bone = hand->Child(1)) {
        bone->SetActive(true);
    }
}

}  // namespace

void OnPlayerCollectingBone::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& hero = other.Object();
    Player* player = hero.GetComponent<Player>();
    if (hero.tag != "Player" || player == nullptr || done) {
        return;
    }
    SwapSwordForBone(hero.Child(1));
    SwapSwordForBone(hero.Child(0));
    GetScene().Destroy(Object());
    player->boneCollected = true;
    done = true;
}

}  // namespace game
