/*
 * Places a screen of a fixed aspect inside an output of another shape and converts output points
 * to screen points. Fit or Full sets the sizes, and the point functions only read them, turning
 * the output's top-left origin into the screen's bottom-left one.
 */
#include "engine/core/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::Fit(int outputWidth, int outputHeight, int aspectWidth, int aspectHeight) {
    Letterbox box;
    box.outputWidth = std::max(outputWidth, 1);
    box.outputHeight = std::max(outputHeight, 1);
    // An aspect with a zero or negative side counts as square, which also keeps the division below
    // from dividing by zero.
    const double aspect = aspectHeight > 0 && aspectWidth > 0
                              ? static_cast<double>(aspectWidth) / static_cast<double>(aspectHeight)
                              : 1.0;
    // Whichever side is too long for the aspect gets the bars; rounding keeps a window of the
    // exact aspect free of one-pixel bars.
    if (static_cast<double>(box.outputWidth) >= static_cast<double>(box.outputHeight) * aspect) {
        box.height = box.outputHeight;
        // A 1920 × 1080 output at 1080:1920 gives 1080 × 0.5625 = 607.5, rounded to 608; x then
        // becomes (1920 − 608) / 2 = 656.
        box.width = std::clamp(static_cast<int>(std::lround(box.outputHeight * aspect)), 1,
                               box.outputWidth);
    } else {
        box.width = box.outputWidth;
        box.height = std::clamp(static_cast<int>(std::lround(box.outputWidth / aspect)), 1,
                                box.outputHeight);
    }
    box.x = (box.outputWidth - box.width) / 2;
    box.y = (box.outputHeight - box.height) / 2;
    return box;
}

Letterbox Letterbox::Full(int outputWidth, int outputHeight) {
    Letterbox box;
    box.outputWidth = box.width = std::max(outputWidth, 1);
    box.outputHeight = box.height = std::max(outputHeight, 1);
    return box;
}

bool Letterbox::Contains(Vec2 outputPoint) const {
    // The far edges are excluded: with x 656 and width 608, 1263 is inside and 1264 is not.
    return outputPoint.x >= static_cast<float>(x) &&
           outputPoint.x < static_cast<float>(x + width) &&
           outputPoint.y >= static_cast<float>(y) && outputPoint.y < static_cast<float>(y + height);
}

Vec2 Letterbox::ToScreen(Vec2 outputPoint) const {
    return {outputPoint.x - static_cast<float>(x), static_cast<float>(y + height) - outputPoint.y};
}

Vec2 Letterbox::ClampToScreen(Vec2 screenPoint) const {
    return {std::clamp(screenPoint.x, 0.0f, static_cast<float>(width)),
            std::clamp(screenPoint.y, 0.0f, static_cast<float>(height))};
}

}  // namespace engine
