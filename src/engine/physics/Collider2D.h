#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class RigidBody2D;

/// A shape of the 2D physics world, solid or a trigger zone (a Box2D sensor). It belongs to the
/// nearest RigidBody2D on its object or an ancestor and moves with that body (a child's collider
/// keeps its offset from the body; moving the child relative to the body moves the collider at the
/// next step). A collider with no body above it is static and follows its object when game code
/// moves it. While its body is disabled the collider touches nothing.
///
/// Contacts are reported after each physics step to the behaviours of the collider's object and,
/// if it differs, of its body's object; see PhysicsWorld for the exact rules. The collider is on
/// its own object's layer (GameObject::layer).
class Collider2D : public Component {
public:
    /// Centre of the shape relative to the object, in the object's local units (scaled and
    /// mirrored with it).
    Vec2 offset;
    /// A trigger reports enter, stay and exit and blocks nothing; a solid collider blocks and
    /// reports collision enter. Changing it ends the collider's contacts (they start afresh).
    bool isTrigger = false;

    /// The body this collider moves with, or null when it is static on its own. Valid after the
    /// first physics step since the collider was enabled.
    RigidBody2D* AttachedBody() const { return attachedBody_; }

protected:
    /// The shape in the object's local units before scale: a box of full size, or a circle.
    struct Outline {
        bool circle = false;
        Vec2 size;
        float radius = 0.0f;
    };
    /// The present outline; read before every physics step.
    virtual Outline LocalOutline() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // The fixture as built, in the body's frame, to rebuild only when something changed.
    struct Placement {
        bool circle = false;
        bool sensor = false;
        Vec2 center;
        Vec2 halfSize;
        float radius = 0.0f;
    };

    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider with no RigidBody2D above it
    RigidBody2D* attachedBody_ = nullptr;
    std::uint64_t contactId_ = 0;  // identity in the contact pairs while attached; 0 when not
    Placement placement_;
    // What the last step's sync saw; while all of it holds, the collider needs no sync.
    std::uint64_t syncedVersion_ = 0;  // of the transform; 0: never synced
    std::uint64_t syncedBodies_ = 0;   // the world's body count of changes
    Outline syncedOutline_;
    Vec2 syncedOffset_;
    bool syncedTrigger_ = false;
    int syncedLayer_ = 0;                 // the object's layer as read, before any fallback
    std::uint64_t syncedLayerRules_ = 0;  // the world's count of layer matrix changes
    bool reportedBadSize_ = false;
    bool reportedBadLayer_ = false;
};

}  // namespace engine
