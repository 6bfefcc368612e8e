// Enemies in the real scene 0: they wait on the start menu, and in a started run at level 10
// they come for a hero who stands still, spit at it and cost it its hearts.
#include "support/SceneZeroFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::Vec3;

class SceneZeroEnemiesTest : public scene_test::SceneZeroFixture {
protected:
    void SetUp() override { prefs.SetInt("currLevel", 10); }

    std::vector<game::Enemy*> Enemies() { return Scene().FindObjectsOfType<game::Enemy>(); }
};

TEST_F(SceneZeroEnemiesTest, EnemiesWaitOnTheStartMenu) {
    Load();
    host.Step(2);
    const std::vector<game::Enemy*> enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    std::map<game::Enemy*, Vec3> start;
    for (game::Enemy* enemy : enemies) {
        start[enemy] = enemy->Object().transform.Position();
    }
    host.Step(60 * 8);
    for (game::Enemy* enemy : enemies) {
        auto* animator = enemy->Object().GetComponent<engine::Animator>();
        EXPECT_TRUE(animator->IsInState("Waiting"));
        EXPECT_NEAR((enemy->Object().transform.Position() - start[enemy]).Length(), 0.0f, 1e-4f);
    }
    EXPECT_EQ(Scene().Find("Spit"), nullptr);
}

TEST_F(SceneZeroEnemiesTest, AStillHeroAtLevelTenIsChasedAndSpatAtForAMinute) {
    Load();
    host.Step(2);
    Tap(Named("StartButton"));
    game::GameManager* manager = game::GameManager::Of(Scene());
    ASSERT_TRUE(manager->Run().gameStarted);
    auto* hero = Scene().FindObjectOfType<game::Player>();
    const int enemyCount = Scene().FindObjectOfType<game::TheTerrain>()->enemyCount;
    ASSERT_GE(enemyCount, 2);

    std::map<std::string, int> seenStates;
    int spits = 0;
    bool spitSeenLastFrame = false;
    int lowestLife = hero->Run().Life;
    bool heardAHit = false;
    float nearest = 1e9f;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        host.Step();
        // Losing the last heart ends the run: its game-over menu may load the scene again.
        hero = Scene().FindObjectOfType<game::Player>(true);
        for (game::Enemy* enemy : Enemies()) {
            seenStates[enemy->Object().GetComponent<engine::Animator>()->CurrentStateName()] += 1;
            if (hero->Object().ActiveSelf()) {
                nearest = std::min(nearest, (enemy->Object().transform.Position() -
                                             hero->Object().transform.Position())
                                                .Length());
            }
        }
        const bool spitSeen = Scene().Find("Spit") != nullptr;
        spits += spitSeen && !spitSeenLastFrame ? 1 : 0;
        spitSeenLastFrame = spitSeen;
        if (hero->Run().Life < lowestLife) {
            // The spit is gone at once; its sounds play on in the shared pool.
            heardAHit = heardAHit || audio.IsClipPlaying("spit_hit");
        }
        lowestLife = std::min(lowestLife, hero->Run().Life);
    }
    EXPECT_GT(seenStates["Chase"], 0);
    EXPECT_GT(seenStates["Shoot"], 0);
    EXPECT_GT(seenStates["Patrol"], 0);
    EXPECT_GT(spits, 0);
    EXPECT_LT(lowestLife, 3) << "hearts go down";
    EXPECT_TRUE(heardAHit);
    EXPECT_LT(nearest, 3.0f);
    EXPECT_EQ(Scene().Logger().CountContaining("[error]"), 0);
}

}  // namespace

namespace {

// Should every enemy die during a reviving break, nothing clears the revive flag; the next run
// must not start with its enemies taking a break.
TEST_F(SceneZeroEnemiesTest, ARevivedFlagLeftFromTheLastRunDoesNotPauseTheNextRunsEnemies) {
    game::RunState::Of(Scene()).playerRevived = true;
    Load();
    EXPECT_FALSE(game::RunState::Of(Scene()).playerRevived);
    host.Step(2);
    Tap(Named("StartButton"));
    host.Step(10);
    for (game::Enemy* enemy : Enemies()) {
        EXPECT_FALSE(enemy->revivingBreakDone);
        EXPECT_FALSE(enemy->Object().GetComponent<engine::Animator>()->IsInState("Break"));
    }
}

}  // namespace
