/*
 * Computes window geometry with integer points and no window system calls; a placement from
 * FitWindow then bounds the minimum size in MinimumWindow.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowPlacement FitWindow(int requestedWidth, int requestedHeight, WindowPlacement usable) {
    const int width = std::max(requestedWidth, 1);
    const int height = std::max(requestedHeight, 1);
    const int areaWidth = std::max(usable.width, 1);
    // A display too low for the allowance still gets the window, under the title bar's room
    // only as far as there is any.
    const int allowance = std::clamp(usable.height - 1, 0, kTitleBarAllowance);
    const int areaHeight = std::max(usable.height - allowance, 1);

    WindowPlacement fitted;
    fitted.width = width;
    fitted.height = height;
    if (width > areaWidth || height > areaHeight) {
        // The tighter side sets one scale for both: 540 × 960 in a 1280 × 752 area has 720 points
        // of height left, so 0.75 gives 405 × 720, placed 437 across and 32 down.
        const double scale = std::min(static_cast<double>(areaWidth) / width,
                                      static_cast<double>(areaHeight) / height);
        // Rounding down keeps the window inside the area, and a very thin shape still keeps one
        // point.
        fitted.width = std::max(static_cast<int>(std::floor(width * scale)), 1);
        fitted.height = std::max(static_cast<int>(std::floor(height * scale)), 1);
    }
    fitted.x = usable.x + (areaWidth - fitted.width) / 2;
    fitted.y = usable.y + allowance + (areaHeight - fitted.height) / 2;
    return fitted;
}

WindowPlacement MinimumWindow(const WindowPlacement& fitted) {
    WindowPlacement minimum = fitted;
    minimum.width = std::min(kMinWindowWidth, fitted.width);
    minimum.height = std::min(kMinWindowHeight, fitted.height);
    return minimum;
}

}  // namespace engine
