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

    /// Factor applied to frame time; 0 stops scaled waits, countdowns and physics steps. Reads 0
    /// while the clock is held.
    float TimeScale() const { return held_ ? 0.0f : timeScale_; }
    /// Sets the time scale; negative values are treated as 0. While the clock is held this is the
    /// scale that comes back when the hold ends.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }

    /// Holds scaled time still without losing the game's time scale (a full-screen advert is up),
    /// from the current frame on: called at the start of a frame, before any behaviour runs, the
    /// frame's scaled time is taken back. Releasing brings the game's scale back from the next
    /// frame on.
    void SetHeld(bool held) {
        if (held && !held_) {
            now_ -= deltaTime_;
            deltaTime_ = 0.0f;
        }
        held_ = held;
    }
    /// True while scaled time is held.
    bool Held() const { return held_; }

    /// Seconds of scaled time per fixed physics step.
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    /// Sets the fixed step length; called by the host, not by behaviours.
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

    /// Starts a new frame of unscaledSeconds real time; called by the scene's frame loop only.
    void BeginFrame(float unscaledSeconds) {
        unscaledDeltaTime_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
        deltaTime_ = unscaledDeltaTime_ * TimeScale();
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
    bool held_ = false;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace engine
