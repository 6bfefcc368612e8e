#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody2D.h"
#include "game/actors/Dog.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/scene/EnemyTemplate.h"
#include "game/scene/SceneSounds.h"
#include "FlowFixture.h"

#include <cstdint>
#include <string>

namespace testsupport {

/// A 10 × 10 empty meadow of the flow fixture with the hero on it and enemies made from the real
/// template wherever a test puts them. The enemies' zones are shrunk to nothing unless a test
/// asks otherwise, so that tests drive the controller's parameters themselves. The random draws
/// are seeded and the dog is put away.
class EnemyFixture {
public:
    FlowFixture flow;
    /// The clips the enemies get; silent unless a test hands some in.
    game::SceneSounds sounds;

    EnemyFixture() {
        flow.values.terrain.width = 2;
        flow.values.terrain.height = 2;
        flow.values.enemy.chasingRadius = 0.1f;
        flow.values.enemy.shootingRadius = 0.1f;
        flow.values.enemy.fleeingRadius = 0.1f;
    }

    /// Builds the scene, runs its first frame and starts the run.
    void Start(bool gameStarted = true, std::uint64_t seed = 5) {
        flow.GetScene().Rng().Seed(seed);
        flow.Start();
        Manager().Run().gameStarted = gameStarted;
        // The dog stands wherever the generation put it; out of the way of the hero and enemies.
        flow.s.level.dog->Object().SetActive(false);
    }

    engine::Scene& GetScene() { return flow.GetScene(); }
    game::GameManager& Manager() { return *flow.s.manager; }
    game::TheTerrain& Terrain() { return *flow.s.level.terrain; }
    game::Player& Hero() { return *flow.s.level.player; }
    game::FieldInfo& Field(int row, int column) { return *Terrain().allFieldInfos(row, column); }

    /// An enemy on field [row, column], as the level generation places one (it starts next frame).
    game::Enemy& SpawnEnemy(int row, int column) {
        game::FieldInfo& field = Field(row, column);
        engine::GameObject& object = GetScene().Spawn(
            game::EnemyTemplate::Enemy(flow.values, sounds),
            {field.fieldWorldPos.x, field.fieldWorldPos.y, 0.0f}, Terrain().enemys);
        game::Enemy& enemy = *object.GetComponent<game::Enemy>();
        enemy.currFieldOfEnemy = &field;
        return enemy;
    }

    /// Puts the hero on field [row, column] (its probe finds it in the next frame).
    void PlaceHero(int row, int column) {
        const engine::Vec2 at = Field(row, column).fieldWorldPos;
        Hero().Object().transform.localPosition = {at.x, at.y, 0.0f};
    }

    static engine::Animator& AnimatorOf(game::Enemy& enemy) {
        return *enemy.Object().GetComponent<engine::Animator>();
    }
    static engine::Vec2 At(game::Enemy& enemy) { return enemy.Object().transform.Position().XY(); }

    void Step(int frames = 1) { flow.host.Step(frames); }
    int Plans() { return GetScene().Logger().CountContaining("final path found"); }
};

}  // namespace testsupport
