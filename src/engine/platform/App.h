#pragma once

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/AppOptions.h"
#include "engine/core/Letterbox.h"
#include "engine/core/Screen.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;
class SoftwareTarget;

/// The real host: an SDL window (or an offscreen picture for screenshots), the frame loop, input
/// and drawing. Owns the scene, its Screen (the letterboxed game screen in pixels) and its Input.
///
/// Each frame: input is sampled and handed to the widgets, then the scene runs its frame with
/// the real frame time (clamped) and draws. The loop stops while the window is minimised or
/// unfocused (no frames run and no time passes): the last frame stays on the screen under a
/// "Paused" notice, drawn again whenever the window is uncovered or resized, and the game goes on
/// at the first tap or key once the window is back (that tap or key is not handed to the game).
/// Nothing pauses before the first frame is on the screen: the window system's reports while the
/// window is being made count only for the state they leave. Once a window manager tells the size
/// of the frame it puts round the window, a window whose frame leaves the display is moved, and
/// shrunk keeping its shape if it must be, once.
/// The loop ends on a quit request: closing the window, Ctrl+Q, SIGTERM or SIGINT, RequestQuit,
/// the window system destroying the window, or the frame count running out. F11 and Alt+Enter
/// switch between a window and the full screen. A frame that would look exactly as the one on the
/// screen is not drawn again (still menus cost next to nothing); it is drawn again whenever the
/// window is uncovered or resized. One thread; not copyable.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Starts SDL and opens the window or offscreen picture and sets the screen size, so the scene
    /// can be built for it. False (with a log line) when that fails. Run calls it if needed.
    bool Open();

    Scene& GetScene() { return scene_; }
    Input& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    /// The drawing of frames (clear colour, caches); null before Open.
    Renderer* GetRenderer() { return renderer_.get(); }
    const AppOptions& Options() const { return options_; }

    /// Called once when the loop ends cleanly (to save preferences), before the window closes.
    std::function<void()> onQuit;
    /// Called before each frame samples its input, for a script that plays touches into
    /// GetInput() (a bot, a demo); null when nothing plays.
    std::function<void()> beforeFrame;
    /// Called each time the app goes to the background, is minimised or loses focus (to save
    /// preferences while a phone may still end the app unasked), whether or not the loop pauses.
    std::function<void()> onLeave;

    /// Runs the frame loop until quit; returns the exit status: 0 after a clean quit, 1 when the
    /// window could not open, 2 when the screenshot could not be saved.
    int Run();
    /// One pass of the loop without waiting: handles pending events and, unless paused, runs one
    /// frame. Returns false once the app should quit. For tests and embedding; Run uses it.
    bool Tick();
    /// What Run does once its loop has ended: saves the screenshot and calls onQuit; returns
    /// Run's exit status. For a host that drives Tick itself (the browser, which owns the loop).
    int Finish();
    /// Asks the loop to end after the current frame.
    void RequestQuit() { quit_ = true; }
    /// Ends the loop cleanly once *flag becomes true, for a flag that the program's own SIGTERM
    /// or SIGINT handler sets (without one, SDL turns those signals into a quit event itself).
    /// The flag must outlive the App; null forgets it.
    void SetStopFlag(const std::atomic<bool>* flag) { stopFlag_ = flag; }
    /// Posts a quit event to SDL's queue, as closing the window does.
    static void PushQuitEvent();

    /// True while the frame loop stands still, in the background or waiting for the tap that
    /// goes on.
    bool Paused() const { return paused_; }
    /// Times the paused picture (last frame and notice) was drawn.
    std::uint64_t PausedPicturesDrawn() const { return pausedPictures_; }
    /// True while the window covers the whole display.
    bool Fullscreen() const;
    /// Switches between a window and the full screen.
    void ToggleFullscreen();
    /// Frames drawn into the window so far; a frame that would look as the last one shown is
    /// not drawn again.
    std::uint64_t FramesDrawn() const { return framesDrawn_; }
    /// Frames run so far.
    std::uint64_t FramesRun() const { return framesRun_; }
    /// The SDL window; null before Open and for offscreen pictures.
    SDL_Window* NativeWindow() const { return window_; }
    /// Where the game screen sits in the drawing surface.
    const Letterbox& View() const { return view_; }

private:
    void HandleEvent(const SDL_Event& event);
    bool HandleOwnKey(const SDL_Event& event);
    void HandleGamepadChange(const SDL_Event& event);
    void UpdateView();
    // Reads the refresh rate of the window's display into frameSeconds_.
    void ReadRefreshRate();
    void UpdatePause();
    void Leave();
    void FirstFrameShown();
    void FitToFrame();
    void SetPaused(bool paused);
    void DrawPaused();
    void SetIcon();
    void RunFrame(float seconds);
    void DrawIfChanged();
    void Close();

    AppOptions options_;
    // Services are declared before the scene so they outlive it.
    Screen screen_;
    Input input_;
    SdlInput sdlInput_{input_};
    Scene scene_;

    bool sdlStarted_ = false;
    bool opened_ = false;
    bool offscreen_ = false;
    // One refresh of the display: the shortest time between frames.
    double frameSeconds_ = 1.0 / 60.0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SoftwareTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    Letterbox view_;

    const std::atomic<bool>* stopFlag_ = nullptr;
    bool quit_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    bool inBackground_ = false;
    // The first frame has been presented: from then on leaving pauses.
    bool firstFrameShown_ = false;
    // The window was fitted once to the frame the window manager put round it.
    bool fittedToFrame_ = false;
    // Paused and back in front: the next tap or key goes on.
    bool awaitingResume_ = false;
    bool pausedPictureStale_ = false;
    std::uint64_t pausedPictures_ = 0;
    // The picture on the screen and whether this frame drew a new one.
    std::uint64_t lastSignature_ = 0;
    bool redrawNeeded_ = true;
    bool presented_ = false;
    std::uint64_t framesDrawn_ = 0;
    std::uint64_t framesRun_ = 0;
    std::uint64_t lastCounter_ = 0;
};

}  // namespace engine
