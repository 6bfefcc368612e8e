/*
 * Counts a random wait down by frame time and then raises "isOnPatrol". The wait is drawn on each
 * entry; without that the timer would already be used up and the patrol would follow at once.
 */
#include "game/actors/IdleBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace game {

void IdleBehaviour::OnStateEnter(engine::Animator& animator) {
    timer = animator.GetScene().Rng().Range(kShortest, kLongest);
}

void IdleBehaviour::OnStateUpdate(engine::Animator& animator) {
    timer -= animator.GetScene().Clock().DeltaTime();
    if (timer <= 0.0f && !animator.GetBool("isOnPatrol")) {
        animator.SetBool("isOnPatrol", true);
    }
}

}  // namespace game
