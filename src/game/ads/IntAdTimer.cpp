/*
 * Counts down to the next interstitial. The time left and the flag live in the run state, where
 * IntAd lowers the flag, while the interval's length belongs to the timer. OnCreate settles which
 * timer survives, OnStart fills the countdown and Update runs it.
 */
#include "game/ads/IntAdTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/run/RunState.h"
#include "game/run/StoredPreferences.h"

#include <string>

namespace game {

void IntAdTimer::OnCreate() {
    engine::Scene& scene = GetScene();
    RunState& run = RunState::Of(scene);
    engine::Handle<IntAdTimer>& survivor = run.intAdTimer;
    if (survivor == nullptr) {
        survivor = this;
        const engine::Preferences* prefs = scene.Service<engine::Preferences>();
        // Without a preferences service this counts as a later launch, so FirstRun holds no advert
        // back.
        firstLaunch_ =
            prefs != nullptr && !prefs->HasKey(std::string(StoredPreferences::kCurrLevel));
        firstSceneLife_ = scene.LoadCount();
        // A first timer starts the interval's state afresh, as a timer made anew always did.
        run.timeForAd = false;
        run.intAdTimeLeft = 0.0f;
    } else if (survivor.Get() != this) {
        scene.Destroy(Object());
    }
    scene.KeepAcrossLoads(Object());
}

bool IntAdTimer::FirstRun() const {
    // With a count of 1 noted at creation, the next load makes it 2 and this stays false from then
    // on.
    return firstLaunch_ && GetScene().LoadCount() == firstSceneLife_;
}

void IntAdTimer::Restart() {
    RunState::Of(GetScene()).intAdTimeLeft = startTime;
}

float IntAdTimer::TimeLeft() const {
    return RunState::Of(GetScene()).intAdTimeLeft;
}

void IntAdTimer::OnStart() {
    Restart();
}

void IntAdTimer::Update() {
    RunState& run = RunState::Of(GetScene());
    run.intAdTimeLeft -= GetScene().Clock().DeltaTime();
    if (run.intAdTimeLeft <= 0.0f) {
        run.timeForAd = true;
        GetScene().Logger().Debug(run.timeForAd ? "True" : "False");
        // The overshoot is dropped: with startTime 60, a countdown that reaches -0.02 restarts at
        // 60, not 59.98.
        run.intAdTimeLeft = startTime;
    }
}

}  // namespace game
