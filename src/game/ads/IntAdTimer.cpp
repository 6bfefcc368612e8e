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
    engine::Handle<IntAdTimer>& survivor = RunState::Of(scene).intAdTimer;
    if (survivor == nullptr) {
        survivor = this;
        const engine::Preferences* prefs = scene.Service<engine::Preferences>();
        firstLaunch_ =
            prefs != nullptr && !prefs->HasKey(std::string(StoredPreferences::kCurrLevel));
        firstSceneLife_ = scene.LoadCount();
    } else if (survivor.Get() != this) {
        scene.Destroy(Object());
    }
    scene.KeepAcrossLoads(Object());
}

bool IntAdTimer::FirstRun() const {
    return firstLaunch_ && GetScene().LoadCount() == firstSceneLife_;
}

void IntAdTimer::OnStart() {
    timer = startTime;
}

void IntAdTimer::Update() {
    timer -= GetScene().Clock().DeltaTime();
    if (timer <= 0.0f) {
        timeForAd = true;
        GetScene().Logger().Debug(timeForAd ? "True" : "False");
        timer = startTime;
    }
}

}  // namespace game
