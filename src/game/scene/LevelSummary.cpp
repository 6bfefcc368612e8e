/*
 * Turns a built terrain into a plain record of cells and numbers, and that record into JSON or a
 * text picture. The reading step gathers cells in three ways: from the grid's own fields, from the
 * field an actor remembers, and, for glasses and decorations, by matching an object's position to
 * a field centre. After that the record holds only copies, so both output methods work without the
 * terrain.
 */
#include "game/scene/LevelSummary.h"

#include "engine/core/GameObject.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"

namespace game {
namespace {

// Row first, then column; the JSON and the picture rely on this order.
LevelSummary::Cell CellOf(const FieldInfo& field) {
    return {field.heightIndex, field.widthIndex};
}

// The field whose centre is the object's position (placed copies stand exactly there).
std::optional<LevelSummary::Cell> CellUnder(const TheTerrain& terrain,
                                            const engine::GameObject& object) {
    const engine::Vec2 position = object.transform.Position().XY();
    // Tries the fields one after another and takes the first match, so the cost for a whole list
    // is children times fields. The comparison is approximate because the positions are floats.
    for (const FieldInfo* field : terrain.allFieldInfos.Cells()) {
        if (engine::Approximately(field->fieldWorldPos, position)) {
            return CellOf(*field);
        }
    }
    return std::nullopt;
}

// Keeps the order of the children. A missing parent gives an empty list, and a child that stands
// on no field centre is left out.
std::vector<LevelSummary::Cell> CellsOfChildren(const TheTerrain& terrain,
                                                const engine::GameObject* parent) {
    std::vector<LevelSummary::Cell> cells;
    if (parent == nullptr) {
        return cells;
    }
    for (int i = 0; i < parent->ChildCount(); ++i) {
        const engine::GameObject& child = *parent->Child(i);
        // An object on its way out can still be listed under its parent; without this check it
        // would be reported as part of the level.
        if (child.IsBeingRemoved()) {
            continue;
        }
        if (const auto cell = CellUnder(terrain, child)) {
            cells.push_back(*cell);
        }
    }
    return cells;
}

// Starts from an explicit array so that an empty list is written as [] and not as null. Each cell
// becomes a pair such as [2, 5] for row 2, column 5.
nlohmann::ordered_json CellsJson(const std::vector<LevelSummary::Cell>& cells) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [row, column] : cells) {
        list.push_back({row, column});
    }
    return list;
}

// A missing cell is written as null, so the key is present in the output either way.
nlohmann::ordered_json CellJson(const std::optional<LevelSummary::Cell>& cell) {
    return cell ? nlohmann::ordered_json{cell->first, cell->second}
                : nlohmann::ordered_json(nullptr);
}

}  // namespace

