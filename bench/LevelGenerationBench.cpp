// Level generation at level 1000 on the game's grid: the generation alone (hero, dog, zone,
// obstacles, glasses, decorative objects, enemies, corridor test), and the whole first frame
// that also creates the 375 fields.

#include "engine/platform/Headless.h"
#include "game/scene/LevelScene.h"
#include "game/grid/LevelTable.h"
#include "game/actors/Player.h"
#include "game/flow/LevelGenerator.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/SceneValues.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace game {

// Reaches the terrain's and the generator's private steps so the generation can be timed without
// the grid build.
struct TheTerrainInspector {
    static void BuildGrid(TheTerrain& terrain) { terrain.BuildGrid(); }
    // Looks up the generator on the terrain's own object and runs it directly. BuildGrid has to be
    // called first, because this step creates no fields itself.
    static void GenerateTerrain(TheTerrain& terrain) {
        LevelGenerator* generator = terrain.Object().GetComponent<LevelGenerator>();
        // The player is handed over here by hand, since no frame has run on the scene when the
        // benchmark calls this.
        generator->player = terrain.GetScene().FindObjectOfType<Player>();
        generator->GenerateTerrain();
    }
};

}  // namespace game

namespace {

// Loads the shipped values and overwrites four terrain counts with those of the level table. Each
// count is dereferenced unchecked, so the level must be one for which the table gives all four.
game::SceneValues LevelValues(int level) {
    game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    const game::LevelParameters parameters = game::LevelTable::ParametersOf(level);
    game::SceneValues::TerrainValues& t = values.terrain;
    t.countOfObstaclesToSpawnPerArea = *parameters.countOfObstaclesToSpawnPerArea;
    t.countOfEnemysToSpawn = *parameters.countOfEnemysToSpawn;
    t.countOfObjsToSpawnPerArea = *parameters.countOfObjsToSpawnPerArea;
    t.countOfRainbowGlassesToSpawn = *parameters.countOfRainbowGlassesToSpawn;
    values.levelSystem.level = level;
    return values;
}

void BM_GenerateTerrainLevel1000(benchmark::State& state) {
    const game::SceneValues values = LevelValues(1000);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::Headless>();
        // Seeds run 1, 2, 3 and so on, so each pass generates another level while a run with as
        // many passes repeats the same series.
        host->GetScene().Rng().Seed(seed++);
        host->GetScene().Logger().SetEcho(false);
        const game::LevelScene level = game::LevelScene::Build(host->GetScene(), values);
        game::TheTerrainInspector::BuildGrid(*level.terrain);
        state.ResumeTiming();
        game::TheTerrainInspector::GenerateTerrain(*level.terrain);
        state.PauseTiming();
        // Tearing the scene down while the clock is stopped keeps it out of the result. The
        // pointers in level must not be used after this.
        host.reset();
        // The clock must run again when the body ends, because the next pass starts by pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateTerrainLevel1000)->Unit(benchmark::kMicrosecond);

void BM_FirstFrameLevel1000(benchmark::State& state) {
    const game::SceneValues values = LevelValues(1000);
    unsigned seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto host = std::make_unique<engine::Headless>();
        host->GetScene().Rng().Seed(seed++);
        host->GetScene().Logger().SetEcho(false);
        // The returned handles are not needed, since the step below reaches the level through the
        // scene.
        game::LevelScene::Build(host->GetScene(), values);
        state.ResumeTiming();
        // This single step is all that is timed; building the scene before it and destroying it
        // afterwards both happen with the clock stopped.
        host->Step();
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameLevel1000)->Unit(benchmark::kMicrosecond);

}  // namespace
