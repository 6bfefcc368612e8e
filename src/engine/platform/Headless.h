#pragma once

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

#include <cstdint>

namespace engine {

/// Runs a scene without a window: each step is one frame of a fixed frame time. Used by tests,
/// tools and `--headless`. Owns the scene and the screen size it reports.
class Headless {
public:
    /// Frames of 1/60 s on a 1080 × 1920 screen unless told otherwise.
    explicit Headless(float frameSeconds = 1.0f / 60.0f);

    Scene& GetScene() { return scene_; }
    Screen& GetScreen() { return screen_; }
    /// Length of each frame in real seconds.
    float FrameSeconds() const { return frameSeconds_; }

    /// Runs count frames; before each, beforeFrame (when given) may script input.
    void Step(int count = 1, const std::function<void()>& beforeFrame = {});
    /// Runs frames until condition holds or maxFrames have run; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    /// Frames run so far.
    std::uint64_t FramesRun() const { return framesRun_; }

private:
    Scene scene_;
    Screen screen_;
    float frameSeconds_;
    std::uint64_t framesRun_ = 0;
};

}  // namespace engine
