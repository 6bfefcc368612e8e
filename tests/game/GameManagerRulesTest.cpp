/*
 * Runs a whole scene frame by frame and checks how the game manager answers flags, button handlers
 * and the level entry. A test raises a flag as the game would, steps the host, then reads back the
 * flag, the sounds started, the clock, the stored preferences or the number of scene loads. The
 * scene must be started or loaded before its objects are used, and the tests that need preferences
 * install them before that. A handler that asks for a load is followed by a step, after which the
 * fixture leads to the new scene's objects.
 */
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"
#include "support/FlowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::GameManager;
using testsupport::FlowFixture;
using testsupport::kDieSound;
using testsupport::kItemSound;
using testsupport::kTaskSound;
using testsupport::kWinningSound;

// The helpers go through the fixture on each call instead of keeping pointers, because a scene
// load replaces the manager and the player.
class GameManagerRules : public ::testing::Test {
protected:
    FlowFixture fixture;

    GameManager& Manager() { return *fixture.s.manager; }
    game::Player& Hero() { return *fixture.s.level.player; }
    // Clip names in the order in which the sounds were started, so that a test can compare order
    // and count at once.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const engine::StartedSound& sound : fixture.audioBackend.Started()) {
            names.push_back(sound.clip);
        }
        return names;
    }
};

TEST_F(GameManagerRules, CreationResetsTheTimeScaleAndFindsItsPartners) {
    // A clock stopped before the load stands for a scene left while paused; the new manager has to
    // set it running again.
    fixture.GetScene().Clock().SetTimeScale(0.0f);
    fixture.Load();
    GameManager& manager = Manager();
    EXPECT_EQ(fixture.GetScene().Clock().TimeScale(), 1.0f);
    EXPECT_EQ(GameManager::Of(fixture.GetScene()), &manager);
    EXPECT_EQ(manager.terrain, fixture.s.level.terrain);
    EXPECT_EQ(manager.playerScript, fixture.s.level.player);
    EXPECT_EQ(manager.UI, fixture.s.ui);
    EXPECT_EQ(manager.audioSource, fixture.s.audio);
    EXPECT_TRUE(game::RunState::Of(fixture.GetScene()).SoundOn());
    EXPECT_FALSE(manager.Run().gameStarted || manager.Run().gameWon || manager.Run().gameLost);
}

TEST_F(GameManagerRules, EachRequestPlaysItsSoundOnceAndIsCleared) {
    fixture.Start();
    struct Case {
        // Returns a reference, so one loop can both raise and read flags that live in different
        // objects. The lambdas below capture nothing, which lets them convert to this plain
        // function pointer.
        bool& (*request)(GameManager&);
        const char* clip;
    };
    for (const Case& c :
         {Case{[](GameManager& m) -> bool& { return m.taskCompleted; }, kTaskSound},
          Case{[](GameManager& m) -> bool& { return m.Run().itemCollected; }, kItemSound}}) {
        SCOPED_TRACE(c.clip);
        // Forgets the previous case's sound, so the count below belongs to this request alone.
        fixture.audioBackend.ClearStarted();
        c.request(Manager()) = true;
        fixture.host.Step();
        EXPECT_FALSE(c.request(Manager()));
        // Further frames would start the clip again if the request had only been read and not
        // cleared.
        fixture.host.Step(3);
        // Fatal on purpose of the next line: front() on an empty list would be undefined.
        ASSERT_EQ(fixture.audioBackend.Started().size(), 1u);
        EXPECT_EQ(fixture.audioBackend.Started().front().clip, c.clip);
        EXPECT_TRUE(fixture.audioBackend.Started().front().oneShot);
    }
}

