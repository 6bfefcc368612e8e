/*
 * Turns a held on-screen control or the steering keys into a knob offset in screen pixels and a
 * hero step. Update takes one source per frame: the keys alone while the floating stick is
 * enabled, otherwise the held control, then the keys, then the release. Finger and keys both end
 * as an offset from the ring's centre, which PlaceKnob shows and MovePlayer scales into a step
 * through HeroMotion. The ring's position is read anew each frame, so moving the ring moves the
 * stick's centre.
 */
#include "game/controls/FixedJoyStick.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/prefs/Preferences.h"
#include "engine/core/Screen.h"
#include "game/actors/Player.h"
#include "game/controls/FixedStickPlace.h"
#include "game/controls/HeroMotion.h"
#include "game/controls/Joystick.h"
#include "game/controls/SteeringKeys.h"

#include <optional>

namespace game {

float FixedJoyStick::distance() const {
    // With a width of 1080 and a distanceCost of 10 the reach is 108 pixels. The test keeps a zero
    // divisor out.
    return distanceCost > 0.0f ? ScreenWidth() / distanceCost : 0.0f;
}

void FixedJoyStick::OnButtonDown() {
    isPressed = true;
}

void FixedJoyStick::OnButtonUp() {
    isPressed = false;
}

float FixedJoyStick::ScreenWidth() const {
    const engine::Screen* screen = GetScene().Service<engine::Screen>();
    return static_cast<float>(screen != nullptr ? screen->width : engine::Screen::kDefaultWidth);
}

void FixedJoyStick::OnStart() {
    if (player != nullptr) {
        playerRB = player->GetComponent<engine::RigidBody2D>();
        playerScript = player->GetComponent<Player>();
        playerAudioSource = player->GetComponent<engine::AudioSource>();
    }
    if (playerScript == nullptr) {
        GetScene().Logger().Warning("the fixed joystick has no hero to steer");
    }
    if (distanceCost <= 0.0f) {
        GetScene().Logger().Error(
            "the fixed joystick's distanceCost must be positive; its knob "
            "cannot be pushed");
    }
    // Looked up before the image check below, so Update can still let the keys steer beside the
    // floating stick when an image is missing.
    joystick = Object().GetComponent<Joystick>();
    if (innerCircle == nullptr || outerCircle == nullptr) {
        return;
    }
    const engine::Preferences* prefs = GetScene().Service<engine::Preferences>();
    const engine::Screen* screen = GetScene().Service<engine::Screen>();
    const float width = ScreenWidth();
    const float height =
        static_cast<float>(screen != nullptr ? screen->height : engine::Screen::kDefaultHeight);
    if (const std::optional<engine::Vec2> stored = FixedStickPlace::Stored(prefs)) {
        // A place saved on another screen size is brought into this screen's allowed box, so the
        // stick can never stand off screen. The ring takes the knob's depth.
        const engine::Vec2 place =
            FixedStickPlace::Clamp(*stored, FixedStickPlace::Allowed(width, height));
        innerCircle->transform.SetPosition({place, innerCircle->transform.Position().z});
        outerCircle->transform.SetPosition(innerCircle->transform.Position());
        return;
    }
    // For a width of 1000 this gives (700, 300), or (300, 300) for a left hand. Each image keeps
    // its own depth here.
    const engine::Vec2 place = FixedStickPlace::Default(width, FixedStickPlace::LeftHanded(prefs));
    innerCircle->transform.SetPosition({place, innerCircle->transform.Position().z});
    outerCircle->transform.SetPosition({place, outerCircle->transform.Position().z});
}

void FixedJoyStick::Update() {
    if (playerScript == nullptr) {
        return;
    }
    const engine::Vec2 keys = SteeringKeys::Direction(GetScene());
    if (joystick != nullptr && joystick->Enabled()) {
        // The floating stick is chosen: this one stays as it is, the keys act as its full push.
        if (keys != engine::Vec2{} && HeroMotion::GameStarted(GetScene())) {
            PushWithKeys(keys, false);
        }
        // No stop when the keys are let go: Joystick::Update does that, having run earlier in the
        // same frame.
        return;
    }
    if (innerCircle == nullptr || outerCircle == nullptr) {
        return;
    }
    if (isPressed) {
        const engine::Input* input = GetScene().Service<engine::Input>();
        if (input == nullptr || input->TouchCount() == 0) {
            return;  // held without a finger: nothing to follow
        }
        const engine::Vec2 finger = input->GetTouch(0).position;
        engine::Vec2 offset = finger - outerCircle->transform.Position().XY();
        const float reach = distance();
        // With a reach of 108, a finger 216 pixels to the right gives (108, 0). An offset of zero
        // length never gets to Normalized.
        if (offset.Length() > reach) {
            offset = offset.Normalized() * reach;
        }
        PlaceKnob(offset);
        MovePlayer(offset);
        HeroMotion::StartWalkingSound(playerAudioSource);
        return;
    }
    if (keys != engine::Vec2{}) {
        PushWithKeys(keys, true);
        return;
    }
    // Released: the knob glides back by goBackSpeed pixels a frame, the hero stands.
    const engine::Vec3 knob = innerCircle->transform.Position();
    // The move is in three dimensions, so the knob also returns to the ring's depth after
    // PlaceKnob set it to 0.
    innerCircle->transform.SetPosition(
        engine::MoveTowards(knob, outerCircle->transform.Position(), goBackSpeed));
    HeroMotion::Stop(*playerScript);
    HeroMotion::StopWalkingSound(playerAudioSource);
}

void FixedJoyStick::PushWithKeys(engine::Vec2 keyDirection, bool showKnob) {
    const engine::Vec2 offset = keyDirection * distance();
    // The floating-stick path in Update comes here before the images are checked for null, so it
    // must pass false.
    if (showKnob) {
        PlaceKnob(offset);
    }
    MovePlayer(offset);
    HeroMotion::StartWalkingSound(playerAudioSource);
}

void FixedJoyStick::PlaceKnob(engine::Vec2 offset) {
    const engine::Vec2 centre = outerCircle->transform.Position().XY();
    innerCircle->transform.SetPosition({centre + offset, 0.0f});
}

void FixedJoyStick::MovePlayer(engine::Vec2 direction) {
    const float reach = distance();
    // A drag of 54 pixels with a reach of 108 is a push of 0.5; at speed 4 and a frame of 0.02
    // seconds the hero may walk 0.04 world units. The direction itself is in pixels, so it serves
    // as a heading and the last argument of Step sets the usual limit.
    const float push = reach > 0.0f ? direction.Length() / reach : 0.0f;
    HeroMotion::Step(*playerScript, playerRB, direction,
                     speed * push * GetScene().Clock().DeltaTime());
}

}  // namespace game
