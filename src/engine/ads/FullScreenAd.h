#pragma once

#include "engine/ads/AdTypes.h"

#include <functional>

namespace engine {

/// What the interstitial and the rewarded video share: an advert that is loaded once and then
/// shown over the whole screen. Created by the AdService and owned by the behaviour that asked
/// for it; destroying it drops its pending events, and destroying it while it is up takes it off
/// the screen at once (without a closed event: its owner is gone).
///
/// Its life: Load → onLoaded or onFailedToLoad; when loaded, Show → onOpening ... onClosed, or
/// onFailedToShow. Every Show ends in exactly one final event, onClosed or onFailedToShow (a Show
/// that is refused, because nothing is loaded or another full-screen advert is up, ends in
/// onFailedToShow too). A shown advert is used up: IsLoaded is false again from Show on.
/// Events arrive as AdService describes, never from inside one of these calls, so handlers may be
/// set after Load.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    /// An advert arrived for the load request; IsLoaded is true from this event on.
    std::function<void()> onLoaded;
    /// No advert came for the load request.
    std::function<void(const AdError&)> onFailedToLoad;
    /// The advert is now on the screen.
    std::function<void()> onOpening;
    /// The Show did not put the advert on the screen; a final event.
    std::function<void(const AdError&)> onFailedToShow;
    /// The advert has left the screen; a final event.
    std::function<void()> onClosed;

    /// Asks for an advert; ignored while a load is under way or a loaded advert waits to be
    /// shown.
    virtual void Load(const AdRequest& request) = 0;
    /// True once onLoaded has been delivered, until Show.
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded advert over everything.
    virtual void Show() = 0;

protected:
    FullScreenAd() = default;
};

}  // namespace engine