TEST_F(GameManagerRules, SoundOffClearsRequestsSoSwitchingOnLaterPlaysNothingOld) {
    fixture.Start();
    game::RunState::Of(fixture.GetScene()).SetSoundOn(false);
    Manager().taskCompleted = true;
    Manager().Run().itemCollected = true;
    // Nothing in this test gives the hero its life back, so Life is still 0 when the sound
    // returns. The death must therefore count as dealt with while the sound was off, or the die
    // sound would start late.
    Hero().Run().Life = 0;
    Manager().Run().gameWon = true;
    fixture.host.Step();
    EXPECT_FALSE(Manager().taskCompleted);
    EXPECT_FALSE(Manager().Run().itemCollected);
    game::RunState::Of(fixture.GetScene()).SetSoundOn(true);
    fixture.host.Step(3);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(GameManagerRules, DieSoundPlaysOncePerSceneEvenAfterASecondDeath) {
    fixture.Start();
    Hero().Run().Life = 0;
    fixture.host.Step(3);
    EXPECT_EQ(fixture.Played(kDieSound), 1);
    // A revive gives the hero its hearts back; the second death is silent here.
    Hero().Run().Life = 3;
    // Lets the manager see a living hero for one frame. Even so the die sound does not become
    // available again, since it is limited per scene and not per death.
    fixture.host.Step();
    Hero().Run().Life = -1;
    fixture.host.Step(3);
    EXPECT_EQ(fixture.Played(kDieSound), 1);
}

TEST_F(GameManagerRules, DogFedPlaysTheTaskSoundThenTheWinningSoundNeverTwice) {
    fixture.Start();
    Manager().taskCompleted = true;
    Manager().Run().gameWon = true;
    fixture.host.Step();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kTaskSound, kWinningSound}));
    // The dog's sequence raises gameWon again 0.5 s later.
    Manager().Run().gameWon = true;
    // Sixty frames are one second of game time, enough for a repeated winning sound to show up.
    fixture.host.Step(60);
    EXPECT_EQ(fixture.Played(kWinningSound), 1);
}

TEST_F(GameManagerRules, RequestsOfOneFramePlayInRuleOrder) {
    fixture.Start();
    // The flags are raised in exactly the reverse of the expected order, so the result can only
    // come from the order of the manager's rules and not from the order of the requests.
    Manager().Run().gameWon = true;
    Hero().Run().Life = 0;
    Manager().Run().itemCollected = true;
    Manager().taskCompleted = true;
    fixture.host.Step();
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{kTaskSound, kItemSound, kDieSound, kWinningSound}));
}

TEST_F(GameManagerRules, WithoutAnAudioSourceTheRulesStillClearTheirRequests) {
    fixture.Start();
    // Clearing a request must not depend on playing its sound, or a request would stay raised for
    // as long as the source is missing.
    Manager().audioSource = nullptr;
    Manager().taskCompleted = true;
    Manager().Run().itemCollected = true;
    fixture.host.Step();
    EXPECT_FALSE(Manager().taskCompleted);
    EXPECT_FALSE(Manager().Run().itemCollected);
    EXPECT_TRUE(Sounds().empty());
}

// --- Pause dialogs ------------------------------------------------------------------------------

TEST_F(GameManagerRules, DialogsPauseAndHideTheOtherDialogsButton) {
    fixture.Start();
    // Member pointers let one loop drive both dialogs. Opening one hides the button of the other,
    // while its own button stays visible: home hides helpButton, and help hides
    // BackToHomeMenuButton.
    struct Case {
        const char* name;
        void (GameManager::*open)();
        void (GameManager::*close)();
        engine::GameObject* GameManager::*dialog;
        engine::GameObject* GameManager::*hidden;
        engine::GameObject* GameManager::*untouched;
    };
    const Case cases[] = {
        {"home", &GameManager::OnHomeButtonClick, &GameManager::BackToHomeMenuNo,
         &GameManager::backToHomeMenu, &GameManager::helpButton,
         &GameManager::BackToHomeMenuButton},
        {"help", &GameManager::OnHelpButtonClick, &GameManager::OnHelpButtonDeselect,
         &GameManager::helpMenu, &GameManager::BackToHomeMenuButton, &GameManager::helpButton},
    };
    GameManager& m = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (m.*c.open)();
        // Read before any step, so the handler itself has to stop the clock and switch the
        // objects; nothing is left for the next frame.
        EXPECT_EQ(fixture.GetScene().Clock().TimeScale(), 0.0f);
        EXPECT_TRUE((m.*c.dialog)->ActiveSelf());
        EXPECT_FALSE((m.*c.hidden)->ActiveSelf());
        EXPECT_TRUE((m.*c.untouched)->ActiveSelf());
        // A frame passes with the clock stopped, so closing is tested from a dialog that has
        // really been up.
        fixture.host.Step();
        (m.*c.close)();
        EXPECT_EQ(fixture.GetScene().Clock().TimeScale(), 1.0f);
        EXPECT_FALSE((m.*c.dialog)->ActiveSelf());
        EXPECT_TRUE((m.*c.hidden)->ActiveSelf());
        EXPECT_TRUE((m.*c.untouched)->ActiveSelf());
    }
}

