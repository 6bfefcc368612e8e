#include "engine/platform/App.h"

#include "engine/audio/AudioBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/ui/WidgetEvents.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

constexpr float kOffscreenFrameSeconds = 1.0f / 60.0f;
constexpr float kPacedFrameSeconds = 1.0f / 60.0f;
// While paused the loop wakes this often even without events, to notice a stop flag.
constexpr int kPausedWaitMilliseconds = 250;

std::uint32_t Subsystems(bool offscreen) {
    return offscreen ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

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
        log.Error(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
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
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_ == nullptr) {
            log.Error(std::string("the window could not open: ") + SDL_GetError());
            return false;
        }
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
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        }
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, options_.assetDir, log);
    UpdateView();
    opened_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void App::Close() {
    renderer_.reset();
    if (target_ != nullptr) {
        target_.reset();  // owns its renderer
        sdlRenderer_ = nullptr;
    }
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(Subsystems(offscreen_));
        sdlStarted_ = false;
    }
    opened_ = false;
}

void App::PushQuitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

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

void App::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        sdlInput_.CancelAll();  // fingers and keys held when the app left are let go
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
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            inBackground_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            inBackground_ = false;
            break;
        case SDL_WINDOWEVENT:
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
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateView();
                    break;
                default:
                    break;
            }
            break;
        default:
            sdlInput_.Handle(event);
            return;
    }
    const bool away = minimised_ || unfocused_ || inBackground_;
    if (away && !wasAway && onLeave) {
        try {
            onLeave();
        } catch (const std::exception& e) {
            scene_.Logger().Error(std::string("leaving failed: ") + e.what());
        }
    }
    const bool mayPause = options_.pauseInBackground && options_.frames <= 0 && !offscreen_;
    SetPaused(mayPause && away);
}

void App::RunFrame(float seconds) {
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
    scene_.Frame(seconds, [&] { renderer_->Draw(scene_, view_); });
    if (!offscreen_) {
        SDL_RenderPresent(sdlRenderer_);
    }
    ++framesRun_;
    if (options_.frames > 0 && framesRun_ >= static_cast<std::uint64_t>(options_.frames)) {
        quit_ = true;
    }
}

bool App::Tick() {
    if (!opened_ && !Open()) {
        return false;
    }
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
    if (stopFlag_ != nullptr && stopFlag_->load()) {
        quit_ = true;
    }
    if (quit_) {
        return false;
    }
    if (paused_) {
        return true;
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    float seconds = kOffscreenFrameSeconds;
    if (!offscreen_) {
        seconds = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                     static_cast<double>(SDL_GetPerformanceFrequency()));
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
            continue;
        }
        const std::uint64_t started = SDL_GetPerformanceCounter();
        if (!Tick()) {
            break;
        }
        if (!offscreen_ && !vsync_) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
            const double rest = kPacedFrameSeconds - spent;
            if (rest > 0.001) {
                SDL_Delay(static_cast<Uint32>(rest * 1000.0));
            }
        }
    }
    int status = 0;
    if (offscreen_ && target_ != nullptr) {
        if (target_->SavePng(options_.screenshotPath)) {
            scene_.Logger().Info("screenshot saved to " + options_.screenshotPath.string());
        } else {
            scene_.Logger().Error("the screenshot could not be saved to " +
                                  options_.screenshotPath.string() + ": " + target_->Error());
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
