// The start button of the real scene 0, pressed with a finger at its place on the screen.
#include "support/SceneZeroFixture.h"

#include "engine/anim/Animator.h"
#include "engine/input/Key.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/grid/TheTerrain.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays the opening of a run by touch and checks what the start button sets off. SetUp() loads the
// scene, runs two frames and caches the interface and the terrain, which the tests then read.
// Input is scripted one frame at a time, so the state between press and release can be checked.
// The fatal checks in SetUp() keep a test body from running with a null pointer.
class SceneZeroStartTest : public scene_test::SceneZeroFixture {
protected:
    game::UserInterface* ui = nullptr;
    game::TheTerrain* terrain = nullptr;

    void SetUp() override {
        Load();
        host.Step(2);
        ui = Scene().FindObjectOfType<game::UserInterface>();
        terrain = Scene().FindObjectOfType<game::TheTerrain>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(terrain, nullptr);
    }

    std::string StateOf(engine::GameObject* object) {
        return object->GetComponent<engine::Animator>()->CurrentStateName();
    }
};

TEST_F(SceneZeroStartTest, PressingStartBeginsTheRunAndShowsTheTaskCounters) {
    engine::GameObject& start = Named("StartButton");
    const engine::Vec2 at = CentreOf(start);
    // Its place on a 1080 × 1920 screen: the lower half, in the middle.
    EXPECT_NEAR(at.x, 540.0f, 1.0f);
    EXPECT_LT(at.y, 960.0f);

    // Press and release go into separate frames so that the check between them sees a finger that
    // is still down.
    host.Step(1, [&] { host.Script().Press(at); });
    EXPECT_FALSE(game::GameManager::Of(Scene())->Run().gameStarted)
        << "a press alone starts nothing";
    host.Step(1, [&] { host.Script().Release(); });

    EXPECT_TRUE(game::GameManager::Of(Scene())->Run().gameStarted);
    EXPECT_FALSE(ui->StartMenu->ActiveSelf());
    EXPECT_TRUE(ui->InGameMenu->ActiveSelf());
    EXPECT_EQ(ui->RainbowglasTaskText->text, "0 / " + std::to_string(terrain->rainbowglassesCount));
    EXPECT_EQ(ui->EnemyKillTaskText->text, "0 / " + std::to_string(terrain->enemyCount));
    // Without this check the texts above would also match for a level with no glasses, as "0 / 0".
    EXPECT_GT(terrain->rainbowglassesCount, 0);
    EXPECT_EQ(Scene().Logger().CountContaining("NO ad"), 1);

    // The glass panel, the life bar and the two buttons pop in; the other panels stay hidden.
    EXPECT_EQ(StateOf(ui->RainbowglasTask), "RainbowglasTaskBarAppear");
    EXPECT_EQ(StateOf(ui->LifeBar), "LifeBarAppear");
    EXPECT_EQ(StateOf(ui->HomeButton), "HomeButtonAppear");
    EXPECT_EQ(StateOf(ui->HelpButton), "HelpButtonAppear");
    // The two later task panels are hidden by their animator state and a scale of 0, while the
    // timer's object is switched off altogether.
    EXPECT_EQ(StateOf(ui->EnemyKillTask), "Hidden");
    EXPECT_EQ(StateOf(ui->DogFeedTask), "Hidden");
    EXPECT_FALSE(ui->Timer->Object().ActiveSelf());
    // The states above only show that the animations began; forty frames later the scales show
    // where they ended.
    host.Step(40);
    EXPECT_NEAR(ui->RainbowglasTask->transform.localScale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ui->HelpButton->transform.localScale.x, 1.0f, 1e-4f);
    EXPECT_NEAR(ui->EnemyKillTask->transform.localScale.x, 0.0f, 1e-4f);
}

TEST_F(SceneZeroStartTest, AFingerLiftedBesideTheStartButtonStartsNothing) {
    engine::GameObject& start = Named("StartButton");
    const engine::Vec2 at = CentreOf(start);
    host.Step(1, [&] { host.Script().Press(at); });
    // The finger slides 400 pixels up while still down, so the release falls away from the point
    // where the press began.
    host.Step(1, [&] { host.Script().MoveTo({at.x, at.y + 400.0f}); });
    host.Step(1, [&] { host.Script().Release(); });
    EXPECT_FALSE(game::GameManager::Of(Scene())->Run().gameStarted);
    EXPECT_TRUE(ui->StartMenu->ActiveSelf());
}

TEST_F(SceneZeroStartTest, EscapeOnTheStartMenuDoesNothing) {
    host.Step(1, [&] { host.Script().Tap(engine::Key::Escape); });
    EXPECT_FALSE(game::GameManager::Of(Scene())->backToHomeMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(Scene().Clock().TimeScale(), 1.0f);
    EXPECT_TRUE(ui->StartMenu->ActiveSelf());
    // The one load is that of SetUp(), so Escape has not reloaded the scene either.
    EXPECT_EQ(Scene().LoadCount(), 1);
}

}  // namespace
