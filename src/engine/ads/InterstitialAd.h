#pragma once

#include "engine/ads/FullScreenAd.h"

namespace engine {

/// A full-screen advert shown between two screens of the game. The player can close it once its
/// close button appears; onClosed then follows onOpening.
class InterstitialAd : public FullScreenAd {
protected:
    InterstitialAd() = default;
};

}  // namespace engine
