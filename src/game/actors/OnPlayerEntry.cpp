/*
 * Counts a glass when the hero touches it and arms the hero once the count reaches the number
 * placed. The trigger handler updates the run's counter, reports it, arms the hero if the set is
 * complete and then removes the glass. Arming works on both of the hero's bodies and ends by
 * setting the flag that makes the enemies switch to flee mode.
 */
#include "game/actors/OnPlayerEntry.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Player.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunEvents.h"

#include <string>

namespace game {
namespace {

constexpr int kHandChild = 5;
constexpr float kEffectSeconds = 3.0f;

// The sword is the first child of the hand, and the hand is found by its index in the body.
engine::GameObject* SwordOf(const engine::GameObject* body) {
    const engine::GameObject* hand = body != nullptr ? body->Child(kHandChild) : nullptr;
    return hand != nullptr ? hand->Child(0) : nullptr;
}

// The strike zone is found as the body's last child, so a child appended after it would be
// activated in its place.
engine::GameObject* StrikeZoneOf(const engine::GameObject* body) {
    return body != nullptr && body->ChildCount() > 0 ? body->Child(body->ChildCount() - 1)
                                                     : nullptr;
}

void Activate(engine::GameObject* object) {
    if (object != nullptr) {
        object->SetActive(true);
    }
}

}  // namespace

void OnPlayerEntry::OnStart() {
    TakeReferences();
}

void OnPlayerEntry::TakeReferences() {
    events = GetScene().FindObjectOfType<RunEvents>(true);
    terrain = GetScene().FindObjectOfType<TheTerrain>();
}

void OnPlayerEntry::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& hero = other.Object();
    Player* player = hero.GetComponent<Player>();
    if (hero.tag != "Player" || player == nullptr) {
        return;
    }
    // A glass the hero stands on when it is placed is touched before its first start.
    if (!Started()) {
        TakeReferences();
    }
    player->Run().countOfRainbowGlassesCollected += 1;
    const int placed = terrain != nullptr ? terrain->rainbowglassesCount : 0;
    // The manager (its item sound) and the interface (the glass counter) read it before this
    // frame's updates.
    if (events != nullptr) {
        events->Post({RunEventKind::GlassTaken, player->Run().countOfRainbowGlassesCollected,
                      placed, nullptr});
    }
    // The count already includes this glass: with 5 placed, the fourth gives 4 >= 5, false, and
    // the fifth 5 >= 5, true.
    if (player->Run().countOfRainbowGlassesCollected >= placed) {
        ArmHero(*player, SwordAchievedEffect);
    }
    GetScene().Destroy(Object());
}

void OnPlayerEntry::ArmHero(Player& hero, const engine::Template& effect) {
    engine::GameObject& root = hero.Object();
    engine::GameObject* left = root.Child(0);
    engine::GameObject* right = root.Child(1);
    // Both bodies are armed, the hidden one too, so the sword is there whichever body is shown
    // later.
    Activate(SwordOf(left));
    Activate(StrikeZoneOf(left));
    Activate(SwordOf(right));
    Activate(StrikeZoneOf(right));
    engine::GameObject* hand = nullptr;
    if (left != nullptr && left->ActiveSelf()) {
        hand = SwordOf(left);
    } else if (right != nullptr && right->ActiveSelf()) {
        hand = SwordOf(right);
    }
    // The flash is optional: with neither body shown, no sword found or an empty template, the
    // hero is still armed below.
    if (hand != nullptr && effect) {
        engine::Scene& scene = root.GetScene();
        scene.Destroy(scene.Spawn(effect, hand->transform.Position()), kEffectSeconds);
    }
    hero.allRainbowGlassesCollected = true;
}

}  // namespace game
