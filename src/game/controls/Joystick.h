#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Graphic;
class RigidBody2D;
}  // namespace engine

namespace game {

class FixedJoyStick;
class Player;

/// The floating joystick: once the run has started, it shows up where the first finger touches
/// the screen (the ring at the touch-down point, the knob under the finger) and disappears when
/// no finger is on the screen. While the finger stays down the knob follows it within 0.6 world
/// units of the centre and the hero walks toward it at `speed`, however far the knob is pushed
/// beyond that; a finger nearer than one frame's walk is reached exactly. Only touch 0 counts.
///
/// Sits on the main camera's object next to FixedJoyStick; it works while enabled (the floating
/// stick is chosen), and the fixed one then does nothing but the keys. Its images are widgets:
/// their objects' positions are screen pixels, and they are shown and hidden by enabling and
/// disabling their Image (the objects stay active; other code deactivates them at the end of a
/// run). Runs before the hero in every frame, so the hero faces this frame's move.
///
/// Keys: while no finger is on the screen, held arrow keys or W, A, S, D steer the hero through
/// the fixed stick's move at full push (FixedJoyStick); this stick then stays hidden and leaves
/// the hero and its walking sound to the keys. A finger going down takes over at once.
class Joystick : public engine::Behaviour {
public:
    /// Runs this much earlier than the default order, which the hero (`Player`) keeps.
    static constexpr int kExecutionOrder = -20;
    /// Longest offset of the knob from the centre at size 1, world units.
    static constexpr float kMaxKnobDistance = 0.6f;

    /// The hero's root object (scene reference).
    engine::GameObject* player = nullptr;
    /// The hero's rigid body, behaviour and walking-sound source, taken from `player` on start.
    engine::RigidBody2D* playerRB = nullptr;
    Player* playerScript = nullptr;
    /// Hero speed in world units per second (scene value).
    float speed = 0.0f;
    /// World points of the stick's centre and of the finger in the latest dragging frame.
    engine::Vec2 pointA;
    engine::Vec2 pointB;
    /// The knob and the ring image objects (scene references); the ring's screen position is the
    /// stick's centre.
    engine::GameObject* innerCircle = nullptr;
    engine::GameObject* outerCircle = nullptr;
    engine::AudioSource* playerAudioSource = nullptr;
    /// The player's joystick size (1 the scene's size): the knob's reach grows with the pictures,
    /// so it still ends at the ring's edge.
    float sizeScale = 1.0f;

    int ExecutionOrder() const override { return kExecutionOrder; }

protected:
    /// Takes the hero's rigid body, behaviour and audio source, the main camera and the fixed
    /// stick on this object.
    void OnStart() override;
    /// Hide, place or drag, by the first touch of the frame.
    void Update() override;

private:
    void MovePlayer(engine::Vec2 direction);
    void ShowImages(bool shown);
    engine::Camera* MainCamera();

    engine::Camera* camera_ = nullptr;
    engine::Graphic* innerImage_ = nullptr;
    engine::Graphic* outerImage_ = nullptr;
    FixedJoyStick* fixedJoyStick_ = nullptr;
};

}  // namespace game