// Reads the terrain as it stands at the moment of the call and changes nothing in it. The level
// number is taken from the caller.
LevelSummary LevelSummary::Of(const TheTerrain& terrain, int level) {
    LevelSummary summary;
    summary.level = level;
    summary.rows = terrain.allFieldInfos.Rows();
    summary.columns = terrain.allFieldInfos.Columns();
    // This is the field the hero starts on, not the one it may have walked to since.
    if (const FieldInfo* start = terrain.PlayerStartField()) {
        summary.player = CellOf(*start);
    }
    if (terrain.dog != nullptr && terrain.dog->currFieldOfDog != nullptr) {
        summary.dog = CellOf(*terrain.dog->currFieldOfDog);
    }
    // Obstacles are read from the occupied flags of the fields rather than from the obstacle
    // objects, which gives them in grid order.
    for (const FieldInfo* field : terrain.allFieldInfos.Cells()) {
        if (field->occupied) {
            summary.obstacles.push_back(CellOf(*field));
        }
    }
    summary.glasses = CellsOfChildren(terrain, terrain.items);
    summary.decorations = CellsOfChildren(terrain, terrain.objects);
    if (terrain.enemys != nullptr) {
        for (int i = 0; i < terrain.enemys->ChildCount(); ++i) {
            const Enemy* enemy = terrain.enemys->Child(i)->GetComponent<Enemy>();
            // Enemies report their own field instead of being matched by position. One without a
            // field is skipped, so this list can be shorter than enemyCount, which is copied
            // separately.
            if (enemy != nullptr && enemy->currFieldOfEnemy != nullptr) {
                summary.enemies.push_back(CellOf(*enemy->currFieldOfEnemy));
            }
        }
    }
    summary.corridorOpened = terrain.CorridorOpened();
    summary.rainbowglassesCount = terrain.rainbowglassesCount;
    summary.enemyCount = terrain.enemyCount;
    summary.distanceFromPlayer = terrain.distanceFromPlayer;
    summary.distanceFromPlayerOfEnemy = terrain.distanceFromPlayerOfEnemy;
    summary.countOfObstaclesToSpawnPerArea = terrain.countOfObstaclesToSpawnPerArea;
    summary.countOfRainbowGlassesToSpawn = terrain.countOfRainbowGlassesToSpawn;
    summary.countOfObjsToSpawnPerArea = terrain.countOfObjsToSpawnPerArea;
    summary.countOfEnemysToSpawn = terrain.countOfEnemysToSpawn;
    summary.StartTime = terrain.StartTime;
    return summary;
}

// The ordered JSON type keeps the keys in the order they are assigned here, so the output stays
// easy to compare between levels.
nlohmann::ordered_json LevelSummary::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["level"] = level;
    json["rows"] = rows;
    json["columns"] = columns;
    json["player"] = CellJson(player);
    json["dog"] = CellJson(dog);
    json["obstacles"] = CellsJson(obstacles);
    json["glasses"] = CellsJson(glasses);
    json["decorations"] = CellsJson(decorations);
    json["enemies"] = CellsJson(enemies);
    json["corridorOpened"] = corridorOpened;
    json["rainbowglassesCount"] = rainbowglassesCount;
    json["enemyCount"] = enemyCount;
    // A list made up only of pairs that start with a string becomes a JSON object, so this is a
    // nested object and not an array of arrays.
    json["values"] = {
        {"distanceFromPlayer", distanceFromPlayer},
        {"distanceFromPlayerOfEnemy", distanceFromPlayerOfEnemy},
        {"countOfObstaclesToSpawnPerArea", countOfObstaclesToSpawnPerArea},
        {"countOfRainbowGlassesToSpawn", countOfRainbowGlassesToSpawn},
        {"countOfObjsToSpawnPerArea", countOfObjsToSpawnPerArea},
        {"countOfEnemysToSpawn", countOfEnemysToSpawn},
        {"StartTime", StartTime},
    };
    return json;
}

// Starts with a grid of dots and draws the lists over it. Each cell must lie within rows and
// columns, because mark does not check the range; cells read by Of come from the same grid as
// those two sizes.
std::string LevelSummary::ToAscii() const {
    std::vector<std::string> picture(static_cast<std::size_t>(rows),
                                     std::string(static_cast<std::size_t>(columns), '.'));
    auto mark = [&](const Cell& cell, char symbol) {
        picture[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)] =
            symbol;
    };
    // Later marks replace earlier ones, so the order runs from least to most important: a field
    // with a decoration and an enemy shows E, and the hero, drawn last, is never covered.
    for (const Cell& cell : decorations) {
        mark(cell, 'o');
    }
    for (const Cell& cell : obstacles) {
        mark(cell, '#');
    }
    for (const Cell& cell : glasses) {
        mark(cell, 'G');
    }
    for (const Cell& cell : enemies) {
        mark(cell, 'E');
    }
    if (dog) {
        mark(*dog, 'D');
    }
    if (player) {
        mark(*player, 'P');
    }
    std::string text;
    for (const std::string& line : picture) {
        // The last row ends with a line break too: 2 rows of 3 columns give 8 characters. With no
        // rows the text is empty.
        text += line + '\n';
    }
    return text;
}

}  // namespace game
