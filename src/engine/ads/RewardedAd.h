#pragma once

#include "engine/ads/FullScreenAd.h"

#include <functional>

namespace engine {

/// A full-screen video that grants a reward when it has been watched long enough. A watched
/// video delivers onEarnedReward and then onClosed, so the closed handler can rely on knowing
/// whether the reward came; a video closed before its reward delivers onClosed alone.
class RewardedAd : public FullScreenAd {
public:
    /// The player has earned the reward; at most once per Show, always before onClosed.
    std::function<void(const AdReward&)> onEarnedReward;

protected:
    RewardedAd() = default;
};

}  // namespace engine
