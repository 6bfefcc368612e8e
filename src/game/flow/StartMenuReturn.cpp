/*
 * Leaves a finished run by exactly one of two routes, the interstitial or a direct load.
 */
#include "game/flow/StartMenuReturn.h"

#include "engine/core/Scene.h"
#include "game/run/RunServices.h"
#include "game/run/RunState.h"

namespace game {

void ReturnToStartMenu(engine::Scene& scene) {
    if (RunState::Of(scene).timeForAd) {
        if (RunInterstitial* intAd = scene.Service<RunInterstitial>()) {
            intAd->ShowIntAd();
            // Returns so that scene 0 is not also loaded directly below.
            return;
        }
        scene.Logger().Warning("an interstitial is due but the scene has no advert controller");
    }
    scene.LoadScene(0);
}

}  // namespace game
