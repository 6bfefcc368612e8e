/*
 * Links one enemy to the state of the run: its per-frame update turns run and hero flags into
 * animator parameters, carries out the death and keeps the enemy's fields and draw order current.
 * Start gathers the references and the template's sorting orders that later updates rely on. An
 * update handles start, revive and death first, then probes the fields and swaps the zones for
 * flee mode, and sorts the sprites last, so that they follow the field detected in that frame.
 * One-way flags keep these one-time steps from repeating.
 */
#include "game/actors/Enemy.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/FieldProbe.h"
#include "game/actors/Player.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunEvents.h"
#include "game/run/RunState.h"

#include <string>

namespace game {
namespace {

// Positions among the enemy's direct children: a child inserted before them in the template shifts
// the zones and the detector.
constexpr int kChasingAreaChild = 7;
constexpr int kShootingAreaChild = 8;
constexpr int kFleeingAreaChild = 9;
constexpr int kFieldDetectorChild = 10;

}  // namespace

void Enemy::OnStart() {
    engine::Scene& scene = GetScene();
    // Inactive objects count too: an enemy may start while the hero is hidden (after a loss).
    terrain = scene.FindObjectOfType<TheTerrain>(true);
    playerScript = scene.FindObjectOfType<Player>(true);
    events = scene.FindObjectOfType<RunEvents>(true);
    animator_ = Object().GetComponent<engine::Animator>();
    chasingArea = Object().Child(kChasingAreaChild);
    shootingArea = Object().Child(kShootingAreaChild);
    fleeingArea = Object().Child(kFleeingAreaChild);
    fieldDetector = Object().Child(kFieldDetectorChild);
    FillListOfAllPartsOfEnemy();
    // The orders are copied before the first draw-order pass overwrites them, one per part, so
    // both lists share length and index.
    for (const engine::SpriteRenderer* part : allPartsOfEnemy) {
        defaultDepthIndexOfEnemy.push_back(part->sortingOrder);
    }
}

void Enemy::Update() {
    const RunState* run = RunState::WithManager(GetScene());
    if (!gameHasStarted && run != nullptr && run->gameStarted) {
        if (animator_ != nullptr) {
            animator_->SetBool("gameHasStarted", true);
        }
        gameHasStarted = true;
    }
    // The shared flag can stay true for many frames, so without the latch each of them would start
    // another break.
    if (!revivingBreakDone && RunState::Of(GetScene()).playerRevived) {
        StartSequence(playerReviveReaction());
        revivingBreakDone = true;
    }
    if (dead && !deadInitialized) {
        Die();
    }

    engine::Scene& scene = GetScene();
    if (FieldInfo* field = FieldProbe::FieldAt(scene, Object().transform.Position())) {
        currFieldOfEnemy = field;
    }
    lastCurrFieldOfEnemy = currFieldOfEnemy;
    if (fieldDetector != nullptr) {
        if (FieldInfo* field = FieldProbe::FieldAt(scene, fieldDetector->transform.Position())) {
            fromDetectorDetectedField = field;
        }
    }

    if (!changedIntoFleeingMode && playerScript != nullptr &&
        playerScript->allRainbowGlassesCollected) {
        // Switching a zone off reports the hero as leaving it; the parameters are cleared here as
        // well so the chase and the shooting end in this very frame whatever the zone heard.
        if (chasingArea != nullptr) {
            chasingArea->SetActive(false);
        }
        if (shootingArea != nullptr) {
            shootingArea->SetActive(false);
        }
        if (fleeingArea != nullptr) {
            fleeingArea->SetActive(true);
        }
        if (animator_ != nullptr) {
            animator_->SetBool("isChasing", false);
            animator_->SetBool("isShooting", false);
        }
        changedIntoFleeingMode = true;
    }
    SetOrderInLayerForEnemy();
}

void Enemy::Die() {
    deadInitialized = true;
    const int enemyCount = terrain != nullptr ? terrain->enemyCount : 0;
    if (playerScript != nullptr) {
        playerScript->Run().countOfEnemysKilled += 1;
    }
    // Read after the increment, so this death is included: with three enemies the second death
    // gives 2 >= 3, false, and the third 3 >= 3, true, which puts the field into the event.
    const int killed = playerScript != nullptr ? playerScript->Run().countOfEnemysKilled : 0;
    const bool last = killed >= enemyCount && playerScript != nullptr;
    // Read at the end of this frame's updates: the interface's counter, and the manager keeps the
    // last enemy's field for the bone.
    if (events != nullptr) {
        events->Post(
            {RunEventKind::EnemyKilled, killed, enemyCount, last ? currFieldOfEnemy : nullptr});
    }
    if (last) {
        playerScript->allEnemysKilled = true;
    }
    engine::Scene& scene = GetScene();
    // The enemy vanishes at once; its object is removed kRemovalDelay seconds later.
    Object().SetActive(false);
    scene.Destroy(Object(), kRemovalDelay);
}

engine::Sequence Enemy::playerReviveReaction() {
    if (animator_ != nullptr) {
        animator_->SetBool("playerRevived", true);
    }
    co_await engine::Wait(kRevivingBreak);
    if (animator_ != nullptr) {
        animator_->SetBool("playerRevived", false);
    }
    RunState::Of(GetScene()).playerRevived = false;
}

void Enemy::SetOrderInLayerForEnemy() {
    if (terrain == nullptr) {
        return;
    }
    // One field serves as base and comparison. With a field order of 40, a part default of 3 and a
    // startOrderInLayer of 10, the part gets 33 while the enemy stands above the field's centre
    // and 43 otherwise.
    DrawOrder::Apply(allPartsOfEnemy, defaultDepthIndexOfEnemy, fromDetectorDetectedField,
                     fromDetectorDetectedField, Object().transform.Position().y,
                     terrain->startOrderInLayer);
}

void Enemy::FillListOfAllPartsOfEnemy() {
    for (int i = 0; i < Object().ChildCount(); ++i) {
        if (auto* sprite = Object().Child(i)->GetComponent<engine::SpriteRenderer>()) {
            allPartsOfEnemy.push_back(sprite);
        }
    }
}

}  // namespace game
