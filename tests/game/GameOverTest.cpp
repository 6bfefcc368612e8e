// The end of a lost run: the game-over menu with its revive countdown, the rewarded video and the
// revived hero, and the way back to the start menu.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/ads/IntAdTimer.h"
#include "game/ads/RewardedAdObj.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameOver.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"
#include "support/EndFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::AdKind;
using engine::LoadOutcome;
using engine::ShowOutcome;
using game::GameManager;
using game::GameOver;
using testsupport::EndFixture;

// Frames in one second of game time; waits are written as multiples of it.
constexpr int kFps = 60;

// The members are public because the case tables hold functions that take a GameOverTest&. C++
// does not let a test body, which belongs to a derived class, reach protected members through a
// reference to the base.
class GameOverTest : public ::testing::Test {
public:
    EndFixture f;

    void SetUp() override {
        // Has to be set before Start, which builds the scene with it. The tests below count on
        // these two seconds, 120 frames.
        f.reviveSeconds = 2.0f;
        f.Start();
        f.host.Step();  // the video's load is answered
        Manager().Run().gameStarted = true;
        // Nothing is placed, so every task is done at once; let their switches finish, so that
        // only the test moves the countdown.
        f.host.Step(3 * kFps);
    }

    // A fresh scene life in the same test.
    void Restart() { SetUp(); }

    GameManager& Manager() { return *f.s.manager; }
    game::UserInterface& Ui() { return *f.s.ui; }
    game::Player& Hero() { return *f.s.level.player; }
    engine::GameObject& Menu() { return *Ui().GameOverMenu; }
    engine::GameObject& Continu() { return *Ui().ContinuMenu; }

    // The last heart goes, as a spit hit takes it.
    void LoseByHearts() {
        Hero().Run().Life = 0;
        Hero().Object().SetActive(false);
        Manager().Run().gameLost = true;
    }
    // The running countdown reaches zero in the next frame.
    void LoseByCountdown() {
        Ui().Run().timer = 0.01f;
        Ui().Run().timerActivated = true;
        f.host.Step();
        ASSERT_TRUE(Manager().Run().gameLost);
        ASSERT_TRUE(game::RunState::Of(f.GetScene()).diedThroughTimer);
    }
    // Frames until condition holds (at most limit), or -1.
    template <class Condition>
    int FramesUntil(Condition condition, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            f.host.Step();
            if (condition()) {
                return frame;
            }
        }
        return -1;
    }
    // The menu is up, the video watched to its end and the continue menu showing.
    void ReviveThroughVideo() {
        ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
        f.host.Step(2);
        ASSERT_TRUE(f.ReviveUsable());
        // The outcome has to be queued before the press, because the press is what opens the
        // video.
        f.ads.QueueShow(AdKind::Rewarded, ShowOutcome::Completed);
        const int opened = f.ads.OpenedCount();
        f.PressRevive();
        ASSERT_GT(FramesUntil([&] { return Continu().ActiveSelf(); }, 10), 0);
        // Exactly one advert more: neither the press nor the wait may open a second one.
        ASSERT_EQ(f.ads.OpenedCount(), opened + 1);
    }
};

TEST_F(GameOverTest, CountdownLossShowsTheMenuHalfASecondLaterThenTheBarRunsOutAndTheSceneLoads) {
    const int loads = f.Loads();
    LoseByCountdown();
    const int shown = FramesUntil([&] { return Menu().ActiveSelf(); }, 2 * kFps);
    // Half a second is 30 frames; one frame either way is allowed for where the loss falls within
    // a frame.
    EXPECT_NEAR(shown, kFps / 2, 1);
    EXPECT_EQ(f.Played("gameOver"), 1);

    // The bar runs from 1 down towards 0 without ever going up; the scene loads at its end.
    float last = 1.0f;
    int frames = 0;
    while (f.Loads() == loads && frames < 4 * kFps) {
        // The slider is read before the step, while the scene it belongs to is still loaded, as
        // the load replaces it.
        EXPECT_LE(f.e.slider->Value(), last);
        last = f.e.slider->Value();
        f.host.Step();
        ++frames;
    }
    EXPECT_EQ(f.Loads(), loads + 1);
    EXPECT_NEAR(frames, 2 * kFps, 2);
    // The bar loses about 1/120 per frame over two seconds, so the last value seen before the load
    // must lie within a few frames of 0.
    EXPECT_LT(last, 0.05f);
    EXPECT_FALSE(game::RunState::Of(f.GetScene()).revivePosibility);
    // The fresh scene is at its start menu and nothing loads it again.
    f.host.Step(3 * kFps);
    EXPECT_EQ(f.Loads(), loads + 1);
}

