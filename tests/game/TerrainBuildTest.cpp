/*
 * Checks how a level's terrain becomes a grid of fields. Scene values are filled in first, the
 * fixture turns them into a scene, and the tests then read the terrain's field grid, its parent
 * object and its counters. The build hangs on the level system having started, and it happens
 * once, so later frames must change neither the objects nor the counts.
 */
#include "engine/core/GameObject.h"
#include "game/grid/FieldInfo.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

using game::FieldInfo;
using game::TheTerrain;
using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;

TEST(TerrainBuild, OneAreaGivesFiveByFiveFieldsNumberedRowByRow) {
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.width = 1;
    values.terrain.height = 1;
    values.terrain.startOrderInLayer = 500;
    // The uneven diameter and origin make a swapped axis or a forgotten offset show up in the
    // positions checked below.
    values.terrain.fieldDiameter = 0.7f;
    values.terrain.originPosition = {0.3f, -1.1f, 2.0f};
    TheTerrain& terrain = fixture.Generate(values);

    ASSERT_TRUE(terrain.Generated());
    ASSERT_EQ(terrain.allFieldInfos.Rows(), 5);
    ASSERT_EQ(terrain.allFieldInfos.Columns(), 5);
    EXPECT_EQ(fixture.Field(0, 0).orderInLayer, 500);
    // Draw order rises by 30 per field, counted row by row: field (0, 4) is number 4, giving 120,
    // and field (4, 4) is number 24, giving 720.
    EXPECT_EQ(fixture.Field(0, 4).orderInLayer, 500 + 120);
    EXPECT_EQ(fixture.Field(1, 0).orderInLayer, 500 + 150);
    EXPECT_EQ(fixture.Field(4, 4).orderInLayer, 500 + 720);
    // Four steps lie between the first and the last field; columns run towards greater x and rows
    // towards smaller y.
    const float across = 0.7f * 4.0f;
    EXPECT_EQ(fixture.Field(4, 4).fieldWorldPos, engine::Vec2(0.3f + across, -1.1f - across));

    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const FieldInfo& field = fixture.Field(row, column);
            EXPECT_EQ(field.heightIndex, row);
            EXPECT_EQ(field.widthIndex, column);
            EXPECT_EQ(terrain.allFields(row, column), &field.Object());
            EXPECT_EQ(field.Object().tag, "Feld");
            EXPECT_EQ(field.Object().Parent(), terrain.felder);
            const engine::Vec3 position = field.Object().transform.Position();
            EXPECT_EQ(field.fieldWorldPos, position.XY());
            EXPECT_EQ(position.z, 2.0f);
            if (row > 0) {
                EXPECT_LT(field.fieldWorldPos.y, fixture.Field(row - 1, column).fieldWorldPos.y);
            }
        }
    }
}

TEST(TerrainBuild, GameGridHasThreeHundredSeventyFiveFields) {
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.width = 5;
    values.terrain.height = 3;
    values.terrain.startOrderInLayer = 30;
    TheTerrain& terrain = fixture.Generate(values);
    EXPECT_EQ(terrain.allFieldInfos.Rows(), 15);
    EXPECT_EQ(terrain.allFieldInfos.Columns(), 25);
    EXPECT_EQ(terrain.allFieldInfos.Count(), 375);
    // The row step depends on the grid's width: field (14, 24) is number 14 * 25 + 24 = 374, and
    // 374 * 30 = 11220.
    EXPECT_EQ(fixture.Field(14, 24).orderInLayer, 30 + 11220);
    EXPECT_EQ(terrain.felder->ChildCount(), 375);
}

TEST(TerrainBuild, WaitsForTheLevelSystemAndBuildsOnce) {
    LevelFixture fixture;
    TheTerrain& terrain = fixture.Build(EmptyLevelValues());
    // A disabled level system never runs its start routine, so the level stays uninitialised.
    fixture.level.levelSystem->SetEnabled(false);
    // Taken before the first frame, so anything the terrain creates while it waits would raise the
    // count.
    const int objects = fixture.GetScene().ObjectCount();
    fixture.host.Step(5);
    EXPECT_FALSE(terrain.Generated());
    EXPECT_EQ(terrain.allFieldInfos.Count(), 0);
    EXPECT_EQ(fixture.GetScene().ObjectCount(), objects);

    fixture.level.levelSystem->SetEnabled(true);
    // One frame is enough for the level system to start and the terrain to build.
    fixture.host.Step();
    ASSERT_TRUE(terrain.Generated());
    const int built = fixture.GetScene().ObjectCount();
    EXPECT_GT(built, objects);
    fixture.host.Step(3);
    EXPECT_EQ(fixture.GetScene().ObjectCount(), built);
}

TEST(TerrainBuild, CountersAddWhatWasPlacedToTheSceneValues) {
    LevelFixture fixture;
    game::SceneValues values = EmptyLevelValues();
    values.terrain.countOfRainbowGlassesToSpawn = 4;
    values.terrain.countOfEnemysToSpawn = 3;
    TheTerrain& terrain = fixture.Build(values);
    // Set after the scene is built but before its first frame, so the placed glasses must be added
    // to it, not overwrite it.
    terrain.rainbowglassesCount = 2;  // the scene's own start value
    fixture.host.Step();
    int glasses = 0;
    int enemies = 0;
    for (const FieldInfo* field : terrain.allFieldInfos.Cells()) {
        glasses += field->itemOnIt ? 1 : 0;
        enemies += field->enemyOnIt ? 1 : 0;
    }
    EXPECT_EQ(glasses, 4);
    EXPECT_EQ(enemies, 3);
    EXPECT_EQ(terrain.rainbowglassesCount, 2 + 4);
    EXPECT_EQ(terrain.enemyCount, 3);
    // Further frames must not add the placed items again.
    fixture.host.Step(2);
    EXPECT_EQ(terrain.rainbowglassesCount, 6);
    EXPECT_EQ(terrain.enemyCount, 3);
}

}  // namespace
