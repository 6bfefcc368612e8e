#include "engine/platform/App.h"

#include "engine/audio/AudioBackend.h"
#include "engine/assets/Assets.h"
#include "engine/assets/StringTable.h"
#include "engine/platform/WindowFit.h"
#include "engine/platform/X11WindowGuard.h"
#include "engine/core/Color.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/WidgetEvents.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr float kOffscreenFrameSeconds = 1.0f / 60.0f;
// The display's refresh when it does not tell, and the range a told one is trusted in.
constexpr int kDefaultRefreshHz = 60;
constexpr int kLowestRefreshHz = 30;
constexpr int kHighestRefreshHz = 240;
// While paused the loop wakes this often even without events, to notice a stop flag.
constexpr int kPausedWaitMilliseconds = 250;
// Side of the window icon in pixels; window managers scale it for their own use.
constexpr int kIconPixels = 64;
// The icon is a small drawing; a file far past this size is no icon.
constexpr std::size_t kMaxIconBytes = 1024 * 1024;

constexpr const char* kNoDisplay = "no display: set DISPLAY or use --headless";

// True when the player (or a test) named the video driver, so a driver without a picture is
// what they asked for.
bool DriverChosen() {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver != nullptr && driver[0] != '\0';
}

// A null name matches none of these and so does not count as invisible.
bool InvisibleDriver(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

// Open and Close both use this, so SDL's count for each subsystem goes down by what it went up. An
// offscreen run asks for no video and therefore needs no display.
std::uint32_t Subsystems(bool offscreen) {
    return offscreen ? SDL_INIT_EVENTS
                     : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

}  // namespace

// The scene gets pointers to this object's own members, so they must outlive its use of them. A
// screenshot path switches to offscreen, where a frame count of 0 or less becomes 1; otherwise
// such a run would have no frame limit to end it.
App::App(AppOptions options) : options_(std::move(options)) {
    scene_.SetService<Screen>(&screen_);
    scene_.SetService<Input>(&input_);
    offscreen_ = !options_.screenshotPath.empty();
    if (offscreen_ && options_.frames <= 0) {
        options_.frames = 1;
    }
}

App::~App() {
    Close();
}

bool App::Open() {
    if (opened_) {
        return true;
    }
    Log& log = scene_.Logger();
    SdlInput::ConfigureHints();
    if (SDL_InitSubSystem(Subsystems(offscreen_)) != 0) {
        if (!offscreen_ && !DriverChosen()) {
            log.Error(std::string(kNoDisplay) + " (" + SDL_GetError() + ")");
        } else {
            log.Error(std::string("SDL could not start: ") + SDL_GetError());
        }
        return false;
    }
    sdlStarted_ = true;
    if (!offscreen_ && !DriverChosen() && InvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // SDL falls back to a driver without a picture when no display answers: the game would
        // run unseen, at full speed, for ever.
        log.Error(kNoDisplay);
        return false;
    }
    const int width = std::max(options_.windowWidth, 1);
    const int height = std::max(options_.windowHeight, 1);

    if (offscreen_) {
        target_ = std::make_unique<SoftwareTarget>(width, height);
        if (!target_->Valid()) {
            log.Error("the offscreen picture could not be made: " + target_->Error());
            return false;
        }
        sdlRenderer_ = target_->Native();
    } else {
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        // The software renderer fills the window's surface, which is window-sized: a drawable of
        // more pixels than the window (a phone browser's canvas) would show it in one corner.
        if (!options_.softwareRenderer) {
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        }
        if (options_.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        // A window taller than the desktop would start with its title and bottom row off the
        // screen; it is fitted into the usable area, keeping its shape.
        WindowPlacement placement{static_cast<int>(SDL_WINDOWPOS_CENTERED),
                                  static_cast<int>(SDL_WINDOWPOS_CENTERED), width, height};
        WindowPlacement minimum = MinimumWindow(placement);
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            placement = FitWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
            minimum = MinimumWindow(placement);
        }
        // SDL's accelerated renderers draw with OpenGL: a window made without it would be
        // destroyed and made again by the renderer, and the window system would report it hidden
        // and shown once more. Where OpenGL is not to be had the window opens without it.
        window_ = nullptr;
        if (!options_.softwareRenderer) {
            window_ =
                SDL_CreateWindow(options_.title.c_str(), placement.x, placement.y, placement.width,
                                 placement.height, flags | SDL_WINDOW_OPENGL);
        }
        if (window_ == nullptr) {
            window_ = SDL_CreateWindow(options_.title.c_str(), placement.x, placement.y,
                                       placement.width, placement.height, flags);
        }
        if (window_ == nullptr) {
            log.Error(std::string("the window could not open: ") + SDL_GetError());
            return false;
        }
        SetIcon();
        const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (!options_.softwareRenderer) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
            if (sdlRenderer_ == nullptr) {
                log.Warning(std::string("no accelerated drawing (") + SDL_GetError() +
                            "); drawing in software");
            }
        }
        if (sdlRenderer_ == nullptr) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (sdlRenderer_ == nullptr) {
            log.Error(std::string("nothing can draw into the window: ") + SDL_GetError());
            return false;
        }
        ReadRefreshRate();
        // Only now: an OpenGL renderer may replace the first native window with another, which
        // would not keep the size hints nor be the one watched.
        SDL_SetWindowMinimumSize(window_, minimum.width, minimum.height);
        X11WindowGuard::Watch(window_);
        FitToFrame();
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.assetDir, log);
    if (!options_.spriteCacheDir.empty()) {
        renderer_->Sprites().UseDiskCache(options_.spriteCacheDir);
    }
    UpdateView();
    opened_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::ReadRefreshRate() {
    int hz = 0;
    SDL_DisplayMode mode{};
    if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0) {
        hz = mode.refresh_rate;
    }
    if (hz < kLowestRefreshHz || hz > kHighestRefreshHz) {
        hz = kDefaultRefreshHz;
    }
    frameSeconds_ = 1.0 / static_cast<double>(hz);
}