TEST_F(GameOverTest, TheMenuSaysWhyFromItsFirstFrame) {
    // Each case pairs what happened earlier in the scene with a way to lose. The loss decides
    // title, emblem and offer; the earlier part decides the line, the bar and the no-thanks
    // button. With a video ready there is no line, without one the line explains it beside an "OK"
    // button, and after a used revive that button is hidden as well.
    struct Case {
        const char* name;
        // Before the loss: the scene life and what happened in it so far.
        std::function<void(GameOverTest&)> before;
        std::function<void(GameOverTest&)> lose;
        const char* title;
        const char* emblem;
        // The revive button's question (asked also while the button is hidden).
        const char* offer;
        // The line in place of the offer; none: the line is hidden.
        const char* line;
        bool bar;
        // The no-thanks button's label; none: the button is hidden.
        const char* noThanks;
    };
    const auto ready = [](GameOverTest& t) { t.Restart(); };
    const auto noFill = [](GameOverTest& t) {
        // Queued before SetUp, since the scene asks for its video while starting and gets the
        // answer in the first frame.
        t.f.ads.QueueLoad(AdKind::Rewarded, LoadOutcome::NoFill);
        t.SetUp();
        ASSERT_FALSE(t.f.e.gameOver->reviveButton->ActiveSelf());
    };
    const auto revived = [](GameOverTest& t) {
        t.Restart();
        t.LoseByHearts();
        t.ReviveThroughVideo();
        t.Manager().OnContinueButtonClick();
        // The hero comes back half a second after the continue press, so one second is enough for
        // gameLost to be settled before the second loss.
        t.f.host.Step(kFps);
        ASSERT_FALSE(t.Manager().Run().gameLost);
    };
    const auto hearts = [](GameOverTest& t) { t.LoseByHearts(); };
    constexpr const char* kHeartsOffer = "Watch a video to go on with full hearts?";
    constexpr const char* kTimeOffer = "Watch a video to go on with more time?";
    const auto countdown = [](GameOverTest& t) { t.LoseByCountdown(); };
    const Case cases[] = {
        {"hearts, video ready", ready, hearts, "Out of hearts", "hearts", kHeartsOffer, nullptr,
         true, "No thanks"},
        {"countdown, video ready", ready, countdown, "Time's up", "clock", kTimeOffer, nullptr,
         true, "No thanks"},
        {"hearts, no video", noFill, hearts, "Out of hearts", "hearts", kHeartsOffer,
         "No video to watch right now, so no revive this time.", false, "OK"},
        {"countdown, no video", noFill, countdown, "Time's up", "clock", kTimeOffer,
         "No video to watch right now, so no revive this time.", false, "OK"},
        {"hearts after the revive", revived, hearts, "Out of hearts", "hearts", kHeartsOffer,
         "Your revive is used up for this run.", false, nullptr},
        {"countdown after the revive", revived, countdown, "Time's up", "clock", kTimeOffer,
         "Your revive is used up for this run.", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        c.lose(*this);
        // The frame the menu comes up is the first one the player sees of it.
        ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
        // The first pass runs without a further step, so the texts must be right in the very frame
        // the menu appears. The second comes 60 frames later, still inside the two seconds before
        // the scene loads.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame == 0 ? "first frame" : "a second later");
            EXPECT_EQ(f.e.title->text, c.title);
            EXPECT_EQ(f.e.emblem->sprite, c.emblem);
            EXPECT_EQ(f.e.offer->text, c.offer);
            // Asks for visibility in the hierarchy, so a line hidden through one of its parents
            // counts as hidden too.
            EXPECT_EQ(f.e.reviveInfo->Object().ActiveInHierarchy(), c.line != nullptr);
            if (c.line != nullptr) {
                EXPECT_EQ(f.e.reviveInfo->text, c.line);
            }
            EXPECT_EQ(f.e.slider->Object().ActiveInHierarchy(), c.bar);
            EXPECT_EQ(f.e.gameOver->noThanksButton->ActiveInHierarchy(), c.noThanks != nullptr);
            if (c.noThanks != nullptr) {
                EXPECT_EQ(f.e.noThanksLabel->text, c.noThanks);
            }
            f.host.Step(kFps);
        }
    }
}

