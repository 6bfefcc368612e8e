/*
 * Loads one rewarded video per scene life and maps each of its events to a change in the interface
 * or a return to scene 0. OnStart creates the video and requests it; ShowRewardedAd plays it once
 * loaded. The earned-reward event only sets rewardAchieved, and the closed event reads that flag
 * to choose between the continue menu and the way back. The interface is looked up afresh for each
 * event that needs it, so a missing one costs a log message and the steps that use it.
 */
#include "game/ads/RewardedAdObj.h"

#include "engine/ads/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UserInterface.h"
#include "game/run/Texts.h"

namespace game {
namespace {

constexpr float kBackToStartWait = 2.0f;

}  // namespace

// Defined here because the header only forward-declares engine::RewardedAd, and unique_ptr needs
// the complete type to delete it.
RewardedAdObj::RewardedAdObj() = default;
RewardedAdObj::~RewardedAdObj() = default;

void RewardedAdObj::OnStart() {
    adUnitId = rewardedAdUnitSetting;
    engine::AdService* service = GetScene().Service<engine::AdService>();
    if (service == nullptr) {
        GetScene().Logger().Warning("no advertising service: no revive video in this run");
        // Takes the same path as a failed load, so the revive offer is withdrawn in both cases;
        // rewardedAd stays null and VideoReady stays false.
        HandleRewardedAdFailedToLoad(
            engine::AdError{engine::AdErrorCode::NoFill, "no advertising service"});
        return;
    }
    rewardedAd = service->CreateRewardedAd(adUnitId);
    RequestRewardedAd();
}

void RewardedAdObj::RequestRewardedAd() {
    if (rewardedAd == nullptr) {
        return;
    }
    rewardedAd->Load(engine::AdRequest{});
    // The handlers own nothing: the video object dies with this behaviour and drops its events.
    rewardedAd->onLoaded = [this] { HandleRewardedAdLoaded(); };
    rewardedAd->onFailedToLoad = [this](const engine::AdError& e) {
        HandleRewardedAdFailedToLoad(e);
    };
    rewardedAd->onOpening = [this] { HandleRewardedAdOpening(); };
    rewardedAd->onFailedToShow = [this](const engine::AdError& e) {
        HandleRewardedAdFailedToShow(e);
    };
    rewardedAd->onEarnedReward = [this](const engine::AdReward& r) { HandleUserEarnedReward(r); };
    rewardedAd->onClosed = [this] { HandleRewardedAdClosed(); };
}

bool RewardedAdObj::VideoReady() const {
    return rewardedAd != nullptr && rewardedAd->IsLoaded();
}

void RewardedAdObj::ShowRewardedAd() {
    if (VideoReady()) {
        rewardedAd->Show();
    }
}

void RewardedAdObj::HandleRewardedAdLoaded() {
    // From now on the revive button can be pressed: a press shows this video.
    UserInterface* ui = Interface("the revive button stays unavailable");
    if (ui == nullptr || ui->reviveButton == nullptr) {
        return;
    }
    // Only the button's interactable flag changes; the object is not activated here, so showing it
    // is left to other code.
    if (engine::Button* button = ui->reviveButton->GetComponent<engine::Button>()) {
        button->interactable = true;
    }
}

void RewardedAdObj::HandleRewardedAdFailedToLoad(const engine::AdError& /*error*/) {
    UserInterface* ui = Interface("the revive offer stays on screen");
    if (ui == nullptr) {
        return;
    }
    if (ui->reviveButton != nullptr) {
        ui->reviveButton->SetActive(false);
    }
    if (ui->sliderImage != nullptr) {
        // Disables just the image component, whereas the button above is deactivated as a whole
        // object.
        ui->sliderImage->SetEnabled(false);
    }
}

void RewardedAdObj::HandleRewardedAdOpening() {
    GetScene().Logger().Debug("HandleRewardedAdOpening event received");
}

void RewardedAdObj::HandleRewardedAdFailedToShow(const engine::AdError& /*error*/) {
    Tell(Texts::Get(GetScene(), "rewarded.noVideo"));
    StartSequence(LoadSceneZero());
}

void RewardedAdObj::HandleUserEarnedReward(const engine::AdReward& /*reward*/) {
    // The menu waits for the closed event. The reward has to be reported before the close, or
    // HandleRewardedAdClosed takes the cancelled branch.
    rewardAchieved = true;
}

void RewardedAdObj::HandleRewardedAdClosed() {
    if (rewardAchieved) {
        UserInterface* ui = Interface("the continue menu cannot open");
        if (ui != nullptr && ui->ContinuMenu != nullptr) {
            ui->ContinuMenu->SetActive(true);
            // No scene load is started on this path: the current scene must live on for the run to
            // continue.
            return;
        }
        // Without the continue menu the reward cannot be used: go back rather than stay stuck.
        GetScene().Logger().Error("there is no continue menu: the run goes back to the start");
        StartSequence(LoadSceneZero());
        return;
    }
    Tell(Texts::Get(GetScene(), "rewarded.canceled"));
    StartSequence(LoadSceneZero());
}

engine::Sequence RewardedAdObj::LoadSceneZero() {
    // StartSequence returns to its caller while this waits, so the message written just before
    // stays readable until the scene is loaded.
    co_await engine::Wait(kBackToStartWait);
    GetScene().LoadScene(0);
}

void RewardedAdObj::Tell(const std::string& message) {
    if (rewardedAdInfoText != nullptr) {
        // The widget is optional; without it the message goes to the log and the return to the
        // start goes on as usual.
        rewardedAdInfoText->text = message;
    } else {
        GetScene().Logger().Info(message);
    }
}

UserInterface* RewardedAdObj::Interface(const char* skipped) {
    UserInterface* ui = GetScene().FindObjectOfType<UserInterface>();
    if (ui == nullptr) {
        GetScene().Logger().Error(std::string("the rewarded video found no interface: ") + skipped);
    }
    return ui;
}

}  // namespace game