TEST_F(GameManagerRules, HomeAnsweredNoResumesTheRunWhereItStood) {
    fixture.Start();
    game::UserInterface& ui = *fixture.s.ui;
    ui.Run().timerActivated = true;
    fixture.host.Step(30);
    const float before = ui.Run().timer;
    const std::string shown = ui.Timer->text;
    Manager().OnHomeButtonClick();
    // Two seconds of frames at time scale 0. The comparison below is exact because a paused
    // countdown subtracts nothing at all.
    fixture.host.Step(120);
    EXPECT_EQ(ui.Run().timer, before);
    EXPECT_EQ(ui.Timer->text, shown);
    Manager().BackToHomeMenuNo();
    fixture.host.Step(60);
    // One second of frames takes 1.0 off the timer; the tolerance covers the rounding of sixty
    // small subtractions.
    EXPECT_NEAR(ui.Run().timer, before - 1.0f, 1e-3f);
    EXPECT_TRUE(Manager().helpButton->ActiveSelf());
}

TEST_F(GameManagerRules, HomeAnsweredYesLoadsTheSceneAgainWithTimeRunning) {
    fixture.Start();
    // Used only up to the step below, as the load then puts a new manager in place of this one.
    GameManager* old = &Manager();
    // Marks the old run, so that the cleared flag after the load shows that the new scene has run
    // data of its own.
    old->Run().gameStarted = true;
    const int loads = fixture.GetScene().LoadCount();
    old->OnHomeButtonClick();
    old->BackToHomeMenuYes();
    fixture.host.Step();
    EXPECT_EQ(fixture.GetScene().LoadCount(), loads + 1);
    EXPECT_EQ(GameManager::Of(fixture.GetScene()), fixture.s.manager);
    EXPECT_FALSE(fixture.s.manager->Run().gameStarted);
    EXPECT_EQ(fixture.GetScene().Clock().TimeScale(), 1.0f);
}

// --- Level tools --------------------------------------------------------------------------------

TEST_F(GameManagerRules, SetLevelStoresPositiveWholeNumbersAndReloads) {
    // Three outcomes are told apart. A whole number above zero is stored and the scene reloads;
    // zero or a negative number reloads but leaves the stored level; text that is no whole number,
    // or one outside the int range, does neither. Blanks around the number, one sign and leading
    // zeros are accepted. So "-2147483648" still reloads, being the lowest int, while
    // "-2147483649" is refused.
    struct Case {
        const char* text;
        bool reloads;
        int stored;  // "currLevel" afterwards; 4 was stored before
    };
    const Case cases[] = {
        {" 12 ", true, 12},
        {"12", true, 12},
        {"\t+7\n", true, 7},
        {"2147483647", true, 2147483647},
        {"007", true, 7},
        {"-3", true, 4},
        {"0", true, 4},
        {"-0", true, 4},
        {"-2147483648", true, 4},
        {"abc", false, 4},
        {"", false, 4},
        {"   ", false, 4},
        {"+", false, 4},
        {"-", false, 4},
        {"+-3", false, 4},
        {"- 3", false, 4},
        {"12abc", false, 4},
        {"1 2", false, 4},
        {"1.5", false, 4},
        {"0x10", false, 4},
        {"2147483648", false, 4},
        {"-2147483649", false, 4},
        {"99999999999999999999", false, 4},
    };
    engine::Preferences& prefs = fixture.UsePreferences();
    fixture.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Put back for each case, because an accepted entry has overwritten it.
        prefs.SetInt("currLevel", 4);
        const int loads = fixture.GetScene().LoadCount();
        // The text field is fetched anew each time, since a case that reloads replaces it.
        fixture.s.levelSetter->text = c.text;
        Manager().SetLevel();
        fixture.host.Step();
        EXPECT_EQ(fixture.GetScene().LoadCount(), loads + (c.reloads ? 1 : 0));
        EXPECT_EQ(prefs.GetInt("currLevel"), c.stored);
    }
}

