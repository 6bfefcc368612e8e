#pragma once

namespace engine {

/// A window's place and size on the desktop, in window points.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Smallest window in points at which the interface's smallest text stays readable: the canvas
/// is drawn at a third of its portrait reference of 1080 × 1920 or larger.
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 640;
/// Room kept above the window for the window manager's title bar, which the usable area of a
/// display does not count.
inline constexpr int kTitleBarAllowance = 32;

/// Places a window of the requested size in a display's usable area (its bounds less panels and
/// docks, all in points): a size that does not fit is scaled down keeping its shape, and the
/// window is centred below the title bar's allowance. A request or area of no size counts as one
/// point.
WindowPlacement FitWindow(int requestedWidth, int requestedHeight, WindowPlacement usable);

/// The smallest size the player may shrink the window to: kMinWindowWidth × kMinWindowHeight,
/// or the fitted size itself where the display is smaller than that.
WindowPlacement MinimumWindow(const WindowPlacement& fitted);

}  // namespace engine
