#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The one interval timer of the interstitial advert, kept across scene loads: it raises the run
/// state's `timeForAd` each time `startTime` seconds of scaled time have passed (so a pause dialog,
/// which stops the time scale, stops it too) and keeps it up until an interstitial has been closed.
/// The first interval is also the wait before the first interstitial of a launch.
class IntAdTimer : public engine::Behaviour {
public:
    // The timer that survives scene loads is `intAdTimer` of the run state; none at program start.

    /// The interval between adverts in seconds (scene value).
    float startTime = 0.0f;

    /// Starts a full interval again: an interstitial has just closed, so the next one is a whole
    /// interval away.
    void Restart();
    /// Seconds left of the current interval.
    float TimeLeft() const;
    /// True during the first scene life of the player's first launch (no level stored yet), whose
    /// run is never followed by an interstitial.
    bool FirstRun() const;

protected:
    /// The first timer becomes the run state's `intAdTimer`; a later copy removes itself. Either
    /// way its object is kept across loads. The first one notes whether this is the player's first
    /// launch (no stored level yet) and starts the run state's interval state afresh.
    void OnCreate() override;
    /// The run state's time left := `startTime` (a copy, removed on creation, never starts).
    void OnStart() override;
    /// Counts the interval down in scaled time and raises `timeForAd` at its end.
    void Update() override;

private:
    bool firstLaunch_ = false;
    int firstSceneLife_ = 0;
};

}  // namespace game