// Takes things down in the reverse order of Open: what draws through the SDL renderer goes before
// that renderer, the renderer before its window, and the subsystems last. Each step checks that
// there is something to release, so a second call, or one after an Open that failed halfway, does
// no harm.
void App::Close() {
    renderer_.reset();
    if (target_ != nullptr) {
        target_.reset();  // owns its renderer
        // Cleared so that the next block does not destroy the same renderer a second time.
        sdlRenderer_ = nullptr;
    }
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        X11WindowGuard::Forget();
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(Subsystems(offscreen_));
        sdlStarted_ = false;
    }
    opened_ = false;
}

void App::SetIcon() {
    if (options_.iconSprite.empty()) {
        return;
    }
    const std::filesystem::path path =
        options_.assetDir / "sprites" / (options_.iconSprite + ".svg");
    std::string error;
    SDL_RWops* file = Assets::Open(path, kMaxIconBytes, error);
    SDL_Surface* icon = nullptr;
    if (file != nullptr) {
        icon = IMG_LoadSizedSVG_RW(file, kIconPixels, kIconPixels);
        error = icon == nullptr ? SDL_GetError() : "";
        SDL_RWclose(file);
    }
    if (icon == nullptr) {
        scene_.Logger().Warning("the window icon " + path.string() +
                                " could not be read: " + error);
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void App::FitToFrame() {
    if (fittedToFrame_ || window_ == nullptr || offscreen_) {
        return;
    }
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;  // the window manager places such a window itself
    }
    WindowFrame frame{0, 0, 0, 0};
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
            0 ||
        (frame.top <= 0 && frame.left <= 0 && frame.bottom <= 0 && frame.right <= 0)) {
        return;  // no frame, or the window manager has not told its size yet
    }
    fittedToFrame_ = true;
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return;
    }
    WindowPlacement shown;
    SDL_GetWindowPosition(window_, &shown.x, &shown.y);
    SDL_GetWindowSize(window_, &shown.width, &shown.height);
    const WindowPlacement area{usable.x, usable.y, usable.w, usable.h};
    const WindowPlacement fitted = RefitWindow(shown, frame, area);
    if (fitted.width != shown.width || fitted.height != shown.height) {
        const WindowPlacement minimum = MinimumWindow(fitted);
        SDL_SetWindowMinimumSize(window_, minimum.width, minimum.height);
        SDL_SetWindowSize(window_, fitted.width, fitted.height);
    }
    if (fitted.x != shown.x || fitted.y != shown.y) {
        SDL_SetWindowPosition(window_, fitted.x, fitted.y);
    }
}

