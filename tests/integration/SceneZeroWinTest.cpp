// A whole run of the real scene 0 played with the floating joystick alone, from the start button
// to the win: every rainbow glass, every enemy struck, the bone carried to the dog.
#include "support/RunFixture.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;

class SceneZeroWinTest : public scene_test::RunFixture,
                         public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SceneZeroWinTest, ASeededRunAtLevelOneIsWonByCollectingStrikingCarryingAndFeeding) {
    StartRun(GetParam());
    const int glasses = terrain->rainbowglassesCount;
    const int enemies = terrain->enemyCount;
    ASSERT_GT(glasses, 0);
    ASSERT_GT(enemies, 0);
    EXPECT_EQ(ui->RainbowglasTaskText->text, "0 / " + std::to_string(glasses));

    // Collect: the nearest glass each time.
    const bool collected = WalkUntil([&] { return NearestGlass(); },
                                     [&] { return hero->allRainbowGlassesCollected; }, 60 * 120);
    ASSERT_TRUE(collected) << "glasses left: " << Glasses().size();
    EXPECT_EQ(ui->RainbowglasTaskText->text,
              std::to_string(glasses) + " / " + std::to_string(glasses));
    EXPECT_TRUE(HandItem(0, 0).ActiveSelf());
    EXPECT_TRUE(HandItem(1, 0).ActiveSelf());
    EXPECT_TRUE(StrikeZone(0).ActiveSelf());
    EXPECT_TRUE(StrikeZone(1).ActiveSelf());

    // The switch to the enemy task starts the countdown 1.7 s later.
    ASSERT_TRUE(host.StepUntil([&] { return ui->Run().timerActivated; }, 60 * 3));

    // Strike: walk into the nearest live enemy until none is left.
    const bool struck = WalkUntil([&] { return NearestStrikeSpot(); },
                                  [&] { return hero->allEnemysKilled; }, 60 * 100);
    ASSERT_TRUE(struck) << "enemies left: " << LiveEnemies().size();
    EXPECT_EQ(hero->Run().countOfEnemysKilled, enemies);
    EXPECT_GT(ui->Run().timer, 0.0f) << "the countdown did not run out";

    // Carry: the bone drops on the next frame (where the hero, standing at the enemy's side, may
    // take it at once), then the hero picks it up.
    host.Step(2);
    ASSERT_TRUE(manager->Run().boneDropped);
    ASSERT_TRUE(Bone() != nullptr || hero->boneCollected);
    EXPECT_FALSE(ui->Run().timerActivated) << "the countdown stops with the bone's drop";
    const bool carried = WalkUntil(
        [&]() -> std::optional<Vec2> {
            if (game::OnPlayerCollectingBone* bone = Bone()) {
                return bone->Object().transform.Position().XY();
            }
            return std::nullopt;
        },
        [&] { return hero->boneCollected; }, 60 * 60);
    ASSERT_TRUE(carried);
    EXPECT_TRUE(HandItem(0, 1).ActiveSelf());
    EXPECT_TRUE(HandItem(1, 1).ActiveSelf());
    EXPECT_FALSE(HandItem(0, 0).ActiveSelf());

    // Feed: walk into the dog.
    const bool fed =
        WalkUntil([&]() -> std::optional<Vec2> { return dog->Object().transform.Position().XY(); },
                  [&] { return manager->Run().gameWon; }, 60 * 60);
    ASSERT_TRUE(fed);
    EXPECT_TRUE(dog->BoneAchieved);
    EXPECT_EQ(ui->DogFeedTaskText->text, "1 / 1");
    EXPECT_FALSE(HandItem(0, 1).ActiveSelf());
    EXPECT_FALSE(HandItem(1, 1).ActiveSelf());
    host.Step(2);
    EXPECT_EQ(audio.CountStarted("winning"), 1);
    ASSERT_TRUE(host.StepUntil([&] { return ui->LevelUpMenu->ActiveInHierarchy(); }, 40));
    host.Step(60);
    EXPECT_EQ(audio.CountStarted("winning"), 1) << "the winning sound plays once";
}

// Seed 7 is the one the other scene tests use; on 5 and 11 the hero takes the bone as it drops,
// on 8 the dog stands close to the hero's start.
INSTANTIATE_TEST_SUITE_P(Seeds, SceneZeroWinTest, ::testing::Values(7u, 5u, 8u, 11u));

}  // namespace
