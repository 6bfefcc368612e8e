/*
 * Turns the first touch into a stick centre, a knob offset in world units and a hero step, once
 * the run has started. In Update a frame without a usable finger hides the images, then stops the
 * hero or leaves him to the fixed stick's keys. A touch that has just begun places the ring and
 * knob, and later frames drag. The ring's screen position carries over between those frames and is
 * the centre the drag is measured from.
 */
#include "game/controls/Joystick.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetEvents.h"
#include "game/actors/Player.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/HeroMotion.h"
#include "game/controls/SteeringKeys.h"

namespace game {

void Joystick::OnStart() {
    if (player != nullptr) {
        playerRB = player->GetComponent<engine::RigidBody2D>();
        playerScript = player->GetComponent<Player>();
        playerAudioSource = player->GetComponent<engine::AudioSource>();
    }
    if (playerScript == nullptr) {
        GetScene().Logger().Warning("the floating joystick has no hero to steer");
    }
    innerImage_ = innerCircle != nullptr ? innerCircle->GetComponent<engine::Graphic>() : nullptr;
    outerImage_ = outerCircle != nullptr ? outerCircle->GetComponent<engine::Graphic>() : nullptr;
    fixedJoyStick_ = Object().GetComponent<FixedJoyStick>();
    camera_ = engine::Camera::Main(GetScene());
}

engine::Camera* Joystick::MainCamera() {
    if (camera_ == nullptr) {
        // Asked again while null, so a camera that was absent in OnStart is picked up later; once
        // found it is kept.
        camera_ = engine::Camera::Main(GetScene());
    }
    return camera_;
}

void Joystick::Update() {
    if (!HeroMotion::GameStarted(GetScene())) {
        return;
    }
    engine::Camera* camera = MainCamera();
    if (playerScript == nullptr || innerCircle == nullptr || outerCircle == nullptr ||
        camera == nullptr) {
        return;
    }
    const engine::Input* input = GetScene().Service<engine::Input>();
    // A finger that began on a button or over an open dialog is the interface's: steering as if
    // no finger were down keeps a tap on the start or help button from walking the hero.
    const engine::WidgetEvents* widgets = GetScene().FindSystem<engine::WidgetEvents>();
    // Without a WidgetEvents system no touch counts as the interface's, and the finger steers.
    const bool widgetTouch = input != nullptr && input->TouchCount() > 0 && widgets != nullptr &&
                             widgets->BelongsToWidgets(input->GetTouch(0).fingerId);
    if (input == nullptr || input->TouchCount() == 0 || widgetTouch) {
        ShowImages(false);
        // The fixed stick updates after this one. Stopping here would cut the walking sound in
        // each frame only for PushWithKeys to start it again. If that stick is not active, the
        // keys cannot steer and the hero is stopped below.
        if (fixedJoyStick_ != nullptr && fixedJoyStick_->IsActiveAndEnabled() &&
            SteeringKeys::Direction(GetScene()) != engine::Vec2{}) {
            return;  // the keys steer through the fixed stick this frame
        }
        HeroMotion::Stop(*playerScript);
        HeroMotion::StopWalkingSound(playerAudioSource);
        return;
    }
    const engine::Touch touch = input->GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        // Placed: centre and knob under the finger; the hero waits for the drag.
        pointA = camera->ScreenToWorld({touch.position, 0.0f}).XY();
        innerCircle->transform.SetPosition(camera->WorldToScreen({pointA, 0.0f}));
        outerCircle->transform.SetPosition({touch.position, 0.0f});
        ShowImages(true);
        return;
    }
    // Dragging, also in the frame the finger is lifted.
    const engine::Vec3 ring = outerCircle->transform.Position();
    // Converted again in each dragging frame: the ring stays at its pixels, but the world point
    // under them shifts when the camera moves.
    pointA = camera->ScreenToWorld(ring).XY();
    const float heroDepth = player->transform.Position().z;
    pointB = camera->ScreenToWorld({touch.position, heroDepth}).XY();
    engine::Vec2 offset = pointB - pointA;
    // At size 1.5 the reach is 0.9 world units. A size of zero or less counts as 1, which keeps
    // the reach positive.
    const float reach = kMaxKnobDistance * (sizeScale > 0.0f ? sizeScale : 1.0f);
    if (offset.Length() > reach) {
        offset = offset.Normalized() * reach;
    }
    MovePlayer(offset);
    HeroMotion::StartWalkingSound(playerAudioSource);
    // The offset is in world units and the knob stands in pixels, so the sum is made in the world
    // and converted back.
    const engine::Vec2 centre = camera->ScreenToWorld(outerCircle->transform.Position()).XY();
    innerCircle->transform.SetPosition(camera->WorldToScreen({centre + offset, 0.0f}));
}

void Joystick::MovePlayer(engine::Vec2 direction) {
    // At speed 3 and a frame of 0.02 seconds the step is at most 0.06 units: an offset of 0.5
    // moves the hero 0.06, one of 0.04 moves him 0.04.
    HeroMotion::Step(*playerScript, playerRB, direction, speed * GetScene().Clock().DeltaTime());
}

void Joystick::ShowImages(bool shown) {
    // Either image may be missing, so each is tested on its own.
    if (innerImage_ != nullptr) {
        innerImage_->SetEnabled(shown);
    }
    if (outerImage_ != nullptr) {
        outerImage_->SetEnabled(shown);
    }
}

}  // namespace game
