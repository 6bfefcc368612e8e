/*
 * Checks the run's countdown, from the text it shows to the loss it brings, and the start button
 * that opens the run. The text cases call the formatting directly; the others build a scene,
 * change its values first and then start it, because the time limit and the stored sound setting
 * are taken up at the start. Time passes through Step at 60 frames a second, so a frame count
 * stands for a duration. Results are read from the run states of interface and manager, from
 * texts, animator states and active flags, and from counts of sounds and log lines.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/ads/IntAd.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSystem.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"
#include "support/FlowFixture.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

using game::GameManager;
using game::UserInterface;
using testsupport::FlowFixture;
using testsupport::FlowScene;
using testsupport::kDieSound;

// --- Countdown text -----------------------------------------------------------------------------

TEST(UserInterfaceTimerText, RoundsToTheNearestWholeNumberWithHalvesToEven) {
    struct Case {
        float seconds;
        const char* text;
    };
    // A tie goes to the even neighbour: 44.5 gives 44 but 45.5 gives 46. The values from -0.0 to
    // -0.5 round to a negative zero, which must print as "0" without a minus sign. A float can
    // hold 1000000.5 exactly, so that one is a real tie as well and falls to 1000000.
    const Case cases[] = {
        {44.5f, "Timer: 44"},
        {45.5f, "Timer: 46"},
        {59.7f, "Timer: 60"},
        {44.49f, "Timer: 44"},
        {44.51f, "Timer: 45"},
        {120.0f, "Timer: 120"},
        {0.5f, "Timer: 0"},
        {1.5f, "Timer: 2"},
        {2.5f, "Timer: 2"},
        {0.0f, "Timer: 0"},
        {-0.0f, "Timer: 0"},
        {-0.4f, "Timer: 0"},
        {-0.5f, "Timer: 0"},
        {-1.5f, "Timer: -2"},
        {-2.5f, "Timer: -2"},
        {-3.7f, "Timer: -4"},
        {1000000.5f, "Timer: 1000000"},
    };
    // A scene without a text table of its own reads English.
    engine::Scene scene;
    scene.Logger().SetEcho(false);
    // The result must not depend on the floating-point rounding mode in force.
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // fesetround returns 0 when the mode was accepted; without this check a refused mode would
        // leave the cases running under the previous one.
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const Case& c : cases) {
            EXPECT_EQ(UserInterface::TimerText(scene, c.seconds), c.text)
                << c.seconds << " in rounding mode " << mode;
        }
    }
    // The mode belongs to the thread, not to this test, so it is put back for the tests that run
    // after it.
    std::fesetround(FE_TONEAREST);
}

// --- Start --------------------------------------------------------------------------------------

class UserInterfaceTest : public ::testing::Test {
protected:
    FlowFixture fixture;

    // These accessors follow the fixture's pointers at the time of the call, and the tests use
    // them after Start or Load.
    UserInterface& Ui() { return *fixture.s.ui; }
    GameManager& Manager() { return *fixture.s.manager; }
    engine::GameObject& Hero() { return fixture.s.level.player->Object(); }
};

TEST_F(UserInterfaceTest, StartTakesTheLevelsTimeAndShowsTheScenesStartTime) {
    // Two different numbers keep the sources apart: the timer must take the terrain's 75, while
    // the text shows the scene's 120.4, rounded to 120. The text stays that way because the
    // countdown is not activated yet and writes nothing.
    fixture.values.terrain.StartTime = 75.0f;
    fixture.startTime = 120.4f;
    fixture.Start();
    EXPECT_EQ(Ui().terrain, fixture.s.level.terrain);
    EXPECT_EQ(Ui().player, fixture.s.level.player);
    EXPECT_EQ(Ui().Run().timer, 75.0f);
    EXPECT_EQ(Ui().Timer->text, "Timer: 120");
    EXPECT_FALSE(Ui().Run().timerActivated);
    EXPECT_FALSE(Ui().Run().ended);
}

// The level table writes the time limit in the level system's start; the interface must see it
// whichever of the two behaviours the scene added first, and wherever the level system sits.
TEST(UserInterfaceStartOrder, LevelTablesTimeLimitAppliesWhicheverBehaviourComesFirst) {
    struct Case {
        const char* name;
        bool interfaceFirst;
        bool levelSystemApart;  // on an object of its own, made after the interface's
    };
    for (const Case& c : {Case{"level system added first", false, false},
                          Case{"interface added first", true, false},
                          Case{"level system on a later object", true, true}}) {
        SCOPED_TRACE(c.name);
        const bool interfaceFirst = c.interfaceFirst;
        // The process id keeps test processes running side by side off each other's file. The
        // cases in this loop share one path, so a file left there is removed before the store is
        // opened.
        const std::string path =
            ::testing::TempDir() + "flow-order-" + std::to_string(::getpid()) + ".json";
        std::remove(path.c_str());
        // Declared before the host and so destroyed after it: the scene is handed a pointer to
        // this store and must not outlive it.
        engine::Preferences prefs = engine::Preferences::Open(path);
        prefs.SetInt("currLevel", 100);  // the level table's time limit is 90 s
        engine::Headless host;
        engine::Scene& scene = host.GetScene();
        scene.Logger().SetEcho(false);
        scene.SetService<engine::Preferences>(&prefs);
        UserInterface* ui = nullptr;
        // The builder runs inside LoadSceneNow below, within this iteration, so it may capture the
        // locals by reference, and ui is set once the load has succeeded.
        scene.RegisterSceneBuilder(0, [&](engine::Scene& sc) {
            game::TheTerrain& terrain = sc.CreateObject("Terrain").AddComponent<game::TheTerrain>();
            terrain.StartTime = 120.0f;
            engine::GameObject& interface = sc.CreateObject("Interface");
            if (interfaceFirst) {
                ui = &interface.AddComponent<UserInterface>();
            }
            // Unless the case sets them apart, this names the interface's own object, and the
            // order of the two AddComponent calls is then what differs between the cases.
            engine::GameObject& levels = c.levelSystemApart ? sc.CreateObject("Levels") : interface;
            levels.AddComponent<game::LevelSystem>().terrain = &terrain;
            if (!interfaceFirst) {
                ui = &interface.AddComponent<UserInterface>();
            }
        });
        ASSERT_TRUE(scene.LoadSceneNow(0));
        host.Step();
        // The terrain was built with 120, so 90 shows that the level table's limit was written
        // before the interface took its time.
        EXPECT_EQ(ui->Run().timer, 90.0f);
        EXPECT_FALSE(ui->Run().ended);
        ui->Run().timerActivated = true;
        host.Step(60);
        // 60 frames make one second, from 90 to 89; the tolerance covers the rounding that adds up
        // over the frames.
        EXPECT_NEAR(ui->Run().timer, 89.0f, 1e-3f);
    }
}

// --- Countdown ----------------------------------------------------------------------------------

TEST_F(UserInterfaceTest, CountdownCountsAndWritesOnlyWhileActivated) {
    fixture.Start();
    // A text the countdown would not write itself, so that any write during the next 30 frames
    // shows.
    Ui().Timer->text = "kept";
    fixture.host.Step(30);
    EXPECT_EQ(Ui().Run().timer, 120.0f);
    EXPECT_EQ(Ui().Timer->text, "kept");
    Ui().Run().timerActivated = true;
    // 90 frames are 1.5 s, which takes the timer from 120 to about 118.5; the text shows 118, the
    // even neighbour.
    fixture.host.Step(90);
    EXPECT_NEAR(Ui().Run().timer, 118.5f, 1e-3f);
    EXPECT_EQ(Ui().Timer->text, "Timer: 118");
    // Stopped (the dog task): the text keeps its last value.
    Ui().Run().timerActivated = false;
    fixture.host.Step(60);
    EXPECT_NEAR(Ui().Run().timer, 118.5f, 1e-3f);
    EXPECT_EQ(Ui().Timer->text, "Timer: 118");
}

TEST(UserInterfaceCountdown, LevelWithoutTimeEndsTheRunOnTheFirstFrameEvenOnTheStartMenu) {
    // Zero and less than zero must both count as run out, although the countdown is not activated
    // and the start button was not pressed.
    for (const float seconds : {0.0f, -5.0f}) {
        SCOPED_TRACE(seconds);
        FlowFixture f;
        f.values.terrain.StartTime = seconds;
        f.Start();
        UserInterface& ui = *f.s.ui;
        GameManager& manager = *f.s.manager;
        EXPECT_TRUE(ui.Run().ended);
        EXPECT_TRUE(manager.Run().gameLost);
        EXPECT_TRUE(game::RunState::Of(f.GetScene()).diedThroughTimer);
        EXPECT_FALSE(manager.Run().gameStarted);
        EXPECT_TRUE(ui.StartMenu->ActiveSelf());
        EXPECT_FALSE(ui.Run().timerActivated);
        EXPECT_FALSE(f.s.level.player->Object().ActiveSelf());
        EXPECT_FALSE(f.s.joystick->outerCircle->ActiveSelf());
        EXPECT_FALSE(f.s.joystick->innerCircle->ActiveSelf());
        EXPECT_EQ(f.Played(kDieSound), 1);
        EXPECT_TRUE(f.AnimatorOf("Timer").IsInState("TimerEnd"));
        // The smoke stands where the hero vanished, for 2 s.
        engine::GameObject* puff = f.GetScene().Find("Puff");
        ASSERT_NE(puff, nullptr);
        EXPECT_EQ(puff->transform.Position(), f.s.level.player->Object().transform.Position());
        // The 2 s are 120 frames: after 115 the smoke must still be there, and after 10 more it
        // must be gone.
        f.host.Step(115);
        EXPECT_NE(f.GetScene().Find("Puff"), nullptr);
        f.host.Step(10);
        EXPECT_EQ(f.GetScene().Find("Puff"), nullptr);
        // The timer has stayed at or below zero for all these frames, so a second sound would mean
        // that the end had fired again.
        EXPECT_EQ(f.Played(kDieSound), 1);
    }
}

TEST_F(UserInterfaceTest, EndFiresOnceAndAgainOnlyAfterARevivesReset) {
    // Counted where the smoke is built, because the object itself is gone after 2 s and could not
    // be counted later.
    int puffs = 0;
    fixture.adjust = [&puffs](FlowScene& s) {
        s.ui->puff = [&puffs](engine::GameObject& root) {
            root.name = "Puff";
            ++puffs;
        };
    };
    fixture.Start();
    // 0.05 s last about 3 frames; the rest of the 60 give the end a chance to fire twice.
    Ui().Run().timer = 0.05f;
    Ui().Run().timerActivated = true;
    fixture.host.Step(60);
    EXPECT_TRUE(Ui().Run().ended);
    EXPECT_EQ(puffs, 1);
    EXPECT_EQ(fixture.Played(kDieSound), 1);
    EXPECT_EQ(Ui().Timer->text, "Timer: 0");
    // What a revive after a countdown loss does to the countdown.
    Ui().Run().timer = 0.05f;
    // The ended flag is what holds the end back, so it has to be cleared along with refilling the
    // time. The 10 frames below are again more than the 3 needed.
    Ui().Run().ended = false;
    Ui().Run().timerActivated = true;
    Manager().Run().gameLost = false;
    fixture.host.Step(10);
    EXPECT_EQ(puffs, 2);
    EXPECT_EQ(fixture.Played(kDieSound), 2);
    EXPECT_TRUE(Manager().Run().gameLost);
}

TEST_F(UserInterfaceTest, CountdownEndsAlsoAfterAHeartLossWithItsOwnDieSound) {
    fixture.Start();
    // 0.1 s last about 6 frames, so the countdown is still running after the single step below and
    // has ended after 10 more.
    Ui().Run().timer = 0.1f;
    Ui().Run().timerActivated = true;
    // The spit took the last heart: the manager plays its die sound and the run is lost.
    fixture.s.level.player->Run().Life = 0;
    Manager().Run().gameLost = true;
    fixture.host.Step();
    EXPECT_FALSE(Ui().Run().ended);
    fixture.host.Step(10);
    EXPECT_TRUE(Ui().Run().ended);
    EXPECT_TRUE(game::RunState::Of(fixture.GetScene()).diedThroughTimer);
    EXPECT_TRUE(Manager().Run().gameLost);
    EXPECT_TRUE(fixture.AnimatorOf("Timer").IsInState("TimerEnd"));
    // One sound comes from the manager for the lost heart and one from the countdown's end; a run
    // already lost does not stop the second.
    EXPECT_EQ(fixture.Played(kDieSound), 2);
    fixture.host.Step(30);
    EXPECT_EQ(fixture.Played(kDieSound), 2);
}

TEST_F(UserInterfaceTest, CountdownEndIsSilentWithSoundOff) {
    fixture.values.terrain.StartTime = 0.0f;
    // Written before Load, because a value stored after the level system's start would come too
    // late for the end on the first frames.
    fixture.UsePreferences().SetInt("Sound", 0);  // the level system's start applies it
    fixture.Load();
    fixture.host.Step(5);
    EXPECT_FALSE(game::RunState::Of(fixture.GetScene()).SoundOn());
    EXPECT_TRUE(Ui().Run().ended);
    EXPECT_EQ(fixture.Played(kDieSound), 0);
}

TEST_F(UserInterfaceTest, CountdownEndWithItsDisplayHiddenPlaysNoStateAndWarnsNothing) {
    fixture.values.terrain.StartTime = 0.0f;
    // The display is hidden while the scene is being set up, so its animator is already inactive
    // when the time runs out.
    fixture.adjust = [](FlowScene& s) { s.ui->Timer->Object().SetActive(false); };
    fixture.Start();
    EXPECT_TRUE(Ui().Run().ended);
    EXPECT_EQ(fixture.Logged("TimerEnd"), 0);
    // Showing the display afterwards must not bring the end state back: it was skipped, not put
    // off.
    fixture.Named("Timer").SetActive(true);
    fixture.host.Step();
    EXPECT_FALSE(fixture.AnimatorOf("Timer").IsInState("TimerEnd"));
}

// --- Start button -------------------------------------------------------------------------------

TEST_F(UserInterfaceTest, StartButtonStartsTheRunWithThePlacedCounts) {
    fixture.Start();
    game::TheTerrain& terrain = *fixture.s.level.terrain;
    // What the level build placed, as opposed to what it was asked for.
    terrain.rainbowglassesCount = 3;
    terrain.countOfRainbowGlassesToSpawn = 4;
    terrain.enemyCount = 2;
    terrain.countOfEnemysToSpawn = 5;
    fixture.s.intAd->OnStartButtonClick();
    EXPECT_TRUE(Manager().Run().gameStarted);
    EXPECT_FALSE(Ui().StartMenu->ActiveSelf());
    EXPECT_TRUE(Ui().InGameMenu->ActiveSelf());
    // The totals follow the placed counts, 3 and 2, and not the requested 4 and 5.
    EXPECT_EQ(Ui().RainbowglasTaskText->text, "0 / 3");
    EXPECT_EQ(Ui().EnemyKillTaskText->text, "0 / 2");
    EXPECT_EQ(fixture.Logged("NO ad"), 1);
    // The animators get one frame to enter their states before they are checked.
    fixture.host.Step();
    EXPECT_TRUE(fixture.AnimatorOf("RainbowglasTask").IsInState("RainbowglasTaskBarAppear"));
    EXPECT_TRUE(fixture.AnimatorOf("LifeBar").IsInState("LifeBarAppear"));
    EXPECT_TRUE(fixture.AnimatorOf("HomeButton").IsInState("HomeButtonAppear"));
    EXPECT_TRUE(fixture.AnimatorOf("HelpButton").IsInState("HelpButtonAppear"));
    EXPECT_TRUE(fixture.AnimatorOf("EnemyKillTask").IsInState("Idle"));
    EXPECT_FALSE(Ui().Run().timerActivated) << "the countdown waits for the enemy task";
}

TEST_F(UserInterfaceTest, StartButtonWithoutAnInterfaceStillStartsTheRun) {
    // With no interface to call, the button still reaches the manager and the run starts, but the
    // start menu stays open and one log line tells of the gap.
    fixture.adjust = [](FlowScene& s) { s.intAd->UI = nullptr; };
    fixture.Start();
    fixture.s.intAd->OnStartButtonClick();
    EXPECT_TRUE(Manager().Run().gameStarted);
    EXPECT_TRUE(Ui().StartMenu->ActiveSelf());
    EXPECT_EQ(fixture.Logged("NO ad"), 1);
    EXPECT_EQ(fixture.Logged("no interface"), 1);
}

}  // namespace
