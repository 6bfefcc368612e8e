#pragma once

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/core/Screen.h"

#include <cstdint>
#include <functional>

namespace engine {

/// Runs a scene without a window: each step is one frame of a fixed frame time. Used by tests,
/// tools and `--headless`. Owns the scene, the screen size it reports and its input, which a
/// script feeds; each frame samples the input and hands it to the widgets before the scene runs.
class Headless {
public:
    /// Frames of 1/60 s on a 1080 × 1920 screen unless told otherwise.
    explicit Headless(float frameSeconds = 1.0f / 60.0f);

    Scene& GetScene() { return scene_; }
    Screen& GetScreen() { return screen_; }
    /// The input service of the scene.
    Input& GetInput() { return input_; }
    /// Touches and keys played into the input; they take effect at the next step.
    ScriptedInput& Script() { return script_; }
    /// Length of each frame in real seconds.
    float FrameSeconds() const { return frameSeconds_; }

    /// Runs count frames; before each, beforeFrame (when given) may script input for that frame.
    void Step(int count = 1, const std::function<void()>& beforeFrame = {});
    /// Runs frames until condition holds or maxFrames have run; returns whether it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    /// Frames run so far.
    std::uint64_t FramesRun() const { return framesRun_; }

private:
    // The services outlive the scene, whose objects may still read them while being destroyed.
    Screen screen_;
    Input input_;
    ScriptedInput script_{input_};
    Scene scene_;
    float frameSeconds_;
    std::uint64_t framesRun_ = 0;
};

}  // namespace engine
