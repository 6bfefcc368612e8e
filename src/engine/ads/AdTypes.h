#pragma once

#include <string>

namespace engine {

/// What an advert request asks for. The house adverts need no keywords or targeting, so a
/// request is always empty; it is kept as a type so that the calls read as a platform's do.
struct AdRequest {};

/// Why an advert could not be loaded or shown.
enum class AdErrorCode {
    /// The service had no advert for the request (also every request while adverts are off).
    NoFill,
    /// The request did not get through (a network error on a real platform).
    Network,
    /// The request was malformed: an empty ad-unit identifier.
    InvalidRequest,
    /// Show was called on an advert that has not loaded, or that was shown already.
    NotReady,
    /// Show was called while another full-screen advert was up or about to open.
    AlreadyShowing,
    /// The advert had loaded but could not be put on the screen.
    ShowFailed,
};

/// The error that comes with a failed load or a failed show.
struct AdError {
    AdErrorCode code = AdErrorCode::NoFill;
    /// A short English explanation for the console.
    std::string message;
};

/// What a rewarded video grants when it has been watched to its reward.
struct AdReward {
    /// The kind of reward, as the ad unit names it ("revive" for the house adverts).
    std::string kind;
    /// How much of it.
    double amount = 0.0;
};

/// Banner sizes the service knows.
enum class BannerSize {
    /// As wide as the screen, as high as the service chooses for the device.
    FullWidth,
};

/// Where a banner sits on the screen.
enum class BannerPosition {
    Bottom,
    Top,
};

}  // namespace engine
