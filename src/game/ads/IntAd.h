#pragma once

#include "engine/ads/InterstitialAd.h"
#include "engine/core/Behaviour.h"
#include "game/run/RunServices.h"

#include <memory>
#include <string>

namespace engine {
struct AdError;
}

namespace game {

class UserInterface;

/// The interstitial advert between runs, and the start button's handler. One interstitial is
/// loaded per scene life; a finished run whose caller finds `timeForAd` of the run state up calls
/// ShowIntAd, and the start scene is loaded when the advert closes (or at once when none can be
/// shown). Without an advertising service there is never an advert to show.
class IntAd : public engine::Behaviour, public RunInterstitial {
public:
    /// The interface whose screens the start button switches (scene reference).
    UserInterface* UI = nullptr;
    /// The interstitial ad-unit identifier (a setting).
    std::string adUnitId;
    /// This scene life's interstitial; null without a service. Destroyed with this behaviour, so
    /// nothing it still had to say arrives afterwards.
    std::unique_ptr<engine::InterstitialAd> interstitial;

    /// Start button: marks the run started on the game manager, hides the start menu, shows the
    /// in-game display, fills the task counters through `UI->OnStartGame()` and logs "NO ad".
    /// A missing manager or interface skips only the steps that need it.
    void OnStartButtonClick();

    /// Shows the interstitial if one has loaded; otherwise loads the game scene at once. The very
    /// first run of a player's first launch is never followed by an advert. Once the advert is
    /// on its way a second call does nothing: its close loads the scene.
    void ShowIntAd() override;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const engine::AdError& error);
    void HandleOnAdOpened();
    /// Loads the game scene, lowers `timeForAd` and starts a whole interval again.
    void HandleOnAdClosed();
    /// The advert had loaded but could not be shown: loads the game scene at once, as when none
    /// was loaded, and leaves `timeForAd` up for the next run.
    void HandleOnAdFailedToShow(const engine::AdError& error);

protected:
    /// Becomes the scene's RunInterstitial, which a finished run asks for.
    void OnCreate() override;
    /// Leaves the scene's RunInterstitial when it is the one there.
    void OnDestroy() override;
    /// `RequestInterstitial`.
    void OnStart() override;

private:
    void RequestInterstitial();
    void LoadGameScene();

    bool shown_ = false;
};

}  // namespace game