TEST_F(GameOverTest, AVideoGivenUpOnWhileTheMenuIsUpTurnsTheOfferIntoTheLine) {
    // The refusal comes only after 2.0 seconds, while the menu appears about half a second after
    // the loss. The menu therefore opens with the offer still standing.
    f.ads.QueueLoad(AdKind::Rewarded, LoadOutcome::NoFill, 2.0);
    f.Start();
    Manager().Run().gameStarted = true;
    LoseByHearts();
    ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
    f.host.Step();
    EXPECT_FALSE(f.e.reviveInfo->Object().ActiveInHierarchy());
    EXPECT_TRUE(f.e.slider->Object().ActiveInHierarchy());
    EXPECT_EQ(f.e.noThanksLabel->text, "No thanks");

    ASSERT_GT(FramesUntil([&] { return !f.e.gameOver->reviveButton->ActiveSelf(); }, 3 * kFps), 0);
    // The button goes first; the line, the bar and the label are checked one frame later.
    f.host.Step();
    EXPECT_TRUE(f.e.reviveInfo->Object().ActiveInHierarchy());
    EXPECT_EQ(f.e.reviveInfo->text, "No video to watch right now, so no revive this time.");
    EXPECT_FALSE(f.e.slider->Object().ActiveInHierarchy());
    EXPECT_EQ(f.e.noThanksLabel->text, "OK");
    // The revive time still runs out as it would have with the offer.
    const int loads = f.Loads();
    // A refused video must not leave the player stuck in the menu: the scene still has to load by
    // itself.
    EXPECT_GT(FramesUntil([&] { return f.Loads() != loads; }, 12 * kFps), 0);
}

