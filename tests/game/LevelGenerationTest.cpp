#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/actors/Dog.h"
#include "game/actors/Player.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/FieldMap.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/pathfinding/FieldSearch.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using game::FieldInfo;
using game::FieldSearch;
using game::LevelSummary;
using game::TheTerrain;
using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;
using Cell = LevelSummary::Cell;

int Distance(Cell a, Cell b) {
    game::FieldMap map(1 + std::max(a.first, b.first), 1 + std::max(a.second, b.second));
    return FieldSearch::CalculateDistanceCost(map.At(a.first, a.second), map.At(b.first, b.second));
}

// The empty grid's corner-to-corner route with [0, 0] in front.
std::set<Cell> CorridorOf(int rows, int columns) {
    game::FieldMap map(rows, columns);
    FieldSearch search;
    FieldSearch::Path path;
    EXPECT_TRUE(search.FindPath(map.Grid(), map.At(0, 0), map.At(rows - 1, columns - 1), path));
    std::set<Cell> corridor{{0, 0}};
    for (const FieldInfo* field : path) {
        corridor.insert({field->heightIndex, field->widthIndex});
    }
    return corridor;
}

bool Connected(LevelFixture& fixture, FieldInfo& from, FieldInfo& to) {
    FieldSearch search;
    FieldSearch::Path path;
    return search.FindPath(fixture.level.terrain->allFieldInfos, from, to, path);
}

// The rules every generated level keeps, whatever its seed and level.
void ExpectLevelRules(LevelFixture& fixture) {
    const LevelSummary s = fixture.Summary();
    const TheTerrain& terrain = *fixture.level.terrain;
    ASSERT_TRUE(s.player.has_value());
    ASSERT_TRUE(s.dog.has_value());
    const Cell player = *s.player;
    FieldInfo& playerField = fixture.Field(player.first, player.second);
    EXPECT_EQ(fixture.level.player->currFieldOfPlayer, &playerField);

    // Zone: nothing but the dog stands closer than distanceFromPlayer.
    for (const auto* list : {&s.obstacles, &s.glasses, &s.enemies, &s.decorations}) {
        for (const Cell& cell : *list) {
            EXPECT_GE(Distance(cell, player), terrain.distanceFromPlayer)
                << "at " << cell.first << "," << cell.second;
        }
    }
    // No shared fields among hero, dog, obstacles, glasses and enemies.
    std::map<Cell, std::string> taken{{player, "hero"}};
    auto take = [&](const Cell& cell, const std::string& what) {
        const auto [it, fresh] = taken.emplace(cell, what);
        EXPECT_TRUE(fresh) << what << " shares " << cell.first << "," << cell.second << " with "
                           << it->second;
    };
    take(*s.dog, "dog");
    for (const Cell& cell : s.obstacles)
        take(cell, "obstacle");
    for (const Cell& cell : s.glasses)
        take(cell, "glass");
    for (const Cell& cell : s.enemies)
        take(cell, "enemy");
    // Decorative objects avoid all of those but enemies, and may share among themselves.
    for (const Cell& cell : s.decorations) {
        const auto it = taken.find(cell);
        if (it != taken.end()) {
            EXPECT_EQ(it->second, "enemy") << "decoration on the " << it->second << "'s field";
        }
    }
    // Glasses and enemies can reach the hero's start; enemies start far enough away.
    for (const auto* list : {&s.glasses, &s.enemies}) {
        for (const Cell& cell : *list) {
            EXPECT_TRUE(Connected(fixture, fixture.Field(cell.first, cell.second), playerField))
                << "cut off at " << cell.first << "," << cell.second;
        }
    }
    for (const Cell& cell : s.enemies) {
        EXPECT_GE(Distance(cell, player), terrain.distanceFromPlayerOfEnemy);
    }
    EXPECT_EQ(s.rainbowglassesCount, static_cast<int>(s.glasses.size()));
    EXPECT_EQ(s.enemyCount, static_cast<int>(s.enemies.size()));
    // The corners end up connected, and the corridor was opened only when they had been cut.
    EXPECT_TRUE(Connected(fixture, fixture.Field(0, 0), fixture.Field(s.rows - 1, s.columns - 1)));
}

class LevelRules : public ::testing::TestWithParam<int> {};

TEST_P(LevelRules, HoldForManySeeds) {
    const int levelNumber = GetParam();
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.levelSystem.level = levelNumber;
        values.terrain.countOfObjsToSpawnPerArea = 2;
        fixture.Generate(values, seed);
        ExpectLevelRules(fixture);
        const LevelSummary s = fixture.Summary();
        EXPECT_EQ(static_cast<int>(s.glasses.size()), s.countOfRainbowGlassesToSpawn);
        EXPECT_EQ(static_cast<int>(s.enemies.size()), s.countOfEnemysToSpawn);
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRules, ::testing::Values(1, 9, 30, 150, 250, 520, 1000));

