#pragma once

#include "engine/core/Vector.h"

namespace engine {
class AudioSource;
class RigidBody2D;
class Scene;
}  // namespace engine

namespace game {

class Player;

/// What both joysticks do to the hero: one step of a move, the stop, and the walking sound.
class HeroMotion {
public:
    /// Where the next move starts (world x, y): the point of a move still waiting for the physics
    /// step, else the hero's position. A frame without a physics step leaves the last move
    /// waiting, and the next move replaces it; continuing from it keeps the hero at its speed
    /// whatever the frame rate. body may be null.
    static engine::Vec2 PresentPosition(const Player& hero, const engine::RigidBody2D* body);

    /// One move of a joystick: `isMoving` becomes true; the hero walks from its present position
    /// toward present + offset by at most maxStep world units (reaching it when nearer; a negative
    /// maxStep counts as 0); `target` and the body's move-to point become that point. The hero's
    /// depth plays no part. A body that is null or not active is not moved (a hidden hero keeps
    /// its place).
    static void Step(Player& hero, engine::RigidBody2D* body, engine::Vec2 offset, float maxStep);
    /// No move: `isMoving` becomes false and `target` the hero's position (x, y).
    static void Stop(Player& hero);

    /// Starts the walking sound when it is not playing and the game's sound is on; does nothing
    /// for a null or inactive source.
    static void StartWalkingSound(engine::AudioSource* source);
    /// Stops the walking sound when it plays, whatever the sound switch (a loop started while the
    /// sound was on must end); does nothing for a null source.
    static void StopWalkingSound(engine::AudioSource* source);

    /// `gameStarted` of the run state while a manager is there; false without one.
    static bool GameStarted(const engine::Scene& scene);
};

}  // namespace game
