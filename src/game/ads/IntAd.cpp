/*
 * Loads an interstitial when the scene starts and turns the end of a run into the next load of
 * scene 0. OnCreate registers the object as the scene's RunInterstitial, and OnStart requests the
 * advert. ShowIntAd then either shows it, leaving the scene load to the closed or failed-to-show
 * handler, or loads the scene itself. The start button's handler stands apart from this path and
 * touches only the run state and the interface.
 */
#include "game/ads/IntAd.h"

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ads/IntAdTimer.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"

namespace game {

void IntAd::OnStart() {
    RequestInterstitial();
}

void IntAd::RequestInterstitial() {
    engine::AdService* service = GetScene().Service<engine::AdService>();
    if (service == nullptr) {
        return;
    }
    interstitial = service->CreateInterstitial(adUnitId);
    interstitial->Load(engine::AdRequest{});
    // The service answers at a later frame's event point, so subscribing after the load is safe.
    interstitial->onLoaded = [this] { HandleOnAdLoaded(); };
    interstitial->onFailedToLoad = [this](const engine::AdError& e) { HandleOnAdFailedToLoad(e); };
    interstitial->onOpening = [this] { HandleOnAdOpened(); };
    interstitial->onClosed = [this] { HandleOnAdClosed(); };
    interstitial->onFailedToShow = [this](const engine::AdError& e) { HandleOnAdFailedToShow(e); };
}

void IntAd::OnCreate() {
    GetScene().SetService<RunInterstitial>(this);
}

void IntAd::OnDestroy() {
    // Another object may have registered since; clearing the service unconditionally would drop
    // that one.
    if (GetScene().Service<RunInterstitial>() == this) {
        GetScene().SetService<RunInterstitial>(nullptr);
    }
}

void IntAd::ShowIntAd() {
    IntAdTimer* timer = RunState::Of(GetScene()).intAdTimer.Get();
    if (timer != nullptr && timer->FirstRun()) {
        // A new player's first run goes straight on; the flag waits for the next run.
        LoadGameScene();
        return;
    }
    // Returning without a scene load is right here: the handler of the advert already on its way
    // does the load.
    if (shown_) {
        return;
    }
    if (interstitial != nullptr && interstitial->IsLoaded()) {
        // Set before Show, so that a failure reported from within that call would still end with
        // the flag cleared.
        shown_ = true;
        interstitial->Show();
        return;
    }
    LoadGameScene();
}

void IntAd::HandleOnAdLoaded() {
    GetScene().Logger().Debug("HandleAdLoaded event received");
}

// Nothing to do: ShowIntAd finds no loaded advert and goes straight to the scene.
void IntAd::HandleOnAdFailedToLoad(const engine::AdError&) {}

void IntAd::HandleOnAdOpened() {
    GetScene().Logger().Debug("HandleAdOpened event received");
}

void IntAd::HandleOnAdClosed() {
    LoadGameScene();
    RunState& run = RunState::Of(GetScene());
    run.timeForAd = false;
    // The handle is empty when no timer has registered; then only the restart is skipped.
    if (IntAdTimer* timer = run.intAdTimer.Get()) {
        timer->Restart();
    }
}

void IntAd::HandleOnAdFailedToShow(const engine::AdError& error) {
    shown_ = false;
    GetScene().Logger().Warning("the interstitial could not be shown: " + error.message);
    LoadGameScene();
}

void IntAd::LoadGameScene() {
    GetScene().LoadScene(0);
}

void IntAd::OnStartButtonClick() {
    if (RunState* run = RunState::WithManager(GetScene())) {
        run->gameStarted = true;
    }
    if (UI != nullptr) {
        if (UI->StartMenu != nullptr) {
            UI->StartMenu->SetActive(false);
        }
        if (UI->InGameMenu != nullptr) {
            UI->InGameMenu->SetActive(true);
        }
        UI->OnStartGame();
    } else {
        GetScene().Logger().Error("the start button's advert controller has no interface");
    }
    GetScene().Logger().Debug("NO ad");
}

}  // namespace game
