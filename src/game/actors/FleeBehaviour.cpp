/*
 * Moves a fleeing enemy and keeps its movement sound in step with the movement. Entering the state
 * fills the cached references, and each update plans a new route from the current fields of enemy
 * and hero, then either takes one step with the sound on or stands still with it off. Leaving the
 * state stops the sound.
 */
#include "game/actors/FleeBehaviour.h"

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

namespace game {

void FleeBehaviour::OnStateEnter(engine::Animator& animator) {
    engine::GameObject& object = animator.Object();
    if (gameManagerInstance == nullptr) {
        gameManagerInstance = RunState::ManagerOf(animator.GetScene());
    }
    if (enemyInstance == nullptr) {
        enemyInstance = object.GetComponent<Enemy>();
    }
    // The body is looked up through the enemy, so the enemy has to be found first.
    if (enemyRb == nullptr && enemyInstance != nullptr) {
        enemyRb = enemyInstance->Object().GetComponent<engine::RigidBody2D>();
    }
    if (playerScript == nullptr) {
        playerScript = animator.GetScene().FindObjectOfType<Player>(true);
    }
    if (audioSource == nullptr) {
        audioSource = object.GetComponent<engine::AudioSource>();
    }
}

void FleeBehaviour::OnStateUpdate(engine::Animator& animator) {
    if (gameManagerInstance == nullptr || enemyInstance == nullptr || playerScript == nullptr) {
        return;
    }
    fleeingPath = gameManagerInstance->FindFleeingPath(enemyInstance->currFieldOfEnemy,
                                                       playerScript->currFieldOfPlayer);
    if (!fleeingPath.empty()) {
        // The step length scales with the frame time: a speed of 2 and a frame of 0.02 s give 0.04
        // world units.
        RouteWalker::StepAlong(fleeingPath, enemyInstance->Object(), enemyRb,
                               fleeingSpeed * animator.GetScene().Clock().DeltaTime());
        // Called on every moving frame; a source that already plays is left alone, so the loop
        // does not restart.
        EnemySound::StartMoving(audioSource);
    } else {
        EnemySound::StopMoving(audioSource);
    }
}

void FleeBehaviour::OnStateExit(engine::Animator& animator) {
    (void)animator;
    EnemySound::StopMoving(audioSource);
}

}  // namespace game
