#pragma once

#include "engine/ads/AdTypes.h"

#include <functional>

namespace engine {

/// A banner advert along one edge of the screen, created by AdService::CreateBanner and owned by
/// the behaviour that asked for it. Destroying it takes the banner off the screen at once and
/// drops its pending events. Its events arrive as AdService describes: at the frame's event
/// point, never from inside one of these calls.
///
/// Showing and hiding are the owner's wishes and may come before the load has completed: a banner
/// that is shown appears once it has loaded, and a banner that was hidden stays hidden when a
/// late load completes.
class BannerView {
public:
    virtual ~BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    /// A banner advert arrived for the load request.
    std::function<void()> onLoaded;
    /// No banner advert came for the load request; nothing is shown.
    std::function<void(const AdError&)> onFailedToLoad;

    /// Asks for a banner advert; a second call while one is loading is ignored, a call after a
    /// load has completed asks for a fresh advert.
    virtual void Load(const AdRequest& request) = 0;
    /// Puts the banner on the screen (once it has loaded).
    virtual void Show() = 0;
    /// Takes the banner off the screen until the next Show.
    virtual void Hide() = 0;
    /// True while the banner is drawn: loaded, shown and not hidden.
    virtual bool Showing() const = 0;
    /// Height in screen pixels that the banner covers at its edge while it is drawn, known from
    /// creation on (the screen's layout may keep its controls clear of it); 0 for a banner that
    /// will never be drawn.
    virtual float Height() const = 0;

protected:
    BannerView() = default;
};

}  // namespace engine
