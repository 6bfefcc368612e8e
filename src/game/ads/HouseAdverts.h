#pragma once

#include "engine/ads/LocalAdService.h"

#include <vector>

namespace game {

/// What the game's own adverts say: cards for levels still ahead and tips for the run.
class HouseAdverts {
public:
    /// The cards, as keys of the scene's text table (the service looks each up when it shows).
    static std::vector<engine::HouseAdCard> Cards();
    /// The service's settings for the game: its cards and its pictures.
    static engine::LocalAdSettings Settings();
};

}  // namespace game
