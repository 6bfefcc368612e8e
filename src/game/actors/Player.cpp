/*
 * Keeps the hero's picture in step with its movement. Start-up caches the references and records
 * the template order of the sprite parts; each frame then makes the sound request if it is due,
 * probes two fields, picks the facing body and sorts both bodies. Sorting uses the detector's
 * field, so it follows the probes. After start this code only reads `target` and `isMoving`, which
 * decide the facing together with the hero's own position.
 */
#include "game/actors/Player.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/FieldProbe.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"

namespace game {
namespace {

// Positions among a body's direct children, counted from 0. PartsOf depends on them, so reordering
// a body's children means changing these as well.
constexpr int kHandChild = 5;
constexpr int kHeadChild = 6;

}  // namespace

void Player::InitialisePlayer() {
    gameManagerInstance = RunState::ManagerOf(GetScene());
    terrain = GetScene().FindObjectOfType<TheTerrain>();
    // The hero always starts facing right.
    if (playerLeft != nullptr && playerLeft->ActiveSelf()) {
        playerLeft->SetActive(false);
    }
    if (playerRight != nullptr && !playerRight->ActiveSelf()) {
        playerRight->SetActive(true);
    }
    playerLeftAnim = playerLeft != nullptr ? playerLeft->GetComponent<engine::Animator>() : nullptr;
    playerRightAnim =
        playerRight != nullptr ? playerRight->GetComponent<engine::Animator>() : nullptr;
    playerrb = Object().GetComponent<engine::RigidBody2D>();
    FillListOfAllPartsOfPlayerLeft();
    FillListOfAllPartsOfPlayerRight();
    // Recorded after the lists are filled, so order i belongs to part i. A call replaces the part
    // lists but appends to the orders, so this set-up must run only once per hero.
    for (const engine::SpriteRenderer* part : allPartsOfPlayerLeft) {
        defaultDepthIndexOfPlayerLeft.push_back(part->sortingOrder);
    }
    for (const engine::SpriteRenderer* part : allPartsOfPlayerRight) {
        defaultDepthIndexOfPlayerRight.push_back(part->sortingOrder);
    }
    // Starting on the hero's own position keeps the horizontal difference in
    // SetUpAnimationAndLineOfSight at zero until a move or a new target comes.
    target = Object().transform.Position().XY();
}

RunState& Player::Run() const {
    return RunState::Of(GetScene());
}

void Player::Update() {
    // A direct request rather than a run event: the hero updates before the manager in the same
    // frame, so the manager plays the sound in this frame; a report would be read only at the end
    // of the updates, after the manager, and the sound would come a frame late.
    if (!itemSoundPlayed && boneCollected) {
        // Set even when there is no manager, so the request is tried once either way.
        itemSoundPlayed = true;
        if (gameManagerInstance != nullptr) {
            RunState::Of(GetScene()).itemCollected = true;
        }
    }
    engine::Scene& scene = GetScene();
    // When the probe finds nothing, the last known field stays.
    if (FieldInfo* field = FieldProbe::FieldAt(scene, Object().transform.Position())) {
        currFieldOfPlayer = field;
    }
    lastCurrFieldOfPlayer = currFieldOfPlayer;
    if (fieldDetector != nullptr) {
        if (FieldInfo* field = FieldProbe::FieldAt(scene, fieldDetector->transform.Position())) {
            fromDetectorDetectedField = field;
        }
    }
    SetUpAnimationAndLineOfSight();
    SetOrderInLayerForPlayer(fromDetectorDetectedField);
}

void Player::SetUpAnimationAndLineOfSight() {
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (camera == nullptr || playerLeft == nullptr || playerRight == nullptr ||
        playerLeftAnim == nullptr || playerRightAnim == nullptr) {
        return;
    }
    // Facing is compared in screen x: a target at 400 and a hero at 300 give d = 100 and the right
    // body, a target at 250 gives -50 and the left one.
    const float a = camera->WorldToScreen(engine::Vec3(target, 0.0f)).x;
    const float b = camera->WorldToScreen(Object().transform.Position()).x;
    const float d = a - b;
    if (d >= 0.0f && isMoving) {
        // Moving right, or straight up or down.
        if (playerLeft->ActiveSelf()) {
            playerLeft->SetActive(false);
            if (playerLeftAnim->GetBool("walkingLeft")) {
                playerLeftAnim->SetBool("walkingLeft", false);
            }
            playerRight->SetActive(true);
        }
        // Kept outside the body switch, because a hero already facing right who starts walking
        // again needs the flag too.
        if (!playerRightAnim->GetBool("walkingRight")) {
            playerRightAnim->SetBool("walkingRight", true);
        }
    } else if (isMoving) {
        if (playerRight->ActiveSelf()) {
            playerRight->SetActive(false);
            if (playerRightAnim->GetBool("walkingRight")) {
                playerRightAnim->SetBool("walkingRight", false);
            }
            playerLeft->SetActive(true);
        }
        if (!playerLeftAnim->GetBool("walkingLeft")) {
            playerLeftAnim->SetBool("walkingLeft", true);
        }
    } else if (playerRightAnim->GetBool("walkingRight")) {
        // Standing still: the shown body stays, only the walking stops.
        playerRightAnim->SetBool("walkingRight", false);
    } else if (playerLeftAnim->GetBool("walkingLeft")) {
        playerLeftAnim->SetBool("walkingLeft", false);
    }
}

void Player::SetOrderInLayerForPlayer(const FieldInfo* detectedField) {
    if (terrain == nullptr) {
        return;
    }
    // Both bodies, shown or hidden, against the detected field.
    const float y = Object().transform.Position().y;
    // The orders recorded at start go in, not the parts' present ones, which earlier frames may
    // have changed.
    DrawOrder::Apply(allPartsOfPlayerLeft, defaultDepthIndexOfPlayerLeft, detectedField,
                     detectedField, y, terrain->startOrderInLayer);
    DrawOrder::Apply(allPartsOfPlayerRight, defaultDepthIndexOfPlayerRight, detectedField,
                     detectedField, y, terrain->startOrderInLayer);
}

void Player::FillListOfAllPartsOfPlayerLeft() {
    allPartsOfPlayerLeft = PartsOf(playerLeftTransform);
}

void Player::FillListOfAllPartsOfPlayerRight() {
    allPartsOfPlayerRight = PartsOf(playerRightTransform);
}

// The position in the result matters. With eight children and no sprite missing, entries 0 to 6
// are the direct children, 7 is the sword, 8 the bone and 9 the head's sprite. A null body gives
// an empty list.
std::vector<engine::SpriteRenderer*> Player::PartsOf(const engine::GameObject* body) {
    std::vector<engine::SpriteRenderer*> parts;
    if (body == nullptr) {
        return parts;
    }
    auto take = [&](const engine::GameObject* part) {
        engine::SpriteRenderer* sprite =
            part != nullptr ? part->GetComponent<engine::SpriteRenderer>() : nullptr;
        // Later entries move down by one when a part is skipped; the orders are read from the
        // finished list, so both stay matched.
        if (sprite == nullptr) {
            GetScene().Logger().Warning("a part of the hero's body \"" + body->name +
                                        "\" has no sprite; it is left out of the draw order");
            return;
        }
        parts.push_back(sprite);
    };
    // Every direct child but the last (the strike zone), then sword, bone and the head's sprite.
    for (int i = 0; i + 1 < body->ChildCount(); ++i) {
        take(body->Child(i));
    }
    const engine::GameObject* hand = body->Child(kHandChild);
    const engine::GameObject* head = body->Child(kHeadChild);
    // A missing hand is passed on as two null parts and a missing head as one, so each is logged
    // and the list is still built.
    take(hand != nullptr ? hand->Child(0) : nullptr);
    take(hand != nullptr ? hand->Child(1) : nullptr);
    take(head != nullptr ? head->Child(0) : nullptr);
    return parts;
}

}  // namespace game
