#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// A circle collider; it scales with the larger of its object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    /// Radius in the object's local units; must be positive (a bad radius is reported once and a
    /// tiny circle is used).
    float radius = 0.5f;

protected:
    Outline LocalOutline() const override;
};

}  // namespace engine