TEST(LevelGeneration, EveryAreaGetsItsObstaclesWhenTheCornersStayConnected) {
    int connectedLevels = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.terrain.countOfObstaclesToSpawnPerArea = 5;
        fixture.Generate(values, seed);
        const LevelSummary s = fixture.Summary();
        if (s.corridorOpened) {
            continue;
        }
        ++connectedLevels;
        // Free fields per area before the obstacles: not the hero's, not the dog's, not in the
        // zone. Each area gets min(5, free) obstacles and none is removed afterwards.
        const int width = fixture.level.terrain->width;
        std::map<int, int> freeFields;
        std::map<int, int> obstaclesIn;
        for (int row = 0; row < s.rows; ++row) {
            for (int column = 0; column < s.columns; ++column) {
                const Cell cell{row, column};
                const int area = (row / 5) * width + column / 5;
                if (cell != *s.player && cell != *s.dog &&
                    Distance(cell, *s.player) >= s.distanceFromPlayer) {
                    ++freeFields[area];
                }
            }
        }
        for (const Cell& cell : s.obstacles) {
            ++obstaclesIn[(cell.first / 5) * width + cell.second / 5];
        }
        for (int area = 0; area < 15; ++area) {
            EXPECT_EQ(obstaclesIn[area], std::min(5, freeFields[area])) << "area " << area;
        }
        EXPECT_EQ(fixture.level.terrain->obstacles->ChildCount(),
                  static_cast<int>(s.obstacles.size()));
    }
    EXPECT_GT(connectedLevels, 10);
}

// Filling every area with obstacles cuts the corners apart and walls the dog in; the zone stays
// free, the corridor of the empty grid is opened, including the obstacles on both corners, and so
// is the dog's way to the hero on the empty grid.
class FullObstacles : public ::testing::TestWithParam<int> {};

TEST_P(FullObstacles, LeaveExactlyTheZoneTheDogTheCorridorAndTheDogsWayFree) {
    const int zone = GetParam();
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.distanceFromPlayer = zone;
    values.terrain.countOfObstaclesToSpawnPerArea = 25;
    fixture.Generate(values, 7);
    const LevelSummary s = fixture.Summary();
    ASSERT_TRUE(s.corridorOpened);
    const std::set<Cell> corridor = CorridorOf(s.rows, s.columns);
    const std::set<Cell> obstacles(s.obstacles.begin(), s.obstacles.end());
    const game::TheTerrain& terrain = *fixture.level.terrain;
    ASSERT_TRUE(terrain.DogWayOpened());
    std::set<Cell> dogWay;
    for (const game::FieldInfo* field : terrain.OpenedDogWay()) {
        dogWay.insert(Cell{field->heightIndex, field->widthIndex});
    }
    // The way leads from a neighbour of the dog's field to the hero's field.
    ASSERT_FALSE(dogWay.empty());
    EXPECT_EQ(dogWay.count(*s.player), 1u);
    for (int row = 0; row < s.rows; ++row) {
        for (int column = 0; column < s.columns; ++column) {
            const Cell cell{row, column};
            const bool expected = Distance(cell, *s.player) >= zone && cell != *s.player &&
                                  cell != *s.dog && corridor.count(cell) == 0 &&
                                  dogWay.count(cell) == 0;
            EXPECT_EQ(obstacles.count(cell) == 1, expected) << row << "," << column;
        }
    }
    EXPECT_TRUE(Connected(fixture, fixture.Field(0, 0), fixture.Field(s.rows - 1, s.columns - 1)));
    EXPECT_TRUE(Connected(fixture, fixture.Field(s.player->first, s.player->second),
                          fixture.Field(s.dog->first, s.dog->second)));
    // The removed obstacles go at the end of the frame.
    fixture.host.Step();
    EXPECT_EQ(fixture.level.terrain->obstacles->ChildCount(), static_cast<int>(obstacles.size()));
}

INSTANTIATE_TEST_SUITE_P(Zones, FullObstacles, ::testing::Values(30, 25, 10, 0));

TEST(LevelGeneration, ZoneSizesFollowTheDistanceCost) {
    // 30 keeps the 5 × 5 block around the hero free, 25 the same block without its corners, 10
    // or less only the hero's own field.
    struct Case {
        int zone;
        int freeFields;
    };
    for (const Case& c : {Case{30, 25}, Case{25, 21}, Case{10, 1}, Case{0, 1}}) {
        int inZone = 0;
        game::FieldMap map(15, 25);
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 25; ++column) {
                inZone += FieldSearch::CalculateDistanceCost(map.At(row, column), map.At(7, 12)) <
                                      c.zone ||
                                  (row == 7 && column == 12)
                              ? 1
                              : 0;
            }
        }
        EXPECT_EQ(inZone, c.freeFields) << "zone " << c.zone;
    }
}

