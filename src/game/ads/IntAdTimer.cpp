#include "game/ads/IntAdTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "game/run/StoredPreferences.h"

#include <string>

namespace game {

IntAdTimer* IntAdTimer::intAdTimer = nullptr;

void IntAdTimer::OnCreate() {
    engine::Scene& scene = GetScene();
    if (intAdTimer == nullptr) {
        intAdTimer = this;
        const engine::Preferences* prefs = scene.Service<engine::Preferences>();
        firstLaunch_ =
            prefs != nullptr && !prefs->HasKey(std::string(StoredPreferences::kCurrLevel));
        firstSceneLife_ = scene.LoadCount();
    } else if (intAdTimer != this) {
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

void IntAdTimer::OnDestroy() {
    if (intAdTimer == this) {
        intAdTimer = nullptr;
    }
}

}  // namespace game
