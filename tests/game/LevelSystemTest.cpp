/*
 * Checks how a stored level number changes a level scene during its first step. Start builds the
 * scene, puts a preferences store with or without a stored level into it, and advances one step,
 * in which the level system picks the level and writes the tier and terrain values. ExpectTerrain
 * then compares five terrain members, where a scene value that survived means the level wrote
 * nothing there.
 */
#include "engine/prefs/Preferences.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;

// Scene values that tell each terrain member apart from any value of the level table.
game::SceneValues SceneLevel(int level, int prestige) {
    game::SceneValues values = EmptyLevelValues();
    values.levelSystem.level = level;
    values.levelSystem.prestigeLevel = prestige;
    values.terrain.countOfObstaclesToSpawnPerArea = 1;
    values.terrain.countOfEnemysToSpawn = 1;
    values.terrain.countOfObjsToSpawnPerArea = 1;
    values.terrain.countOfRainbowGlassesToSpawn = 1;
    values.terrain.StartTime = 33.0f;
    return values;
}

class LevelSystemTest : public ::testing::Test {
protected:
    LevelFixture fixture;
    std::optional<engine::Preferences> prefs;

    void Start(const game::SceneValues& values, std::optional<int> stored) {
        fixture.Build(values);
        const std::string path =
            ::testing::TempDir() + "level-system-" + std::to_string(::getpid()) + ".json";
        // The path is the same for the tests of one process, so a leftover file could supply a
        // level to the case that expects none.
        std::remove(path.c_str());
        prefs.emplace(engine::Preferences::Open(path));
        // With nullopt the key stays absent, which is what leads to the scene's own level.
        if (stored) {
            prefs->SetInt("currLevel", *stored);
        }
        // The store must be in place before the step, because the level is read during it, as the
        // flip of levelInitialized shows.
        fixture.GetScene().SetService<engine::Preferences>(&*prefs);
        EXPECT_FALSE(fixture.level.levelSystem->levelInitialized);
        fixture.host.Step();
        EXPECT_TRUE(fixture.level.levelSystem->levelInitialized);
    }
    void ExpectTerrain(int obstacles, int enemies, int objects, int glasses, float seconds) {
        const game::TheTerrain& t = *fixture.level.terrain;
        EXPECT_EQ(t.countOfObstaclesToSpawnPerArea, obstacles);
        EXPECT_EQ(t.countOfEnemysToSpawn, enemies);
        EXPECT_EQ(t.countOfObjsToSpawnPerArea, objects);
        EXPECT_EQ(t.countOfRainbowGlassesToSpawn, glasses);
        EXPECT_EQ(t.StartTime, seconds);
    }
};

TEST_F(LevelSystemTest, WithoutAStoredLevelTheScenesLevelIsUsed) {
    // Level 9 lies in the band 5 to 9, so the tier becomes 2 although the scene says 4. Its row
    // has no object count and no time, hence 1 and 33 remain.
    Start(SceneLevel(9, 4), std::nullopt);
    EXPECT_EQ(fixture.level.levelSystem->level, 9);
    EXPECT_EQ(fixture.level.levelSystem->prestigeLevel, 2);
    ExpectTerrain(5, 2, 1, 5, 33.0f);
}

TEST_F(LevelSystemTest, StoredLevelReplacesTheScenesAndWritesItsRow) {
    Start(SceneLevel(9, 4), 110);
    EXPECT_EQ(fixture.level.levelSystem->level, 110);
    EXPECT_EQ(fixture.level.levelSystem->prestigeLevel, 7);
    ExpectTerrain(7, 4, 2, 12, 90.0f);
    EXPECT_TRUE(fixture.level.terrain->Generated());
}

TEST_F(LevelSystemTest, LevelOneKeepsEverySceneValue) {
    Start(SceneLevel(5, 4), 1);
    EXPECT_EQ(fixture.level.levelSystem->prestigeLevel, 1);
    ExpectTerrain(1, 1, 1, 1, 33.0f);
}

TEST_F(LevelSystemTest, LevelBelowOneWritesNothingAndKeepsTheScenesTier) {
    // The tier function gives 0 for level 0, yet the scene's 4 stays, since a level below one
    // skips the tier as well as the row.
    Start(SceneLevel(5, 4), 0);
    EXPECT_EQ(fixture.level.levelSystem->level, 0);
    EXPECT_EQ(fixture.level.levelSystem->prestigeLevel, 4);
    ExpectTerrain(1, 1, 1, 1, 33.0f);
    EXPECT_TRUE(fixture.level.terrain->Generated());
}

TEST_F(LevelSystemTest, VeryHighLevelGetsTheLastRow) {
    Start(SceneLevel(5, 4), 5000);
    EXPECT_EQ(fixture.level.levelSystem->prestigeLevel, 17);
    ExpectTerrain(3, 12, 2, 18, 140.0f);
}

}  // namespace
