/*
 * Turns an enemy's entry into the sword's trigger zone into a strike. References are gathered on
 * creation; a contact then sets the shown body's strike parameter, plays the sounds, spawns the
 * puff, asks the manager for the hit-stop, marks the enemy and finally schedules the reset of the
 * parameters. Objects with another tag are turned away before any of this.
 */
#include "game/actors/StrikeArea.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

namespace game {
namespace {

constexpr float kPuffSeconds = 2.0f;
constexpr const char* kStrikeLeft = "strikeLeft";
constexpr const char* kStrikeRight = "strikeRight";

}  // namespace

void StrikeArea::OnCreate() {
    playerScript = Object().GetComponentInParent<Player>();
    if (playerScript != nullptr) {
        playerLeft = playerScript->playerLeft;
        playerRight = playerScript->playerRight;
    }
    playerLeftAnim = playerLeft != nullptr ? playerLeft->GetComponent<engine::Animator>() : nullptr;
    playerRightAnim =
        playerRight != nullptr ? playerRight->GetComponent<engine::Animator>() : nullptr;
    if (audioSource == nullptr) {
        audioSource = Object().GetComponent<engine::AudioSource>();
    }
}

void StrikeArea::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& enemy = other.Object();
    if (enemy.tag != "Enemy") {
        return;
    }
    enemyToStrike = &enemy;
    if (playerLeft != nullptr && playerLeft->ActiveSelf()) {
        if (playerLeftAnim != nullptr && !playerLeftAnim->GetBool(kStrikeLeft)) {
            playerLeftAnim->SetBool(kStrikeLeft, true);
        }
        // Outside the parameter check, so a second enemy struck while the pose is still on is
        // heard as well.
        PlayStrikeSounds();
    }
    if (playerRight != nullptr && playerRight->ActiveSelf()) {
        if (playerRightAnim != nullptr && !playerRightAnim->GetBool(kStrikeRight)) {
            playerRightAnim->SetBool(kStrikeRight, true);
        }
        PlayStrikeSounds();
    }
    engine::Scene& scene = GetScene();
    if (puff) {
        scene.Destroy(scene.Spawn(puff, enemy.transform.Position()), kPuffSeconds);
    }
    if (RunManager* manager = RunState::ManagerOf(GetScene())) {
        manager->HitStop(hitStop);
    }
    // Pose, sounds and puff have been handled by now, so a tagged object without an Enemy still
    // gets them, with a warning in place of the mark.
    if (Enemy* struck = enemy.GetComponent<Enemy>()) {
        struck->dead = true;
    } else {
        scene.Logger().Warning("\"" + enemy.name +
                               "\" is tagged \"Enemy\" but has no Enemy to kill");
    }
    // Every strike schedules its own reset; an earlier one still pending ends the pose early.
    InvokeAfter(cooldown, [this] { CancelAttacking(); });
}

// Safe to run repeatedly, since it clears only what is set. With a cooldown of 0.5 s and strikes
// at 0 s and 0.3 s, the first reset ends the pose at 0.5 s and the one at 0.8 s finds nothing left
// to clear.
void StrikeArea::CancelAttacking() {
    if (playerLeftAnim != nullptr && playerLeftAnim->GetBool(kStrikeLeft)) {
        playerLeftAnim->SetBool(kStrikeLeft, false);
    }
    if (playerRightAnim != nullptr && playerRightAnim->GetBool(kStrikeRight)) {
        playerRightAnim->SetBool(kStrikeRight, false);
    }
}

void StrikeArea::PlayStrikeSounds() {
    // The sound switch is the effects bus's: with sound off these start nothing, yet the dying
    // clip is drawn all the same, so a run takes the same random numbers either way.
    if (RunState::ManagerOf(GetScene()) == nullptr || audioSource == nullptr) {
        return;
    }
    if (!onDyingClips.empty()) {
        // The index relies on the upper bound being excluded: three clips give 0, 1 or 2. An empty
        // list draws no random number, and the blow still sounds.
        const int pick = GetScene().Rng().Range(0, static_cast<int>(onDyingClips.size()));
        audioSource->PlayOneShot(onDyingClips[static_cast<std::size_t>(pick)]);
    }
    audioSource->PlayOneShot(strikeClip);
}

}  // namespace game
