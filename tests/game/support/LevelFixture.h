#pragma once

#include "engine/platform/Headless.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/scene/LevelScene.h"
#include "game/scene/LevelSummary.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/SceneValues.h"

namespace testsupport {

/// Scene values for tests: the shipped file with nothing placed unless a test asks for it.
inline game::SceneValues EmptyLevelValues() {
    game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    values.levelSystem.level = 0;  // below 1: the level table writes nothing
    values.terrain.countOfObstaclesToSpawnPerArea = 0;
    values.terrain.countOfEnemysToSpawn = 0;
    values.terrain.countOfObjsToSpawnPerArea = 0;
    values.terrain.countOfRainbowGlassesToSpawn = 0;
    return values;
}

/// A headless level scene: build it with values, run a frame, read the level.
class LevelFixture {
public:
    engine::Headless host;
    game::LevelScene level;

    engine::Scene& GetScene() { return host.GetScene(); }

    game::TheTerrain& Build(const game::SceneValues& values, unsigned seed = 1) {
        GetScene().Rng().Seed(seed);
        GetScene().Logger().SetEcho(false);
        GetScene().Logger().SetCapture(true);
        level = game::LevelScene::Build(GetScene(), values);
        return *level.terrain;
    }

    game::TheTerrain& Generate(const game::SceneValues& values, unsigned seed = 1) {
        game::TheTerrain& terrain = Build(values, seed);
        host.Step();
        return terrain;
    }

    game::FieldInfo& Field(int row, int column) {
        return *level.terrain->allFieldInfos(row, column);
    }

    game::LevelSummary Summary() const {
        return game::LevelSummary::Of(*level.terrain, level.levelSystem->level);
    }
};

}  // namespace testsupport
