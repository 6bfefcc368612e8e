#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

namespace engine {

/// What a touch did in the current frame.
enum class TouchPhase {
    Began,       ///< the finger went down this frame
    Moved,       ///< the finger moved this frame
    Stationary,  ///< the finger stayed down without moving
    Ended,       ///< the finger was lifted this frame (this is its last frame)
};

/// One finger on the screen (or the left mouse button) as seen in the current frame.
struct Touch {
    /// Identity of the finger for as long as it stays down; the mouse is kMouseFinger.
    std::int64_t fingerId = 0;
    /// Screen position in pixels, origin at the bottom left.
    Vec2 position;
    /// Movement since the previous frame in pixels (zero in the frame it began).
    Vec2 deltaPosition;
    /// What the touch did this frame.
    TouchPhase phase = TouchPhase::Ended;

    /// The finger id of the left mouse button acting as a touch.
    static constexpr std::int64_t kMouseFinger = -1;
};

}  // namespace engine
