#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

/// An axis-aligned box collider.
class BoxCollider2D : public Collider2D {
public:
    /// Full width and height in the object's local units; must be positive (a bad size is
    /// reported once and a tiny box is used).
    Vec2 size{1.0f, 1.0f};

protected:
    Outline LocalOutline() const override;
};

}  // namespace engine
