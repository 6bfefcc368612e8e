#pragma once

#include <optional>

namespace game {

/// What one level writes into the terrain; an empty member writes nothing, so the scene's value
/// stands.
struct LevelParameters {
    std::optional<int> countOfObstaclesToSpawnPerArea;
    std::optional<int> countOfEnemysToSpawn;
    std::optional<int> countOfObjsToSpawnPerArea;
    std::optional<int> countOfRainbowGlassesToSpawn;
    /// Time limit in seconds.
    std::optional<float> StartTime;
};

/// The level table and the prestige tiers: bands of levels, inclusive at both ends, with no
/// upper bound on the last.
class LevelTable {
public:
    /// Number of prestige tiers.
    static constexpr int kTierCount = 17;

    /// The prestige tier (1 to 17) of level, or 0 for a level below 1, which has none.
    static int PrestigeTierOf(int level);
    /// The parameters level writes into the terrain; all empty for a level below 1.
    static LevelParameters ParametersOf(int level);
};

}  // namespace game
