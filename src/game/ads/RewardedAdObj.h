#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

#include <memory>
#include <string>

namespace engine {
class RewardedAd;
class Text;
struct AdError;
struct AdReward;
}  // namespace engine

namespace game {

class UserInterface;

/// The rewarded video that pays for a revive. It asks the advertising service for one video per
/// scene life and turns its outcome into the run's next step: watched to its reward, the continue
/// menu opens; closed early or impossible to show, a short message and the start scene 2 s later.
///
/// The revive button of the game-over menu can be pressed only while a video is loaded: it is
/// made interactable when the video arrives, and hidden for the scene life when none can be had
/// (also when the host offers no advertising at all), so a press never leaves the run without a
/// hero and without a video.
class RewardedAdObj : public engine::Behaviour {
public:
    /// The one video of this scene life; made on start, none without an advertising service.
    std::unique_ptr<engine::RewardedAd> rewardedAd;
    /// The ad-unit identifier in use, taken on start from rewardedAdUnitSetting.
    std::string adUnitId;
    /// The rewarded-video ad-unit identifier (a setting of the scene).
    std::string rewardedAdUnitSetting;
    /// Where the outcome messages are written (scene widget).
    engine::Text* rewardedAdInfoText = nullptr;

    RewardedAdObj();
    ~RewardedAdObj() override;

    /// Shows the video when one is loaded; otherwise nothing happens.
    void ShowRewardedAd();
    /// True while a loaded video waits to be shown.
    bool VideoReady() const;
    /// True once the service has reported the reward in this scene life.
    bool RewardAchieved() const { return rewardAchieved; }

    /// The service's events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();

protected:
    /// Takes the ad-unit identifier, makes the video object and asks for the video.
    void OnStart() override;

private:
    /// Sends the load request, then subscribes the handlers (the outcome comes in a later frame).
    void RequestRewardedAd();
    /// 2 s of game time, then the game scene again.
    engine::Sequence LoadSceneZero();
    /// Writes an outcome message where the player sees it.
    void Tell(const std::string& message);
    /// The scene's interface, or null with a console message saying what is skipped.
    UserInterface* Interface(const char* skipped);

    bool rewardAchieved = false;
};

}  // namespace game