TEST_F(GameManagerRules, SetLevelSaysWhyAnEntryLeavesTheLevelAsItWas) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The range is judged before the sign: "-99999999999" is reported as too large and not as
    // below level 1, because it does not fit an int.
    const Case cases[] = {
        {"99999999999", "is too large for a level"},
        {"-99999999999", "is too large for a level"},
        {"12abc", "is not a whole number"},
        {"0", "is below level 1"},
        {"-7", "is below level 1"},
    };
    fixture.UsePreferences();
    fixture.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Two cases can share a reason, so the count is compared with the one before this entry
        // and not with 1.
        const int before = fixture.Logged(c.reason);
        fixture.s.levelSetter->text = c.text;
        Manager().SetLevel();
        fixture.host.Step();
        EXPECT_EQ(fixture.Logged(c.reason), before + 1);
    }
    fixture.s.levelSetter->text = "12";
    Manager().SetLevel();
    // The closing quote in the searched text matters: without it the earlier message about "12abc"
    // could match too.
    EXPECT_EQ(fixture.Logged("level entry \"12\""), 0) << "a good entry is quiet";
}

TEST_F(GameManagerRules, SetLevelOnAFirstLaunchStoresOnlyAValueAboveZero) {
    engine::Preferences& prefs = fixture.UsePreferences();
    fixture.Start();
    // A value below one still reloads the scene but must not create the key, which would make a
    // first launch look like a saved game.
    fixture.s.levelSetter->text = "-3";
    Manager().SetLevel();
    fixture.host.Step();
    EXPECT_FALSE(prefs.HasKey("currLevel"));
    // The reloaded scene reads the stored level.
    fixture.s.levelSetter->text = "12";
    Manager().SetLevel();
    fixture.host.Step(2);
    EXPECT_EQ(prefs.GetInt("currLevel"), 12);
    EXPECT_EQ(fixture.s.level.levelSystem->level, 12);
}

TEST_F(GameManagerRules, SetLevelWithoutAStoreStillReloadsAndSaysSoOnce) {
    fixture.Start();
    const int loads = fixture.GetScene().LoadCount();
    fixture.s.levelSetter->text = "5";
    Manager().SetLevel();
    // Also needs the store and so meets the same lack of one. Both calls together may log it only
    // once, and only SetLevel may cause a load.
    Manager().Destroyyyyy();
    fixture.host.Step();
    EXPECT_EQ(fixture.GetScene().LoadCount(), loads + 1);
    EXPECT_EQ(fixture.Logged("no preference store"), 1);
}

// Destroyyyyy writes 1 only over a level that is already stored, here 250, and does not reload the
// scene. The key count shows that it adds no other key.
TEST_F(GameManagerRules, DestroyyyyyResetsAStoredLevelToOneAndNothingElse) {
    engine::Preferences& prefs = fixture.UsePreferences();
    fixture.Start();
    const int loads = fixture.GetScene().LoadCount();
    Manager().Destroyyyyy();
    fixture.host.Step();
    EXPECT_FALSE(prefs.HasKey("currLevel")) << "a first launch stores nothing";
    prefs.SetInt("currLevel", 250);
    Manager().Destroyyyyy();
    fixture.host.Step();
    EXPECT_EQ(prefs.GetInt("currLevel"), 1);
    EXPECT_EQ(prefs.KeyCount(), 1u);
    EXPECT_EQ(fixture.GetScene().LoadCount(), loads);
}

// --- Run state across a load
// ---------------------------------------------------------------------------

// The run state lives on across the load (one object, kept), but what belongs to one run starts
// afresh with the next run's scene: a revive or a countdown loss of the last run must not reach
// into this one, or it would not replay from its seed.
TEST_F(GameManagerRules, ALoadKeepsTheRunStateButStartsTheRunsFlagsAfresh) {
    fixture.Start();
    game::RunState& run = game::RunState::Of(fixture.GetScene());
    run.playerRevived = true;
    run.diedThroughTimer = true;
    run.revivePosibility = true;
    run.SetSoundOn(false);
    Manager().Run().gameLost = true;
    Manager().BackToHomeMenuYes();
    fixture.host.Step();
    // Fatal, because the checks below read through run and mean nothing if the load had put
    // another object in its place.
    ASSERT_EQ(&game::RunState::Of(fixture.GetScene()), &run);
    // The kept run state has to point at the new scene's manager, or it would still refer to the
    // one the load replaced.
    EXPECT_EQ(run.instance, fixture.s.manager);
    EXPECT_FALSE(run.playerRevived);
    EXPECT_FALSE(run.diedThroughTimer);
    EXPECT_FALSE(run.revivePosibility);
    // This test installs no preference store, so the switch comes back as on although it was set
    // to off before the load.
    EXPECT_TRUE(run.SoundOn()) << "a first launch's switch: on";
    EXPECT_FALSE(fixture.s.manager->Run().gameLost);
}

}  // namespace
