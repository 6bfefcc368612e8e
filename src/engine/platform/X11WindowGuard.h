#pragma once

struct SDL_Window;
union SDL_Event;

namespace engine {

/// Keeps the X server's report that the game's window is gone from ending the program.
///
/// Xlib's default error handler prints the error and exits with code 1, so a window destroyed by
/// the window system (a BadWindow or BadDrawable on the next call that touches it) would end the
/// game without saving. The guard takes those errors for the watched window and notes them; the
/// host sees WindowLost and quits cleanly. Other errors go on to the handler that was there before
/// (SDL's, then Xlib's). Process-wide, like Xlib's handler; one thread.
class X11WindowGuard {
public:
    /// Watches window when it is an X11 window (does nothing for other video drivers).
    static void Watch(SDL_Window* window);
    /// Stops watching the window; call right after destroying it, before SDL's video stops. The
    /// errors its destruction causes are taken here.
    static void Forget();
    /// Looks at a window-system event for the destroy notice of the watched window.
    static void Notice(const SDL_Event& event);
    /// True once the X server reported the watched window gone.
    static bool WindowLost();
};

}  // namespace engine