TEST(LevelGeneration, BoundedDrawsPlaceWhatTheRulesAllowAndSayHowMany) {
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.countOfObstaclesToSpawnPerArea = 25;  // no free field left in any area
    values.terrain.countOfRainbowGlassesToSpawn = 5;
    values.terrain.countOfEnemysToSpawn = 3;
    TheTerrain& terrain = fixture.Generate(values, 3);
    ASSERT_TRUE(terrain.Generated());
    EXPECT_EQ(terrain.rainbowglassesCount, 0);
    EXPECT_EQ(terrain.enemyCount, 0);
    engine::Log& log = fixture.GetScene().Logger();
    EXPECT_EQ(log.CountContaining("SpawnItems placed 0 of 5 rainbow glasses"), 1);
    EXPECT_EQ(log.CountContaining("SpawnEnemys placed 0 of 3 enemies"), 1);
}

TEST(LevelGeneration, EnemiesTooFarForMostFieldsFillTheFewThatQualify) {
    // On 15 × 25 with the hero at [7, 12] exactly twelve fields lie 140 or more away: columns 0
    // and 24 of rows 0 to 2 and 12 to 14.
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.distanceFromPlayerOfEnemy = 140;
    values.terrain.countOfEnemysToSpawn = 20;
    TheTerrain& terrain = fixture.Generate(values, 11);
    const LevelSummary s = fixture.Summary();
    EXPECT_EQ(terrain.enemyCount, 12);
    EXPECT_EQ(s.enemies.size(), 12u);
    EXPECT_EQ(terrain.countOfEnemysToSpawn, 20);  // what the level asked for stays as it was
    EXPECT_EQ(fixture.GetScene().Logger().CountContaining("SpawnEnemys placed 12 of 20 enemies"),
              1);
    ExpectLevelRules(fixture);
}

TEST(LevelGeneration, SameSeedSameLevel) {
    auto generate = [](unsigned seed) {
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.levelSystem.level = 500;
        fixture.Generate(values, seed);
        return fixture.Summary().ToJson().dump();
    };
    EXPECT_EQ(generate(42), generate(42));
    EXPECT_NE(generate(42), generate(43));
}

TEST(LevelGeneration, ObstacleKindsFollowTheirChances) {
    // 51 in 101 for kinds 4 to 6, 39 in 101 for kinds 1, 2, 3 and 7, 11 in 101 for kind 0; each
    // group shared evenly.
    std::map<std::string, int> kinds;
    int total = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.terrain.countOfObstaclesToSpawnPerArea = 8;
        fixture.Generate(values, seed);
        const engine::GameObject& parent = *fixture.level.terrain->obstacles;
        for (int i = 0; i < parent.ChildCount(); ++i) {
            ++kinds[parent.Child(i)->name];
            ++total;
        }
    }
    ASSERT_GT(total, 3000);
    auto share = [&](int kind) {
        return static_cast<double>(kinds["Obstacle" + std::to_string(kind)]) / total;
    };
    EXPECT_NEAR(share(0), 11.0 / 101.0, 0.025);
    for (int kind : {4, 5, 6}) {
        EXPECT_NEAR(share(kind), 51.0 / 101.0 / 3.0, 0.025) << kind;
    }
    for (int kind : {1, 2, 3, 7}) {
        EXPECT_NEAR(share(kind), 39.0 / 101.0 / 4.0, 0.025) << kind;
    }
}

TEST(LevelGeneration, StartFieldFallsBackToTheGridCentre) {
    // Without a camera the probe finds nothing; the grid's own centre field is used.
    struct Case {
        int width;
        int height;
        Cell centre;
    };
    for (const Case& c : {Case{5, 3, {7, 12}}, Case{1, 1, {2, 2}}, Case{2, 2, {5, 5}}}) {
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.terrain.width = c.width;
        values.terrain.height = c.height;
        fixture.Build(values);
        fixture.GetScene().Destroy(fixture.level.camera->Object());
        fixture.level.player->Object().transform.localPosition = {3.0f, 4.0f, -2.0f};
        fixture.host.Step();
        const LevelSummary s = fixture.Summary();
        ASSERT_TRUE(s.player.has_value());
        EXPECT_EQ(*s.player, c.centre);
        const FieldInfo& start = fixture.Field(c.centre.first, c.centre.second);
        EXPECT_EQ(fixture.level.player->Object().transform.Position(),
                  engine::Vec3(start.fieldWorldPos.x, start.fieldWorldPos.y, 0.0f));
    }
}

TEST(LevelGeneration, DogStandsOnAFieldOfItsOwnAndMayStandInTheZone) {
    bool inZone = false;
    for (unsigned seed = 1; seed <= 60 && !inZone; ++seed) {
        LevelFixture fixture;
        game::SceneValues values = EmptyLevelValues();
        values.terrain.distanceFromPlayer = 60;
        fixture.Generate(values, seed);
        const LevelSummary s = fixture.Summary();
        ASSERT_TRUE(s.dog.has_value());
        EXPECT_NE(*s.dog, *s.player);
        const FieldInfo& dogField = fixture.Field(s.dog->first, s.dog->second);
        EXPECT_EQ(fixture.level.dog->Object().transform.Position().XY(), dogField.fieldWorldPos);
        inZone = Distance(*s.dog, *s.player) < 60;
    }
    EXPECT_TRUE(inZone);
}

}  // namespace