TEST_F(GameOverTest, WhenAnInterstitialIsDueEveryWayBackGoesThroughIt) {
    struct Case {
        const char* name;
        std::function<void(GameOverTest&)> end;
        // Time from the end of the run until the advert must have opened. After a loss it is 0.5 s
        // until the menu and 2 s of revive time, 2.5 s in all, with a little to spare. The
        // no-thanks case has done its waiting already and needs none.
        float seconds;
        // Full-screen adverts before the interstitial (the revive video).
        int videos = 0;
    };
    const Case cases[] = {
        {"revive time up", [](GameOverTest& t) { t.LoseByHearts(); }, 2.6f},
        {"no thanks",
         [](GameOverTest& t) {
             t.LoseByHearts();
             t.f.host.Step(kFps);
             t.f.e.gameOver->OnNoThanksButtonClick();
         },
         0.0f},
        {"second loss",
         [](GameOverTest& t) {
             t.LoseByHearts();
             t.ReviveThroughVideo();
             t.Manager().OnContinueButtonClick();
             t.f.host.Step(kFps);
             t.LoseByHearts();
         },
         2.6f, 1},
        {"won",
         [](GameOverTest& t) {
             t.Manager().Run().gameWon = true;
             t.Ui().LevelUpMenu->SetActive(true);
         },
         4.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Set after Restart, so it belongs to the scene life under test and not to the one before.
        game::RunState::Of(f.GetScene()).timeForAd = true;
        f.ads.QueueShow(AdKind::Interstitial, ShowOutcome::ClosedEarly);
        const int loads = f.Loads();
        const int opened = f.ads.OpenedCount();
        c.end(*this);
        // The cast cuts off part of a frame; the added frame makes up for that and gives the case
        // with 0.0 seconds a frame to act in.
        f.host.Step(static_cast<int>(c.seconds * kFps) + 1);
        EXPECT_EQ(f.ads.OpenedCount(), opened + c.videos + 1);
        f.host.Step(3);
        EXPECT_EQ(f.Loads(), loads + 1);
        EXPECT_FALSE(game::RunState::Of(f.GetScene()).timeForAd);
        // Five more seconds would show a second advert or a second load, if two of the ways back
        // had both been taken.
        f.host.Step(5 * kFps);
        EXPECT_EQ(f.Loads(), loads + 1);
        EXPECT_EQ(f.ads.OpenedCount(), opened + c.videos + 1);
    }
}

TEST_F(GameOverTest, NoThanksReturnsAtOnceAndOnlyOnce) {
    const int loads = f.Loads();
    LoseByHearts();
    ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
    f.host.Step(2);
    f.e.gameOver->OnNoThanksButtonClick();
    // The second press comes before any frame has passed, so the menu has to remember on its own
    // that it is finished; otherwise two loads could be asked for.
    f.e.gameOver->OnNoThanksButtonClick();
    EXPECT_TRUE(f.e.gameOver->Done());
    f.host.Step();
    EXPECT_EQ(f.Loads(), loads + 1);
    f.host.Step(3 * kFps);
    EXPECT_EQ(f.Loads(), loads + 1);
}

TEST_F(GameOverTest, WatchedVideoAfterACountdownLossRestoresTheRunWithHalfTheTime) {
    // The revive gives back half of this, 40, whatever the countdown showed before the loss.
    Ui().startTime = 80.0f;
    LoseByCountdown();
    ReviveThroughVideo();
    // The countdown shows half the interface's start time at once and holds still meanwhile.
    EXPECT_FLOAT_EQ(Ui().Run().timer, 40.0f);
    EXPECT_EQ(Ui().Timer->text, "Timer: 40");
    EXPECT_FALSE(Manager().Run().gameLost);
    EXPECT_FALSE(Menu().ActiveSelf());
    EXPECT_TRUE(f.e.rewarded->RewardAchieved());

    // The player looks at the continue menu for a long time: nothing is lost meanwhile.
    f.host.Step(5 * kFps);
    EXPECT_FLOAT_EQ(Ui().Run().timer, 40.0f);
    EXPECT_FALSE(Manager().Run().gameLost);

    Manager().OnContinueButtonClick();
    EXPECT_FALSE(Continu().ActiveSelf());
    const int back = FramesUntil([&] { return Hero().Object().ActiveSelf(); }, kFps);
    // The return takes half a second from the continue press, again about 30 frames.
    EXPECT_NEAR(back, kFps / 2, 1);
    EXPECT_EQ(Hero().Run().Life, 3);
    for (engine::GameObject* heart : f.e.hearts) {
        EXPECT_TRUE(heart->ActiveSelf());
    }
    EXPECT_TRUE(game::RunState::Of(f.GetScene()).playerRevived);
    EXPECT_FALSE(game::RunState::Of(f.GetScene()).diedThroughTimer);
    EXPECT_TRUE(Ui().Run().timerActivated);
    EXPECT_EQ(f.Played("revive"), 1);
    f.host.Step(kFps);
    // The countdown starts again with the hero's return, so one second later 40 has become 39; the
    // tolerance is three frames.
    EXPECT_NEAR(Ui().Run().timer, 39.0f, 0.05f);
}

TEST_F(GameOverTest, ACountdownEndingUnderTheMenuOfAHeartLossMakesTheReviveRestartIt) {
    // The hearts go first; the running countdown runs out while the game-over menu is up.
    Ui().startTime = 60.0f;
    // Shorter than the half second until the menu shows, so by then both causes of loss are on
    // record. The revive must then treat the run as one lost on time and restart the countdown at
    // half of 60, not continue from zero.
    Ui().Run().timer = 0.3f;
    Ui().Run().timerActivated = true;
    LoseByHearts();
    ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
    ASSERT_TRUE(Ui().Run().ended);
    ASSERT_TRUE(game::RunState::Of(f.GetScene()).diedThroughTimer);
    ASSERT_FALSE(Ui().Run().timerActivated);
    ReviveThroughVideo();
    EXPECT_FLOAT_EQ(Ui().Run().timer, 30.0f);
    Manager().OnContinueButtonClick();
    f.host.Step(kFps);
    EXPECT_TRUE(Ui().Run().timerActivated);
    EXPECT_FALSE(game::RunState::Of(f.GetScene()).diedThroughTimer);
    // Below 30 means that the countdown is really running again and not just switched on.
    EXPECT_LT(Ui().Run().timer, 30.0f);
}

TEST_F(GameOverTest, ReviveShowsTheChosenJoystickWithTheFixedKnobCentred) {
    struct Case {
        const char* name;
        bool fixedChosen;
    };
    for (const Case& c : {Case{"floating", false}, Case{"fixed", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // The floating stick is enabled exactly when the fixed one is not chosen; the fixed
        // stick's choice shows in its circles being active.
        f.s.joystick->SetEnabled(!c.fixedChosen);
        game::FixedJoyStick& fixed = *f.e.fixed;
        fixed.outerCircle->SetActive(c.fixedChosen);
        fixed.innerCircle->SetActive(c.fixedChosen);
        fixed.outerCircle->transform.SetPosition({300.0f, 200.0f, 0.0f});
        // Off the outer circle's centre, as if a finger still held the knob when the hero died.
        // After the revive it must be back at 300, 200.
        fixed.innerCircle->transform.SetPosition({360.0f, 250.0f, 0.0f});
        LoseByHearts();
        // Hidden by hand, so that circles seen after the revive must have been shown by the revive
        // itself.
        f.s.joystick->outerCircle->SetActive(false);
        f.s.joystick->innerCircle->SetActive(false);
        ReviveThroughVideo();
        // The fixed stick vanished with the menu.
        EXPECT_FALSE(fixed.innerCircle->ActiveSelf());
        Manager().OnContinueButtonClick();
        f.host.Step(kFps);
        EXPECT_EQ(fixed.innerCircle->ActiveSelf(), c.fixedChosen);
        EXPECT_EQ(fixed.outerCircle->ActiveSelf(), c.fixedChosen);
        EXPECT_EQ(f.s.joystick->outerCircle->ActiveSelf(), !c.fixedChosen);
        EXPECT_EQ(f.s.joystick->innerCircle->ActiveSelf(), !c.fixedChosen);
        if (c.fixedChosen) {
            EXPECT_EQ(fixed.innerCircle->transform.Position().x, 300.0f);
            EXPECT_EQ(fixed.innerCircle->transform.Position().y, 200.0f);
        }
    }
}

TEST_F(GameOverTest, TheCountdownCannotEndTheRunBetweenTheRevivePressAndTheHerosReturn) {
    // A heart loss while the countdown runs: it keeps running through the game-over menu...
    Ui().Run().timer = 30.0f;
    Ui().Run().timerActivated = true;
    LoseByHearts();
    ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
    EXPECT_LT(Ui().Run().timer, 30.0f);
    // ...but from the revive press on it is held, even while nearly out.
    Ui().Run().timer = 0.1f;
    // Uses up two frames, leaving roughly 0.07 s. That is far less than the video takes, so a
    // countdown that went on would end the run.
    f.host.Step(2);
    f.PressRevive();
    // The whole video, watched to its reward and collected.
    f.host.Step(static_cast<int>(engine::LocalAdService::kRewardAfterSeconds) * kFps + kFps);
    EXPECT_FALSE(Manager().Run().gameLost);
    EXPECT_FALSE(Ui().Run().ended);
    ASSERT_EQ(f.ads.ButtonText(), "Collect");
    // The position is taken before the press, while the advert and its button are still there.
    const engine::Vec2 collect = f.ads.CloseButtonRect()->Centre();
    f.host.Step(1, [&] { f.host.Script().Press(collect); });
    // Press and release fall in separate frames, so that they arrive as a click.
    f.host.Step(1, [&] { f.host.Script().Release(); });
    f.host.Step(kFps);
    ASSERT_TRUE(Continu().ActiveSelf());
    Manager().OnContinueButtonClick();
    // Stops two frames short of the hero's return at about 30 frames, the last stretch in which
    // the countdown must still be held.
    f.host.Step(kFps / 2 - 2);
    EXPECT_FALSE(Manager().Run().gameLost);
    // Once the hero is back the countdown runs on from where it stood and ends the run.
    f.host.Step(kFps);
    EXPECT_TRUE(Manager().Run().gameLost);
    EXPECT_TRUE(game::RunState::Of(f.GetScene()).diedThroughTimer);
}

TEST_F(GameOverTest, SecondLossHasNoReviveAndReturnsOnce2sLater) {
    LoseByHearts();
    ReviveThroughVideo();
    Manager().OnContinueButtonClick();
    f.host.Step(kFps);
    // Counted only now, after the revive, so the single load expected below belongs to the second
    // loss.
    const int loads = f.Loads();

    LoseByHearts();
    ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
    f.host.Step();
    EXPECT_FALSE(f.e.gameOver->reviveButton->ActiveSelf());
    EXPECT_FALSE(f.e.gameOver->noThanksButton->ActiveSelf());
    EXPECT_FALSE(f.e.slider->Object().ActiveSelf());
    // With the revive used up there is nothing to choose, so the menu is done as soon as it shows
    // and only the two seconds until the load remain.
    EXPECT_TRUE(f.e.gameOver->Done());
    // A stray revive press changes nothing.
    f.PressRevive();
    // Calling the handler directly gets round the hidden button, so the manager itself has to
    // refuse a second revive.
    Manager().OnReviveButtonClicked();
    EXPECT_TRUE(Manager().Run().gameLost);
    const int frames = FramesUntil([&] { return f.Loads() != loads; }, 4 * kFps);
    EXPECT_NEAR(frames, 2 * kFps, 2);
    f.host.Step(3 * kFps);
    EXPECT_EQ(f.Loads(), loads + 1);
}

TEST_F(GameOverTest, VideoWithoutRewardTellsWhyAndLoadsTheScene2sLater) {
    struct Case {
        ShowOutcome outcome;
        const char* message;
    };
    for (const Case& c : {Case{ShowOutcome::ClosedEarly, "Revive progress canceled!"},
                          Case{ShowOutcome::FailToShow, "No Video available right now!"}}) {
        SCOPED_TRACE(c.message);
        Restart();
        // Both outcomes end without a reward. They differ in the message only; the run stays lost
        // and the scene loads two seconds later.
        f.ads.QueueShow(AdKind::Rewarded, c.outcome);
        LoseByHearts();
        ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
        f.host.Step(2);
        const int loads = f.Loads();
        f.PressRevive();
        f.host.Step(3);
        EXPECT_EQ(f.e.info->text, c.message);
        EXPECT_FALSE(Continu().ActiveSelf());
        const int frames = FramesUntil([&] { return f.Loads() != loads; }, 4 * kFps);
        EXPECT_NEAR(frames, 2 * kFps, 2);
        f.host.Step(kFps);
        EXPECT_EQ(f.Loads(), loads + 1);
    }
}

TEST_F(GameOverTest, WithoutAVideoTheReviveButtonIsNeverOfferedAndTheCountdownStillEnds) {
    struct Case {
        const char* name;
        bool service;
    };
    for (const Case& c : {Case{"no fill", true}, Case{"no advertising service", false}}) {
        SCOPED_TRACE(c.name);
        if (c.service) {
            f.ads.QueueLoad(AdKind::Rewarded, LoadOutcome::NoFill);
        } else {
            // Taken away before Start, so the new scene comes up without any advertising service
            // at all.
            f.GetScene().SetService<engine::AdService>(nullptr);
        }
        f.Start();
        f.host.Step();
        Manager().Run().gameStarted = true;
        const int loads = f.Loads();
        LoseByHearts();
        ASSERT_GT(FramesUntil([&] { return Menu().ActiveSelf(); }, kFps), 0);
        EXPECT_FALSE(f.e.gameOver->reviveButton->ActiveInHierarchy());
        EXPECT_FALSE(f.s.ui->sliderImage->Enabled());
        EXPECT_TRUE(f.e.gameOver->noThanksButton->ActiveInHierarchy());
        // The hidden button must not react. The run stays lost, and the load still comes after the
        // usual two seconds.
        f.PressRevive();
        EXPECT_TRUE(Manager().Run().gameLost);
        const int frames = FramesUntil([&] { return f.Loads() != loads; }, 4 * kFps);
        EXPECT_NEAR(frames, 2 * kFps, 2);
        // Puts the service back, so the removal does not last beyond this case.
        f.ads.Attach(f.GetScene());
    }
}

TEST_F(GameOverTest, BeforeTheVideoHasLoadedTheReviveButtonCannotBePressed) {
    // A new scene asks for its own video, so the one SetUp had waited for does not count. While
    // the answer is open the button is there but cannot be pressed; a refusal, in contrast, hides
    // it.
    f.Start();  // the load is not answered yet
    Manager().Run().gameStarted = true;
    EXPECT_FALSE(f.e.rewarded->VideoReady());
    EXPECT_FALSE(f.e.gameOver->reviveButton->GetComponent<engine::Button>()->interactable);
    f.host.Step();
    EXPECT_TRUE(f.e.rewarded->VideoReady());
    EXPECT_TRUE(f.e.gameOver->reviveButton->GetComponent<engine::Button>()->interactable);
}

TEST_F(GameOverTest, EachStepGoesOnWhenAReferenceIsMissing) {
    struct Case {
        const char* name;
        std::function<void(testsupport::FlowScene&, testsupport::EndScene&)> remove;
    };
    // Each case takes away one optional object and then runs a full loss, video and revive. The
    // hero, its three lives and the countdown must come back all the same. The lambdas take auto&
    // parameters and leave the one they do not need unnamed.
    const Case cases[] = {
        {"no fixed joystick",
         [](auto& s, auto&) { s.manager->fJSiC = s.manager->fJSoC = nullptr; }},
        {"no hearts", [](auto& s, auto&) { s.ui->Herzen_1 = s.ui->Herzen_2 = nullptr; }},
        {"no countdown text", [](auto& s, auto&) { s.ui->Timer = nullptr; }},
        {"no revive bar", [](auto&, auto& e) { e.gameOver->slider = nullptr; }},
        {"no no-thanks button", [](auto&, auto& e) { e.gameOver->noThanksButton = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before Restart, which builds the scene that the removal is applied
        // to.
        f.adjustEnd = c.remove;
        Restart();
        LoseByCountdown();
        ReviveThroughVideo();
        EXPECT_FALSE(Menu().ActiveSelf());
        Manager().OnContinueButtonClick();
        f.host.Step(kFps);
        EXPECT_TRUE(Hero().Object().ActiveSelf());
        EXPECT_EQ(Hero().Run().Life, 3);
        EXPECT_TRUE(Ui().Run().timerActivated);
        // The countdown restarts at half the start time, so a smaller value shows that it has run
        // since, even when its text is missing.
        EXPECT_LT(Ui().Run().timer, Ui().startTime * 0.5f);
        f.adjustEnd = nullptr;
    }
}

}  // namespace
