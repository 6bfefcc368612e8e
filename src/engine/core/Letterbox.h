#pragma once

#include "engine/core/Vector.h"

namespace engine {

/// Where the portrait game screen sits in a drawing surface of another shape: the largest
/// rectangle of the reference aspect, centred, with black bars on the two other sides. All sizes
/// are in output pixels (drawable pixels of the window, not window points).
struct Letterbox {
    /// Size of the whole output.
    int outputWidth = 0;
    int outputHeight = 0;
    /// The game screen inside the output: left and top edges (top-left origin) and size.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The fit of an aspectWidth : aspectHeight screen into an output of the given size; the
    /// screen is at least one pixel wide and high.
    static Letterbox Fit(int outputWidth, int outputHeight, int aspectWidth = 1080,
                         int aspectHeight = 1920);

    /// A screen filling the whole output (no bars), for pictures made at the screen's own shape.
    static Letterbox Full(int outputWidth, int outputHeight);

    /// True when an output point (pixels, top-left origin) lies on the game screen, not in a bar.
    bool Contains(Vec2 outputPoint) const;
    /// Maps an output point (pixels, top-left origin) to game screen pixels (bottom-left origin);
    /// points in the bars map outside [0, width] × [0, height].
    Vec2 ToScreen(Vec2 outputPoint) const;
    /// The nearest point of the game screen to a screen point (pixels, bottom-left origin).
    Vec2 ClampToScreen(Vec2 screenPoint) const;
};

}  // namespace engine
