#include "game/flow/StartMenuReturn.h"

#include "engine/core/Scene.h"
#include "game/ads/IntAd.h"
#include "game/ads/IntAdTimer.h"
#include "game/run/RunState.h"

namespace game {

void ReturnToStartMenu(engine::Scene& scene) {
    const IntAdTimer* timer = RunState::Of(scene).intAdTimer.Get();
    if (timer != nullptr && timer->timeForAd) {
        if (IntAd* intAd = scene.FindObjectOfType<IntAd>()) {
            intAd->ShowIntAd();
            return;
        }
        scene.Logger().Warning("an interstitial is due but the scene has no advert controller");
    }
    scene.LoadScene(0);
}

}  // namespace game
