#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

/// Placement of an object relative to its parent: position, a rotation about the vertical screen
/// axis (used to mirror a sprite: 180 degrees faces the other way) and scale.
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

private:
    GameObject& owner_;
};

}  // namespace engine
