#pragma once

#include "engine/core/Vector.h"

namespace engine {

/// An axis-aligned rectangle given by its lowest and highest corners (screen pixels, bottom-left
/// origin, unless stated otherwise).
struct Rect {
    /// Lowest corner (left, bottom).
    Vec2 min;
    /// Highest corner (right, top).
    Vec2 max;

    /// Size across and up; negative for a rectangle given the wrong way round.
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    /// The middle point.
    Vec2 Centre() const { return (min + max) * 0.5f; }
    /// True when p lies inside or on the border.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
