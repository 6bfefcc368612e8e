// Cost of one frame of a level whose enemies are all busy: half of 50 enemies chase a hero who
// walks across the 15 × 25 meadow (so the chasers plan again whenever it enters another field),
// the other half flee from it (one flee search each, every frame). heroJumps 1 moves the hero a
// whole field every frame: every chaser plans every frame. The frame is the whole frame:
// probes, draw order, states with their searches and steps, physics, animation.

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Headless.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/EnemyTemplate.h"
#include "game/scene/LevelScene.h"
#include "game/scene/SceneSounds.h"
#include "game/scene/SceneValues.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void EnemiesChasingAndFleeing(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    engine::Headless host;
    engine::Scene& scene = host.GetScene();
    scene.Logger().SetEcho(false);
    scene.Rng().Seed(11);
    game::SceneValues values = game::SceneValues::Load(game::SceneValues::DefaultPath());
    values.terrain.countOfEnemysToSpawn = 0;
    values.levelSystem.level = 0;  // the shipped meadow's obstacles, no level table
    // The states are driven below; the zones would only switch them back and forth.
    values.enemy.chasingRadius = values.enemy.shootingRadius = values.enemy.fleeingRadius = 0.1f;
    game::LevelScene level = game::LevelScene::Build(scene, values);
    host.Step();  // the grid and the level
    game::TheTerrain& terrain = *level.terrain;
    level.gameManager->Run().gameStarted = true;

    // Enemies on free fields spread over the meadow.
    const engine::Template enemy = game::EnemyTemplate::Enemy(values, game::SceneSounds{});
    std::vector<engine::Animator*> animators;
    const int rows = terrain.allFieldInfos.Rows();
    const int columns = terrain.allFieldInfos.Columns();
    const int cells = rows * columns;
    for (int k = 0; k < cells && static_cast<int>(animators.size()) < enemies; ++k) {
        const int cell = (k * 7) % cells;  // 7 and 375 share no factor: every cell once
        game::FieldInfo& field = *terrain.allFieldInfos(cell / columns, cell % columns);
        if (field.occupied) {
            continue;
        }
        engine::GameObject& copy = scene.Spawn(
            enemy, {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, terrain.enemys);
        copy.GetComponent<game::Enemy>()->currFieldOfEnemy = &field;
        animators.push_back(copy.GetComponent<engine::Animator>());
    }
    host.Step(3);
    for (std::size_t i = 0; i < animators.size(); ++i) {
        animators[i]->SetBool(i % 2 == 0 ? "isChasing" : "isFleeing", true);
    }
    host.Step(2);

    // The hero walks to and fro along the middle row at its speed.
    game::Player& hero = *level.player;
    const float y = terrain.allFieldInfos(rows / 2, 0)->fieldWorldPos.y;
    const float left = terrain.allFieldInfos(0, 1)->fieldWorldPos.x;
    const float right = terrain.allFieldInfos(0, columns - 2)->fieldWorldPos.x;
    float x = left;
    float direction = 1.0f;
    // Walking at the hero's speed, or (the worst case) a field further every frame, so that every
    // chaser plans again every frame.
    const float step = state.range(1) == 0 ? values.joystick.speed * host.FrameSeconds() : 1.0f;
    for (auto _ : state) {
        x += direction * step;
        if (x > right || x < left) {
            direction = -direction;
        }
        hero.Object().transform.localPosition = {x, y, 0.0f};
        host.Step();
    }
    state.counters["enemies"] = static_cast<double>(animators.size());
}

}  // namespace

BENCHMARK(EnemiesChasingAndFleeing)
    ->ArgNames({"enemies", "heroJumps"})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);
