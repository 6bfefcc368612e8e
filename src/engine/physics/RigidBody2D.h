#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/physics/BodyType.h"

#include <optional>

class b2Body;

namespace engine {

class PhysicsWorld;

/// A body of the scene's 2D physics world (PhysicsWorld), placed at its object's world x and y.
/// Colliders on the object and on its descendants move with it. The settings below are read before
/// every physics step, so game code and templates may change them at any time. The body exists
/// while the component is active and enabled; disabling it ends every contact of its colliders.
///
/// The object's transform stays the source of truth between steps: moving the transform teleports
/// the body at the next step, and after each step the new x and y of a dynamic or kinematic body
/// are written back to the transform (its z is kept).
class RigidBody2D : public Component {
public:
    /// Dynamic, kinematic or static.
    BodyType bodyType = BodyType::Dynamic;
    /// Mass of a dynamic body in kilograms, whatever its colliders' sizes; must be positive (a
    /// bad value is reported once and 1 is used).
    float mass = 1.0f;
    /// Linear damping in 1/s: the velocity shrinks by the factor 1 / (1 + step × linearDrag) each
    /// step. Negative values count as 0.
    float linearDrag = 0.0f;
    /// Factor on the world's gravity (PhysicsWorld::SetGravity; the default world has none).
    float gravityScale = 1.0f;
    /// Keeps the body from turning. On by default: transforms carry no rotation in the plane, so a
    /// turning body would turn its colliders away from its sprites.
    bool fixedRotation = true;

    /// Asks the body to reach position (world x, y) at the next physics step, colliding on the way:
    /// a dynamic body stops at what blocks it, a kinematic one passes through, a static one jumps
    /// there. The move does not change the body's velocity: there is no drift afterwards. A later
    /// call before the step replaces the target. Moves longer than 2 world units in one step are
    /// cut short by Box2D's speed limit.
    void MovePosition(Vec2 position);
    /// Adds a force in newtons acting on the centre of mass during the next physics step only (an
    /// ordinary force, not an impulse: the velocity changes by force / mass × step). Ignored while
    /// the body is not active and enabled or not dynamic.
    void AddForce(Vec2 force);
    /// Sets the linear velocity in world units per second (ignored while not active and enabled).
    void SetVelocity(Vec2 velocity);
    /// Linear velocity in world units per second; zero while the body does not exist.
    Vec2 Velocity() const;
    /// World position of the body (x, y); its object's transform position while it does not exist.
    /// A MovePosition not yet stepped has not moved it.
    Vec2 Position() const;
    /// True while a MovePosition waits for the next step.
    bool HasPendingMove() const { return moveTarget_.has_value(); }
    /// The point (world x, y) a MovePosition waiting for the next step asked for, or none. A frame
    /// without a physics step leaves the move pending, so code that moves a body every frame
    /// continues from here rather than from Position() to keep its speed.
    std::optional<Vec2> PendingMove() const { return moveTarget_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Settings as last handed to Box2D, to apply only what changed.
    struct Applied {
        BodyType bodyType = BodyType::Dynamic;
        float mass = 0.0f;
        float linearDrag = 0.0f;
        float gravityScale = 0.0f;
        bool fixedRotation = false;
        bool valid = false;
    };

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::optional<Vec2> moveTarget_;
    Vec2 syncedPosition_;  // the transform's x, y as the body last saw it
    Applied applied_;
    bool massDirty_ = true;
    bool reportedBadMass_ = false;
};

}  // namespace engine
