#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// The two sides of a frame along one axis, cut so that at least one point of the length is left
// for the window: the near side (title bar, left border) keeps its room first.
struct Sides {
    int near;
    int far;
};

Sides FitSides(int nearSide, int farSide, int length) {
    const int room = std::max(length - 1, 0);
    const int near = std::clamp(nearSide, 0, room);
    const int far = std::clamp(farSide, 0, room - near);
    return {near, far};
}

}  // namespace

WindowPlacement FitWindow(int requestedWidth, int requestedHeight, WindowPlacement usable,
                          WindowFrame frame) {
    const int width = std::max(requestedWidth, 1);
    const int height = std::max(requestedHeight, 1);
    const Sides across = FitSides(frame.left, frame.right, usable.width);
    const Sides down = FitSides(frame.top, frame.bottom, usable.height);
    const int areaWidth = std::max(usable.width - across.near - across.far, 1);
    const int areaHeight = std::max(usable.height - down.near - down.far, 1);

    WindowPlacement fitted;
    fitted.width = width;
    fitted.height = height;
    if (width > areaWidth || height > areaHeight) {
        // In whole numbers, so that the side that decides comes out exactly the area's.
        const std::int64_t w = width;
        const std::int64_t h = height;
        if (w * areaHeight >= h * areaWidth) {
            fitted.width = areaWidth;
            fitted.height = std::max(static_cast<int>(h * areaWidth / w), 1);
        } else {
            fitted.height = areaHeight;
            fitted.width = std::max(static_cast<int>(w * areaHeight / h), 1);
        }
    }
    fitted.x = usable.x + across.near + (areaWidth - fitted.width) / 2;
    fitted.y = usable.y + down.near + (areaHeight - fitted.height) / 2;
    return fitted;
}

WindowPlacement RefitWindow(const WindowPlacement& shown, WindowFrame frame,
                            WindowPlacement usable) {
    const int left = std::max(frame.left, 0);
    const int right = std::max(frame.right, 0);
    const int top = std::max(frame.top, 0);
    const int bottom = std::max(frame.bottom, 0);
    const bool inside = shown.x - left >= usable.x && shown.y - top >= usable.y &&
                        shown.x + shown.width + right <= usable.x + usable.width &&
                        shown.y + shown.height + bottom <= usable.y + usable.height;
    if (inside) {
        return shown;
    }
    return FitWindow(shown.width, shown.height, usable, frame);
}

WindowPlacement MinimumWindow(const WindowPlacement& fitted) {
    WindowPlacement minimum = fitted;
    minimum.width = std::min(kMinWindowWidth, fitted.width);
    minimum.height = std::min(kMinWindowHeight, fitted.height);
    return minimum;
}

}  // namespace engine
