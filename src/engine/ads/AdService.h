#pragma once

#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/RewardedAd.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// The advertising service: banners, interstitials and rewarded videos for ad-unit identifiers.
/// A host-owned service handed to the scene like the others (scene.Service<AdService>()); it
/// outlives the scene. Main thread only.
///
/// The contract every implementation keeps, and game code may rely on:
/// - Events arrive only at the frame's event point, at the start of a frame before any behaviour
///   starts or updates, one at a time in the order they happened; never from inside a call to
///   the service or to an advert object. So handlers may be set after Load, and a handler may
///   load the scene, change widgets or destroy advert objects.
/// - Advert objects belong to the behaviour that created them. Destroying one drops the events
///   still pending for it; a destroyed owner never hears from its adverts again.
/// - One full-screen advert at a time: a Show while another full-screen advert is up (or about to
///   open) fails with AdErrorCode::AlreadyShowing.
/// - Exactly one final event per Show: onClosed, or onFailedToShow.
/// - A rewarded video's onEarnedReward always comes before its onClosed.
/// - While a full-screen advert is up the game's time scale is held at 0 and the game's audio is
///   paused under the advert's own reason (other pauses, such as the app going to the background,
///   are kept apart from it); a time scale the game sets meanwhile is the one that comes back.
///   Both are restored before the final event is delivered. Keys and touches go to the advert,
///   not to the game, until the fingers on the advert have lifted.
/// - A load that cannot be served ends in onFailedToLoad (no fill, a network error, an empty
///   ad-unit identifier); failures change nothing else.
class AdService {
public:
    virtual ~AdService() = default;

    /// Starts the service; onComplete (may be empty) is called at the event point of a later
    /// frame, also when the service was started before. The call may be left out: adverts load
    /// without it. onComplete must not outlive what it captures; a behaviour that may be gone by
    /// then should not pass one that reaches into it.
    virtual void Initialize(std::function<void()> onComplete) = 0;

    /// A banner for adUnitId of the given size at the given edge, not yet loaded or shown.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                     BannerPosition position) = 0;
    /// An interstitial for adUnitId, not yet loaded.
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    /// A rewarded video for adUnitId, not yet loaded.
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;

    /// True from an accepted Show of a full-screen advert until its final event has been
    /// delivered: the game should then leave Escape, Back and its own pauses alone.
    virtual bool FullScreenShowing() const = 0;
};

}  // namespace engine
