#include "engine/platform/X11WindowGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace engine {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

ErrorHandler previousHandler = nullptr;
bool installed = false;
bool lost = false;
XID watchedWindow = 0;
Display* watchedDisplay = nullptr;

// Called by Xlib for every error; it must not call Xlib itself.
int OnXError(Display* display, XErrorEvent* error) {
    const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (gone && watchedWindow != 0 && error->resourceid == watchedWindow) {
        lost = true;
        return 0;
    }
    if (gone) {
        // Some other window (a closed one of ours, another client's) is gone: nothing to end
        // the game for.
        return 0;
    }
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void X11WindowGuard::Watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watchedWindow = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
    lost = false;
    // The server's notice that the window was destroyed comes as a window-system event; while
    // the game is paused nothing else would touch the window and meet the error.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // SDL puts its own handler back when video stops, so a later window installs ours again.
    const ErrorHandler current = XSetErrorHandler(OnXError);
    if (current != OnXError) {
        previousHandler = current;
    }
    installed = true;
}

void X11WindowGuard::Forget() {
    // Destroying a window the server already lost reports one more BadWindow, and SDL puts the
    // old handler back when video stops: the errors are fetched now, while ours still takes them.
    if (installed && watchedDisplay != nullptr) {
        XSync(watchedDisplay, False);
    }
    watchedWindow = 0;
    watchedDisplay = nullptr;
}

void X11WindowGuard::Notice(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11 || watchedWindow == 0) {
        return;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) {
        lost = true;
    }
}

bool X11WindowGuard::WindowLost() {
    return lost;
}

#else

void X11WindowGuard::Watch(SDL_Window*) {}
void X11WindowGuard::Forget() {}
void X11WindowGuard::Notice(const SDL_Event&) {}
bool X11WindowGuard::WindowLost() {
    return false;
}

#endif

}  // namespace engine