bool App::Fullscreen() const {
    // SDL's desktop full screen value contains the bit of real full screen, so this test is true
    // for either kind.
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void App::ToggleFullscreen() {
    if (window_ == nullptr) {
        return;
    }
    if (SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        scene_.Logger().Warning(std::string("full screen could not be switched: ") +
                                SDL_GetError());
    }
    UpdateView();
    pausedPictureStale_ = true;
    redrawNeeded_ = true;
}

// Goes through SDL's queue instead of setting quit_, so it is handled in turn like a closed
// window, and it also wakes a paused loop from its wait.
void App::PushQuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Keeps two sizes apart: drawing counts in output pixels, while SDL reports the mouse in window
// units. On a display with scale 2 a window of 800 by 600 can have an output of 1600 by 1200. The
// view is fitted to the output, and the input gets both, so it can turn a pointer position into a
// place in the view.
void App::UpdateView() {
    int outputWidth = options_.windowWidth;
    int outputHeight = options_.windowHeight;
    int windowWidth = outputWidth;
    int windowHeight = outputHeight;
    if (offscreen_ && target_ != nullptr) {
        outputWidth = windowWidth = target_->Width();
        outputHeight = windowHeight = target_->Height();
    } else if (window_ != nullptr && sdlRenderer_ != nullptr) {
        SDL_GetRendererOutputSize(sdlRenderer_, &outputWidth, &outputHeight);
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    }
    view_ = Letterbox::Fit(outputWidth, outputHeight);
    screen_.width = view_.width;
    screen_.height = view_.height;
    sdlInput_.SetView(view_, windowWidth, windowHeight);
}

void App::UpdatePause() {
    const bool mayPause = options_.pauseInBackground && options_.frames <= 0 && !offscreen_;
    if (!mayPause || !firstFrameShown_) {
        return;
    }
    const bool away = minimised_ || unfocused_ || inBackground_;
    if (away) {
        SetPaused(true);
        awaitingResume_ = false;
    } else if (paused_) {
        awaitingResume_ = true;  // back in front, still paused until the player says so
    }
}

// Does nothing when the state stays the same, so repeated events while away neither cancel input
// again nor restart the clock.
void App::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    pausedPictureStale_ = paused;
    if (paused) {
        // Needed because HandleEvent passes no input on during a pause: a key released then would
        // otherwise stay held after it.
        sdlInput_.CancelAll();  // fingers and keys held when the app left are let go
    } else {
        awaitingResume_ = false;
        redrawNeeded_ = true;  // the notice is still on the screen
    }
    if (AudioBackend* audio = scene_.Service<AudioBackend>()) {
        audio->SetPaused(PauseReason::kBackground, paused);  // a phone falls silent away
    }
    lastCounter_ = SDL_GetPerformanceCounter();  // the time away does not count
}

void App::HandleEvent(const SDL_Event& event) {
    const bool wasAway = minimised_ || unfocused_ || inBackground_;
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            return;
        case SDL_SYSWMEVENT:
            X11WindowGuard::Notice(event);
            return;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            HandleGamepadChange(event);
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Pictures drawn into textures are gone with the driver's state.
            if (renderer_ != nullptr) {
                renderer_->DropCachedPictures();
            }
            redrawNeeded_ = true;
            pausedPictureStale_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            inBackground_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            inBackground_ = false;
            break;
        case SDL_WINDOWEVENT:
            FitToFrame();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    unfocused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    unfocused_ = false;
                    break;
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    ReadRefreshRate();  // another display may refresh at another pace
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateView();
                    pausedPictureStale_ = true;
                    redrawNeeded_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // Another window's picture may lie where ours was.
                    pausedPictureStale_ = true;
                    redrawNeeded_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            if (event.type == SDL_KEYDOWN && HandleOwnKey(event)) {
                return;
            }
            if (paused_ && awaitingResume_) {
                // The tap or key that goes on is the player's answer to the notice, not a
                // press on the game.
                if (event.type != SDL_KEYDOWN || event.key.repeat == 0) {
                    SetPaused(false);
                }
                return;
            }
            if (!paused_) {
                sdlInput_.Handle(event);
            }
            return;
        default:
            if (!paused_) {
                sdlInput_.Handle(event);
            }
            return;
    }
    if (firstFrameShown_) {
        const bool away = minimised_ || unfocused_ || inBackground_;
        if (away && !wasAway) {
            Leave();
        }
        UpdatePause();
    }
}

