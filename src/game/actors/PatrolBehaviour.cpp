/*
 * Sends an enemy on a timed walk to a random free field. Entering the state picks the target,
 * plans the path and draws the time limit; each update takes one step, adjusts the step sound and
 * checks whether the walk is over. An empty path is the single sign of the end, whether the route
 * was walked, never found or cut short by the timer, and it clears the animator's patrol
 * parameter. Leaving the state empties the path and silences the steps for the next patrol.
 */
#include "game/actors/PatrolBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/audio/AudioSource.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemySound.h"
#include "game/actors/Player.h"
#include "game/actors/RouteWalker.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"

namespace game {

void PatrolBehaviour::OnStateEnter(engine::Animator& animator) {
    if (gameManagerInstance == nullptr) {
        gameManagerInstance = RunState::ManagerOf(animator.GetScene());
    }
    if (enemyInstance == nullptr) {
        enemyInstance = animator.Object().GetComponent<Enemy>();
    }
    rb = enemyInstance != nullptr ? enemyInstance->Object().GetComponent<engine::RigidBody2D>()
                                  : nullptr;
    if (patrolSteps == nullptr && enemyInstance != nullptr) {
        if (engine::GameObject* steps = enemyInstance->Object().Child(kStepsChild)) {
            patrolSteps = steps->GetComponent<engine::AudioSource>();
        }
        playerScript = animator.GetScene().FindObjectOfType<Player>(true);
    }
    target = ChooseTarget(animator);
    // A failed search leaves the path as it was, which is empty: every exit clears it.
    if (gameManagerInstance != nullptr && enemyInstance != nullptr && target != nullptr) {
        gameManagerInstance->FindPath(enemyInstance->currFieldOfEnemy, target, patrolPath);
    }
    timer = animator.GetScene().Rng().Range(kShortest, kLongest);
}

void PatrolBehaviour::OnStateUpdate(engine::Animator& animator) {
    const float seconds = animator.GetScene().Clock().DeltaTime();
    if (enemyInstance != nullptr) {
        RouteWalker::StepAlong(patrolPath, enemyInstance->Object(), rb, patrollingSpeed * seconds);
    }
    // Runs after the step, so a route that is finished in this frame falls silent in this frame.
    UpdateSteps();
    // The timer is tested before this frame's time is taken off, so a patrol whose time runs out
    // now takes one more step in the next update and ends there.
    if (timer <= 0.0f) {
        patrolPath.clear();
    }
    if (patrolPath.empty() && animator.GetBool("isOnPatrol")) {
        animator.SetBool("isOnPatrol", false);
    }
    timer -= seconds;
}

void PatrolBehaviour::OnStateExit(engine::Animator& animator) {
    (void)animator;
    patrolPath.clear();
    StopSteps();
}

void PatrolBehaviour::UpdateSteps() {
    if (patrolSteps == nullptr || enemyInstance == nullptr) {
        return;
    }
    const engine::GameObject* hero = playerScript != nullptr ? &playerScript->Object() : nullptr;
    // A missing or hidden hero counts as standing at the hearing limit, which the test below
    // treats as out of earshot.
    const float distance =
        hero != nullptr && hero->ActiveInHierarchy()
            ? (hero->transform.Position().XY() - enemyInstance->Object().transform.Position().XY())
                  .Length()
            : kHearingDistance;
    // A loop, so the switch is asked here too: switched off, the steps fall silent at once.
    if (patrolPath.empty() || distance >= kHearingDistance ||
        !RunState::Of(enemyInstance->GetScene()).SoundOn()) {
        StopSteps();
        return;
    }
    // The volume falls in a straight line with distance: 1 unit away gives 1 - 1/4 = 0.75, 3 units
    // give 0.25. The check above keeps the result above zero.
    patrolSteps->SetVolume(1.0f - distance / kHearingDistance);
    if (!patrolSteps->IsPlaying() && patrolSteps->IsActiveAndEnabled()) {
        patrolSteps->Play();
    }
}

void PatrolBehaviour::StopSteps() {
    if (patrolSteps != nullptr && patrolSteps->IsPlaying()) {
        patrolSteps->Stop();
    }
}

FieldInfo* PatrolBehaviour::ChooseTarget(engine::Animator& animator) const {
    const TheTerrain* terrain =
        gameManagerInstance != nullptr ? gameManagerInstance->Terrain() : nullptr;
    if (terrain == nullptr || enemyInstance == nullptr || terrain->allFieldInfos.Rows() == 0) {
        return nullptr;
    }
    const auto& grid = terrain->allFieldInfos;
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    // The enemy's own field is ruled out so that the patrol leads somewhere else.
    auto usable = [&](FieldInfo* field) {
        return field != nullptr && !field->occupied && field != enemyInstance->currFieldOfEnemy;
    };
    engine::Random& random = animator.GetScene().Rng();
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int row = random.Range(0, rows);
        const int column = random.Range(0, columns);
        if (FieldInfo* field = grid(row, column); usable(field)) {
            return field;
        }
    }
    // Almost every field is taken: walk the grid once from a random field.
    const int count = rows * columns;
    const int start = random.Range(0, count);
    for (int i = 0; i < count; ++i) {
        // The remainder wraps the walk past the last field, so each field is tried once. In a grid
        // of 4 rows and 5 columns with start 18, the cells run 18, 19, 0, 1 and so on; cell 18 is
        // row 3, column 3.
        const int cell = (start + i) % count;
        if (FieldInfo* field = grid(cell / columns, cell % columns); usable(field)) {
            return field;
        }
    }
    return nullptr;
}

}  // namespace game
