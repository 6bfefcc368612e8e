#pragma once

namespace engine {

/// A window's place and size on the desktop, in window points. The place is that of the
/// window's own drawing area, inside any frame.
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
/// display does not count, until the manager tells the real size of its frame.
inline constexpr int kTitleBarAllowance = 32;

/// The frame a window manager puts round a window (title bar, borders), in points on each side.
/// A negative side counts as none.
struct WindowFrame {
    int top = kTitleBarAllowance;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// Places a window of the requested size in a display's usable area (its bounds less panels and
/// docks, all in points) so that the window and its frame lie inside it: a size that does not fit
/// is scaled down keeping its shape, and the window is centred in the room the frame leaves. A
/// request or area of no size counts as one point; a frame larger than the area is kept only as
/// far as a point of window remains.
WindowPlacement FitWindow(int requestedWidth, int requestedHeight, WindowPlacement usable,
                          WindowFrame frame = {});

/// Where a window already shown goes once its real frame is known: where it is when it and its
/// frame lie inside the usable area; otherwise fitted again with that frame, moved and, if it
/// must be, shrunk keeping its shape. Never larger than shown.
WindowPlacement RefitWindow(const WindowPlacement& shown, WindowFrame frame,
                            WindowPlacement usable);

/// The smallest size the player may shrink the window to: kMinWindowWidth × kMinWindowHeight,
/// or the fitted size itself where the display is smaller than that.
WindowPlacement MinimumWindow(const WindowPlacement& fitted);

}  // namespace engine