void App::Leave() {
    if (!onLeave) {
        return;
    }
    try {
        onLeave();
    } catch (const std::exception& e) {
        scene_.Logger().Error(std::string("leaving failed: ") + e.what());
    }
}

void App::FirstFrameShown() {
    // Until the first picture is on the screen the window's comings and goings are the window
    // system making it (an OpenGL window may be hidden and shown again as it is made): only the
    // state they leave counts.
    firstFrameShown_ = true;
    if (minimised_ || unfocused_ || inBackground_) {
        Leave();
    }
    UpdatePause();
}

// SDL gives the two events different numbers in the same field: a device index when a pad is
// added, an instance id when it is removed.
void App::HandleGamepadChange(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (!sdlInput_.OpenGamepad(event.cdevice.which)) {
            scene_.Logger().Warning(std::string("a gamepad could not be opened: ") +
                                    SDL_GetError());
        }
    } else {
        sdlInput_.CloseGamepad(event.cdevice.which);
    }
    // A pad plugged in or pulled out during play stops the game until the player says go on, as
    // a phone's game stops for a call; the pads found at start are no such change.
    const bool mayPause = options_.pauseInBackground && options_.frames <= 0 && !offscreen_;
    if (mayPause && framesRun_ > 0 && !paused_) {
        SetPaused(true);
        // The player has not left, so no return event may come to arm this; without it here, a key
        // press would not end the pause.
        awaitingResume_ = true;
        pausedPictureStale_ = true;
    }
}

// True means the key is used up and reaches neither the game nor the resume check.
bool App::HandleOwnKey(const SDL_Event& event) {
    const SDL_Keycode key = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    const bool control = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    if (control && key == SDLK_q) {
        quit_ = true;  // the same clean end as closing the window: preferences are saved
        return true;
    }
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (alt && enter)) {
        // Repeats of a held key are swallowed without acting, or the window would flip back and
        // forth.
        if (event.key.repeat == 0) {
            ToggleFullscreen();
        }
        return true;
    }
    return false;
}

void App::DrawPaused() {
    pausedPictureStale_ = false;
    if (renderer_ == nullptr || offscreen_) {
        return;
    }
    UpdateView();
    renderer_->Draw(scene_, view_);
    const StringTable* texts = scene_.Service<StringTable>();
    renderer_->DrawNotice(
        view_, StringTable::TextOr(texts, "app.paused", "Paused"),
        StringTable::TextOr(texts, "app.pausedHint", "Tap or press a key to go on"));
    SDL_RenderPresent(sdlRenderer_);
    ++pausedPictures_;
}

void App::DrawIfChanged() {
    if (offscreen_) {
        renderer_->Draw(scene_, view_);  // a picture to save: always the whole frame
        presented_ = false;
        return;
    }
    // The fingerprint sees all the frame draws, so a kept picture is drawn again only when it
    // changes or the window system lost it (uncovered, resized).
    const Color clear = renderer_->clearColor;
    const std::uint64_t signature =
        FrameSignature(scene_, view_, renderer_->Sprites()) ^
        (static_cast<std::uint64_t>(Color::ToByte(clear.r)) << 16 |
         static_cast<std::uint64_t>(Color::ToByte(clear.g)) << 8 | Color::ToByte(clear.b));
    if (!redrawNeeded_ && signature == lastSignature_) {
        presented_ = false;
        return;
    }
    renderer_->Draw(scene_, view_);
    lastSignature_ = signature;
    redrawNeeded_ = false;
    presented_ = true;
    ++framesDrawn_;
}

