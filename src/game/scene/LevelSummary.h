#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class TheTerrain;

/// What a generated level holds, field by field, for level designers, tools and tests. Cells are
/// [row, column]; lists follow the order in which the generation placed things.
struct LevelSummary {
    using Cell = std::pair<int, int>;

    int level = 0;
    int rows = 0;
    int columns = 0;
    std::optional<Cell> player;
    std::optional<Cell> dog;
    /// Fields with an obstacle standing after the corridor test, row by row.
    std::vector<Cell> obstacles;
    std::vector<Cell> glasses;
    /// One entry per decorative object; a field may appear more than once.
    std::vector<Cell> decorations;
    std::vector<Cell> enemies;
    bool corridorOpened = false;
    int rainbowglassesCount = 0;
    int enemyCount = 0;
    /// The terrain's spawning values as the level left them.
    int distanceFromPlayer = 0;
    int distanceFromPlayerOfEnemy = 0;
    int countOfObstaclesToSpawnPerArea = 0;
    int countOfRainbowGlassesToSpawn = 0;
    int countOfObjsToSpawnPerArea = 0;
    int countOfEnemysToSpawn = 0;
    float StartTime = 0.0f;

    /// Reads a built terrain (after its first frame) of the given level.
    static LevelSummary Of(const TheTerrain& terrain, int level);
    /// The level as one JSON object.
    nlohmann::ordered_json ToJson() const;
    /// A picture, one line per row: P hero, D dog, # obstacle, G glass, E enemy, o decorative
    /// object, . free field.
    std::string ToAscii() const;
};

}  // namespace game
