/*
 * Turns the hero's trigger contacts into one bool of the enemy's animator. Enter and stay both
 * lead to Raise, and the flag given to the constructor decides which of the two gets through; exit
 * clears the bool whichever of them set it.
 */
#include "game/actors/EnemyZone.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {
namespace {

bool IsHero(const engine::Collider2D& other) {
    return other.Object().tag == "Player";
}

}  // namespace

void EnemyZone::OnCreate() {
    enemyAnim = Object().GetComponentInParent<engine::Animator>();
}

void EnemyZone::Raise(const engine::Collider2D& other) {
    if (enemyAnim != nullptr && IsHero(other) && !enemyAnim->GetBool(parameter_)) {
        enemyAnim->SetBool(parameter_, true);
    }
}

void EnemyZone::OnTriggerEnter(engine::Collider2D& other) {
    if (setOnEnter_) {
        Raise(other);
    }
}

void EnemyZone::OnTriggerStay(engine::Collider2D& other) {
    // Stay contacts raise the bool again if something else cleared it while the hero is inside; a
    // zone that sets on enter does not.
    if (!setOnEnter_) {
        Raise(other);
    }
}

void EnemyZone::OnTriggerExit(engine::Collider2D& other) {
    if (enemyAnim != nullptr && IsHero(other) && enemyAnim->GetBool(parameter_)) {
        enemyAnim->SetBool(parameter_, false);
    }
}

}  // namespace game
