#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

namespace engine {

class GameObject;

/// Placement of an object relative to its parent: position, a rotation about the vertical screen
/// axis (used to mirror a sprite: 180 degrees faces the other way) and scale.
///
/// The world placement is composed from the ancestors' once and kept until a local value of this
/// transform or of an ancestor changes (or the object gets another parent); a query checks the
/// local values up the chain, which is far cheaper than composing them again. Version() tells
/// caches elsewhere (ray targets, static colliders) whether the world placement may have moved.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    /// Position relative to the parent, in world units.
    Vec3 localPosition;
    /// Rotation about the vertical screen axis relative to the parent, in degrees.
    float localRotationY = 0.0f;
    /// Rotation in the screen plane (about the axis towards the viewer) relative to the parent, in
    /// degrees, counter-clockwise; spins what is drawn (widgets, effects), does not move children.
    float localRotationZ = 0.0f;
    /// Scale relative to the parent.
    Vec3 localScale{1.0f, 1.0f, 1.0f};

    /// Position in the world, composed through every ancestor.
    Vec3 Position() const;
    /// Moves the object so that its world position is p, keeping its parent.
    void SetPosition(Vec3 p);
    /// World rotation about the vertical screen axis, in degrees, normalised to [0, 360).
    float RotationY() const;
    /// Sets the world rotation about the vertical screen axis, in degrees.
    void SetRotationY(float degrees);
    /// World rotation in the screen plane in degrees (sum through the ancestors), not normalised.
    float RotationZ() const;
    /// World scale (component-wise product through the ancestors).
    Vec3 Scale() const;
    /// True when the world rotation shows the object's back: its sprites draw mirrored.
    bool Mirrored() const;

    /// Maps a point given relative to this object into world coordinates.
    Vec3 TransformPoint(Vec3 local) const;
    /// Maps a world point into coordinates relative to this object.
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Changes whenever the world placement is composed anew, that is after a local value of this
    /// transform or of an ancestor changed or the parent changed; equal versions of one transform
    /// mean an unchanged world placement.
    std::uint64_t Version() const { return Composed().version; }

private:
    friend class GameObject;

    // The world placement and what it was composed from.
    struct World {
        Vec3 position;
        Vec3 scale{1.0f, 1.0f, 1.0f};
        float rotationY = 0.0f;  // normalised to [0, 360)
        float rotationZ = 0.0f;
        Vec3 seenPosition;  // the local values composed
        Vec3 seenScale;
        float seenRotationY = 0.0f;
        float seenRotationZ = 0.0f;
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: never composed
    };

    // The world placement, composed anew only when the chain up to the root changed.
    const World& Composed() const { return Fresh() ? world_ : Compose(); }
    bool Fresh() const;
    const World& Compose() const;
    bool LocalsMatch() const;
    // The parent changed: compose afresh at the next query (a transform is never its own parent).
    void Invalidate() { world_.parent = this; }

    GameObject& owner_;
    mutable World world_;
};

}  // namespace engine
