/*
 * Walks an enemy towards the hero's field while its animator is in the chase state. Entering the
 * state fills the missing references and plans a route; each update plans again if the hero has
 * reached another free field, and both hand chasingPath to RouteWalker for the move.
 * lastPlayerField holds the field last planned for, so an unchanged field costs no new search.
 */
#include "game/actors/ChaseBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemySound.h"
#include "game/actors/Player.h"
#include "game/actors/RouteWalker.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"
#include "game/grid/FieldInfo.h"

namespace game {

void ChaseBehaviour::OnStateEnter(engine::Animator& animator) {
    engine::GameObject& object = animator.Object();
    if (gameManagerInstance == nullptr) {
        gameManagerInstance = RunState::ManagerOf(animator.GetScene());
    }
    if (enemyInstance == nullptr) {
        enemyInstance = object.GetComponent<Enemy>();
    }
    if (rb == nullptr && enemyInstance != nullptr) {
        rb = enemyInstance->Object().GetComponent<engine::RigidBody2D>();
    }
    if (playerScript == nullptr) {
        // Also while the hero is hidden: a search by type skips inactive objects otherwise.
        playerScript = animator.GetScene().FindObjectOfType<Player>(true);
    }
    // Filled only while null, so a later chase first plans to the field of the previous one; the
    // next update corrects that if the hero stands on another free field.
    if (lastPlayerField == nullptr && playerScript != nullptr) {
        lastPlayerField = playerScript->currFieldOfPlayer;
    }
    if (audioSource == nullptr) {
        audioSource = object.GetComponent<engine::AudioSource>();
    }
    // What an earlier chase left unwalked leads to where the hero was then; a skipped or failed
    // plan must not walk it.
    chasingPath.clear();
    if (gameManagerInstance == nullptr || enemyInstance == nullptr || lastPlayerField == nullptr ||
        lastPlayerField->occupied ||
        !gameManagerInstance->FindPath(enemyInstance->currFieldOfEnemy, lastPlayerField,
                                       chasingPath) ||
        chasingPath.empty()) {
        return;
    }
    Step(animator.GetScene().Clock().DeltaTime());
}

void ChaseBehaviour::OnStateUpdate(engine::Animator& animator) {
    if (gameManagerInstance == nullptr || enemyInstance == nullptr) {
        return;
    }
    FieldInfo* heroField = playerScript != nullptr ? playerScript->currFieldOfPlayer : nullptr;
    // The field is remembered even when the search finds no route, so a failed search is not
    // repeated every frame. An occupied field is not remembered: if it frees up while the hero is
    // still there, the replan follows.
    if (heroField != nullptr && heroField != lastPlayerField && !heroField->occupied) {
        chasingPath.clear();
        gameManagerInstance->FindPath(enemyInstance->currFieldOfEnemy, heroField, chasingPath);
        lastPlayerField = heroField;
    }
    if (!chasingPath.empty()) {
        Step(animator.GetScene().Clock().DeltaTime());
        EnemySound::StartMoving(audioSource);
    }
}

void ChaseBehaviour::OnStateExit(engine::Animator& animator) {
    (void)animator;
    EnemySound::StopMoving(audioSource);
}

void ChaseBehaviour::Step(float seconds) {
    // Both callers have checked enemyInstance. At a speed of 2, a frame of 0.02 s allows 0.04
    // world units.
    RouteWalker::StepAlong(chasingPath, enemyInstance->Object(), rb, chasingSpeed * seconds);
}

}  // namespace game
