#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {
class AudioSource;
class GameObject;
class RigidBody2D;
}  // namespace engine

namespace game {

class Joystick;
class Player;

/// The fixed joystick: a ring and a knob at one place of the screen. While its on-screen control
/// is held (`OnButtonDown` until `OnButtonUp`), the knob follows the first touch within `distance`
/// pixels of the ring's centre and the hero walks in the knob's direction at `speed` × push
/// (push = knob offset / `distance`). Released, the knob glides back by `goBackSpeed` pixels a
/// frame and the hero stops. It has no test of the game state.
///
/// Sits on the main camera's object next to the floating Joystick and does nothing with its own
/// stick while that one is enabled. Positions are screen pixels of the two image objects (bottom
/// left origin); the stick's place is taken on start from "JoystickXPos"/"JoystickYPos" when both
/// are stored as floats, moved into the placement screen's allowed box of the present screen,
/// else the default place (0.7 × W, 0.3 × W) for a screen W pixels wide, or (0.3 × W, 0.3 × W)
/// with the left-handed layout. Runs before the hero in every
/// frame, so the hero faces this frame's move.
///
/// Keys (desktop comfort): while no finger is on the screen and the control is not held, held
/// arrow keys or W, A, S, D push the stick fully in their direction (offset = key direction ×
/// `distance`): the knob is shown pushed, the hero walks at `speed` and the walking sound plays;
/// letting go glides the knob back and stops the hero as a release does. A finger always wins.
/// With the floating stick chosen the keys steer the same way once the run has started, without
/// touching this stick's knob, which stays frozen like the rest of it.
class FixedJoyStick : public engine::Behaviour {
public:
    /// Runs this much earlier than the default order, which the hero (`Player`) keeps.
    static constexpr int kExecutionOrder = -10;

    /// The hero's root object (scene reference).
    engine::GameObject* player = nullptr;
    /// The hero's rigid body and behaviour, taken from `player` on start.
    engine::RigidBody2D* playerRB = nullptr;
    Player* playerScript = nullptr;
    /// Hero speed at full push, world units per second (scene value).
    float speed = 0.0f;
    /// The knob and the ring image objects (scene references); the ring's position is the stick's
    /// centre. Other code moves both directly (the placement screen, the revive).
    engine::GameObject* innerCircle = nullptr;
    engine::GameObject* outerCircle = nullptr;
    /// The stick's control is held; only OnButtonDown and OnButtonUp change it.
    bool isPressed = false;
    /// Divisor of the screen width giving the knob's reach (scene value, positive).
    float distanceCost = 0.0f;
    /// Pixels per frame by which a released knob moves back, whatever the frame time (scene
    /// value).
    float goBackSpeed = 0.0f;
    /// The hero's walking-sound source, taken from `player` on start.
    engine::AudioSource* playerAudioSource = nullptr;
    /// The floating joystick on this object, taken on start (null: this one always works).
    Joystick* joystick = nullptr;

    /// The knob's reach in pixels: screen width / `distanceCost`, worked out on every call; 0 when
    /// `distanceCost` is not positive.
    float distance() const;

    /// The stick's control went down (bound to the press of the control over the stick).
    void OnButtonDown();
    /// The stick's control was let go (bound to its release).
    void OnButtonUp();

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    /// Takes the hero's parts and the floating joystick, and places the stick.
    void OnStart() override;
    /// Drag, key push or glide back.
    void Update() override;

private:
    void MovePlayer(engine::Vec2 direction);
    void PushWithKeys(engine::Vec2 keyDirection, bool showKnob);
    void PlaceKnob(engine::Vec2 offset);
    float ScreenWidth() const;
};

}  // namespace game
