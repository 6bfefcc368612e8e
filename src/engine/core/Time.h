#pragma once

#include <cstdint>

namespace engine {

/// The clock of a scene. The frame loop advances it once a frame; behaviours read it.
class Time {
public:
    /// Scaled seconds of the current frame (frame time × time scale).
    float DeltaTime() const { return deltaTime_; }
    /// Real seconds of the current frame, unaffected by the time scale.
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the clock started.
    double Now() const { return now_; }
    /// Real seconds since the clock started.
    double UnscaledNow() const { return unscaledNow_; }
    /// Number of frames begun so far; the first frame is 1.
    std::uint64_t FrameCount() const { return frameCount_; }

    /// Factor applied to frame time; 0 stops scaled waits, countdowns and physics steps.
    float TimeScale() const { return timeScale_; }
    /// Sets the time scale; negative values are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    /// Seconds of scaled time per fixed physics step.
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    /// Sets the fixed step length; called by the host, not by behaviours.
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

    /// Starts a new frame of unscaledSeconds real time; called by the scene's frame loop only.
    void BeginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        now_ += deltaTime_;
        unscaledNow_ += unscaledDeltaTime_;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double now_ = 0.0;
    double unscaledNow_ = 0.0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace engine