void App::RunFrame(float seconds) {
    if (beforeFrame) {
        beforeFrame();
    }
    input_.BeginFrame();
    WidgetEvents& widgets = scene_.System<WidgetEvents>();
    widgets.Dispatch();
    // Where the keyboard is drawn on the screen (phones), it shows while a field is focused.
    if (!offscreen_ && SDL_HasScreenKeyboardSupport() == SDL_TRUE) {
        const bool typing = widgets.Focused() != nullptr;
        if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
            typing ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }
    scene_.Frame(seconds, [&] { DrawIfChanged(); });
    if (!offscreen_ && presented_) {
        SDL_RenderPresent(sdlRenderer_);
    }
    ++framesRun_;
    if (!firstFrameShown_ && (presented_ || offscreen_)) {
        FirstFrameShown();
    }
    if (options_.frames > 0 && framesRun_ >= static_cast<std::uint64_t>(options_.frames)) {
        quit_ = true;
    }
}

// Returns false once the app should stop or could not open, and true while it goes on, also when
// it is paused and no scene frame was run. It opens the app itself if needed, so a caller with its
// own loop can start with it.
bool App::Tick() {
    if (!opened_ && !Open()) {
        return false;
    }
    SDL_Event event;
    // Stops at the first event that quits; whatever is queued behind it is not handled.
    while (!quit_ && SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    if (stopFlag_ != nullptr && stopFlag_->load()) {
        quit_ = true;
    }
    if (X11WindowGuard::WindowLost()) {
        if (!quit_) {
            scene_.Logger().Warning("the window system closed the window; saving and quitting");
        }
        quit_ = true;
    }
    if (quit_) {
        return false;
    }
    if (paused_) {
        if (pausedPictureStale_) {
            DrawPaused();
        }
        return true;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Offscreen frames all last the same time, whatever the machine's speed, so the scene advances
    // equally in each run.
    float seconds = kOffscreenFrameSeconds;
    if (!offscreen_) {
        seconds = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                     static_cast<double>(SDL_GetPerformanceFrequency()));
        // A long stall must not reach the scene as one huge step: with a limit of 0.1, a hang of 3
        // seconds counts as 0.1.
        seconds = std::clamp(seconds, 0.0f, options_.maxFrameSeconds);
    }
    lastCounter_ = now;
    UpdateView();
    RunFrame(seconds);
    return !quit_;
}

int App::Run() {
    if (!Open()) {
        return 1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        if (paused_) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, kPausedWaitMilliseconds) != 0) {
                HandleEvent(event);
            }
            if (stopFlag_ != nullptr && stopFlag_->load()) {
                quit_ = true;
            }
            if (X11WindowGuard::WindowLost()) {
                quit_ = true;
            }
            if (paused_ && pausedPictureStale_ && !quit_) {
                DrawPaused();
            }
            continue;
        }
        const std::uint64_t started = SDL_GetPerformanceCounter();
        if (!Tick()) {
            break;
        }
        // The loop keeps its own pace whatever the renderer says of vsync: some presents never
        // wait for the display (a software framebuffer, some drivers). Where one did wait, the
        // frame has used its time already and this waits for nothing.
        if (!offscreen_) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
            const double rest = frameSeconds_ - spent;
            if (rest > 0.001) {
                SDL_Delay(static_cast<Uint32>(std::lround(rest * 1000.0)));
            }
        }
    }
    return Finish();
}

int App::Finish() {
    int status = 0;
    if (offscreen_ && target_ != nullptr) {
        if (target_->SavePng(options_.screenshotPath)) {
            scene_.Logger().Info("screenshot saved to " + options_.screenshotPath.string());
        } else {
            scene_.Logger().Error("the screenshot could not be saved: " + target_->Error());
            status = 2;
        }
    }
    if (onQuit) {
        try {
            onQuit();
        } catch (const std::exception& e) {
            scene_.Logger().Error(std::string("quitting failed: ") + e.what());
        }
    }
    return status;
}

}  // namespace engine
