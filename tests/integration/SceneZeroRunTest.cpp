// A run in the real scene 0 after the start button: the floating joystick walks the hero, the
// countdown counts down and ends the run, and the pause dialogs stop the game's time.
#include "support/SceneZeroFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/controls/FixedJoyStick.h"
#include "game/controls/Joystick.h"
#include "game/flow/GameManager.h"
#include "game/run/RunState.h"
#include "game/ui/UserInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;

class SceneZeroRunTest : public scene_test::SceneZeroFixture {
protected:
    explicit SceneZeroRunTest(float frameSeconds = 1.0f / 60.0f) : SceneZeroFixture(frameSeconds) {}

    game::UserInterface* ui = nullptr;
    game::GameManager* manager = nullptr;
    game::Player* hero = nullptr;

    void SetUp() override {
        Load();
        host.Step(2);
        Tap(Named("StartButton"));
        ui = Scene().FindObjectOfType<game::UserInterface>();
        manager = game::GameManager::Of(Scene());
        hero = Scene().FindObjectOfType<game::Player>();
        ASSERT_TRUE(manager->Run().gameStarted);
        host.Step(30);  // the display has popped in
    }

    Vec3 HeroAt() const { return hero->Object().transform.Position(); }
    float TimeScale() { return Scene().Clock().TimeScale(); }
    void Key(engine::Key key) {
        host.Step(1, [&] { host.Script().Tap(key); });
    }

    // Starts the countdown as the switch to the enemy task does.
    void StartCountdown(float seconds) {
        ui->Run().timer = seconds;
        ui->Timer->Object().SetActive(true);
        ui->Timer->Object().GetComponent<engine::Animator>()->Play("TimerStart");
        ui->Run().timerActivated = true;
    }
};

TEST_F(SceneZeroRunTest, DraggingAFingerWalksTheHeroAtItsSpeedTowardTheFinger) {
    const Vec2 touchDown{540.0f, 760.0f};
    const Vec3 before = HeroAt();
    host.Step(1, [&] { host.Script().Press(touchDown); });
    auto* joystick = Scene().FindObjectOfType<game::Joystick>();
    EXPECT_TRUE(joystick->outerCircle->GetComponent<engine::Image>()->Enabled());
    EXPECT_NEAR(joystick->outerCircle->transform.Position().x, touchDown.x, 0.5f);
    host.Step(1, [&] { host.Script().MoveTo({touchDown.x + 400.0f, touchDown.y}); });
    const Vec3 start = HeroAt();
    EXPECT_NEAR((start - before).Length(), 0.0f, 0.06f) << "placing the stick moves nothing";

    constexpr int kFrames = 30;
    host.Step(kFrames);
    const Vec3 end = HeroAt();
    const float expected = values.joystick.speed * kFrames / 60.0f;
    // The body reaches each move at the next physics step, so it may be one step behind.
    EXPECT_NEAR(end.x - start.x, expected, values.joystick.speed / 50.0f + 1e-3f);
    EXPECT_NEAR(end.y, start.y, 1e-3f);
    EXPECT_TRUE(hero->isMoving);
    EXPECT_TRUE(audio.IsClipPlaying("walking"));
    // The knob stops 0.6 units (115 pixels at this camera) right of the ring.
    const float knobOffset = joystick->innerCircle->transform.Position().x -
                             joystick->outerCircle->transform.Position().x;
    EXPECT_NEAR(knobOffset, 0.6f * 1920.0f / (2.0f * values.camera.orthographicSize), 0.5f);

    host.Step(1, [&] { host.Script().Release(); });
    host.Step(2);
    EXPECT_FALSE(hero->isMoving);
    EXPECT_FALSE(joystick->outerCircle->GetComponent<engine::Image>()->Enabled());
    EXPECT_FALSE(audio.IsClipPlaying("walking"));
}

TEST_F(SceneZeroRunTest, HoldingTheFixedSticksRingSteersOnceTheFixedStickIsChosen) {
    // What the settings screen will do when the fixed stick is chosen.
    auto* floating = Scene().FindObjectOfType<game::Joystick>();
    auto* fixed = Scene().FindObjectOfType<game::FixedJoyStick>();
    floating->SetEnabled(false);
    fixed->outerCircle->SetActive(true);
    fixed->innerCircle->SetActive(true);
    const Vec2 centre = fixed->outerCircle->transform.Position().XY();
    EXPECT_NEAR(centre.x, 756.0f, 0.5f);
    EXPECT_NEAR(centre.y, 324.0f, 0.5f);

    host.Step(1, [&] { host.Script().Press(centre); });
    EXPECT_TRUE(fixed->isPressed);
    // Half a push straight up.
    host.Step(1, [&] { host.Script().MoveTo({centre.x, centre.y + 0.5f * fixed->distance()}); });
    const Vec3 start = HeroAt();
    constexpr int kFrames = 30;
    host.Step(kFrames);
    const float expected = 0.5f * values.fixedJoystick.speed * kFrames / 60.0f;
    EXPECT_NEAR(HeroAt().y - start.y, expected, values.fixedJoystick.speed / 50.0f + 1e-3f);
    EXPECT_NEAR(HeroAt().x, start.x, 1e-3f);

    // Letting go anywhere releases the stick and stops the hero.
    host.Step(1, [&] { host.Script().ReleaseAt({100.0f, 1500.0f}); });
    EXPECT_FALSE(fixed->isPressed);
    host.Step(2);
    EXPECT_FALSE(hero->isMoving);
}

TEST_F(SceneZeroRunTest, TheHomeDialogStopsTheGameUntilItIsAnsweredNo) {
    StartCountdown(100.0f);
    host.Step(6);
    Tap(*ui->HomeButton);
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    EXPECT_TRUE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_FALSE(manager->helpButton->ActiveSelf());
    const float frozen = ui->Run().timer;
    host.Step(30);
    EXPECT_FLOAT_EQ(ui->Run().timer, frozen) << "the countdown stands still";

    Tap(Named("NoButton"));
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_TRUE(manager->helpButton->ActiveSelf());
    host.Step(30);
    EXPECT_LT(ui->Run().timer, frozen);
    // The help button comes back as it was, not hidden again by its animation.
    EXPECT_NEAR(ui->HelpButton->transform.localScale.x, 1.0f, 1e-4f);
}

TEST_F(SceneZeroRunTest, TheHelpScreenStopsTheGameUntilItIsClosedByButtonOrBesideThePanel) {
    for (const std::string closer : {"CloseButton", "Backdrop"}) {
        Tap(*ui->HelpButton);
        EXPECT_FLOAT_EQ(TimeScale(), 0.0f) << closer;
        EXPECT_TRUE(manager->helpMenu->ActiveSelf()) << closer;
        EXPECT_FALSE(manager->BackToHomeMenuButton->ActiveSelf()) << closer;
        engine::GameObject* widget =
            closer == "Backdrop" ? manager->helpMenu->FindChild("Backdrop") : &Named(closer);
        ASSERT_NE(widget, nullptr);
        // Beside the panel: near the top edge of the screen.
        const Vec2 at = closer == "Backdrop" ? Vec2{540.0f, 1900.0f} : CentreOf(*widget);
        host.Step(1, [&] { host.Script().Press(at); });
        host.Step(1, [&] { host.Script().Release(); });
        EXPECT_FLOAT_EQ(TimeScale(), 1.0f) << closer;
        EXPECT_FALSE(manager->helpMenu->ActiveSelf()) << closer;
        EXPECT_TRUE(manager->BackToHomeMenuButton->ActiveSelf()) << closer;
    }
}

TEST_F(SceneZeroRunTest, EscapeOpensTheHomeDialogAndAnswersItNo) {
    Key(engine::Key::Escape);
    EXPECT_TRUE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 0.0f);
    Key(engine::Key::Escape);
    EXPECT_FALSE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // A phone's Back button does the same.
    Key(engine::Key::Back);
    EXPECT_TRUE(manager->backToHomeMenu->ActiveSelf());
    Key(engine::Key::Back);
    EXPECT_FALSE(manager->backToHomeMenu->ActiveSelf());

    // Over the help screen it closes the help screen and opens nothing else.
    Tap(*ui->HelpButton);
    Key(engine::Key::Escape);
    EXPECT_FALSE(manager->helpMenu->ActiveSelf());
    EXPECT_FALSE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);

    // While the game-over menu covers the run it does nothing.
    ui->GameOverMenu->SetActive(true);
    Key(engine::Key::Escape);
    EXPECT_FALSE(manager->backToHomeMenu->ActiveSelf());
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(SceneZeroRunTest, AnsweringYesGoesBackToAFreshStartMenu) {
    const int loads = Scene().LoadCount();
    Tap(*ui->HomeButton);
    Tap(Named("YesButton"));
    EXPECT_EQ(Scene().LoadCount(), loads + 1);
    EXPECT_FALSE(game::GameManager::Of(Scene())->Run().gameStarted);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    auto* fresh = Scene().FindObjectOfType<game::UserInterface>();
    EXPECT_TRUE(fresh->StartMenu->ActiveSelf());
    host.Step();
    EXPECT_TRUE(Scene().FindObjectOfType<game::Player>()->currFieldOfPlayer != nullptr);
}

// Frames of a quarter second make the countdown's values exact.
class SceneZeroCountdownTest : public SceneZeroRunTest {
protected:
    SceneZeroCountdownTest() : SceneZeroRunTest(0.25f) {}
};

TEST_F(SceneZeroCountdownTest, TheCountdownShowsWholeSecondsWithHalvesToEven) {
    const struct {
        float before;
        const char* shown;  // after one frame of 0.25 s
    } cases[] = {
        {45.75f, "Timer: 46"},  // 45.5 goes up to the even 46
        {44.75f, "Timer: 44"},  // 44.5 goes down to the even 44
        {60.0f, "Timer: 60"},   // 59.75
        {10.5f, "Timer: 10"},   // 10.25
        {0.75f, "Timer: 0"},    // 0.5 goes down to the even 0
    };
    for (const auto& c : cases) {
        StartCountdown(c.before);
        host.Step();
        EXPECT_EQ(ui->Timer->text, c.shown) << c.before;
    }
    EXPECT_FALSE(ui->Run().ended);
}

TEST_F(SceneZeroCountdownTest, TheCountdownRunningOutEndsTheRunOnce) {
    StartCountdown(0.5f);
    host.Step();
    EXPECT_FALSE(ui->Run().ended);
    const Vec3 where = HeroAt();
    host.Step();
    EXPECT_TRUE(ui->Run().ended);
    EXPECT_TRUE(manager->Run().gameLost);
    EXPECT_TRUE(game::RunState::Of(Scene()).diedThroughTimer);
    EXPECT_FALSE(ui->Run().timerActivated);
    EXPECT_EQ(ui->Timer->text, "Timer: 0");
    EXPECT_FALSE(hero->Object().ActiveSelf());
    auto* joystick = Scene().FindObjectOfType<game::Joystick>();
    EXPECT_FALSE(joystick->outerCircle->ActiveSelf());
    EXPECT_FALSE(joystick->innerCircle->ActiveSelf());
    EXPECT_EQ(audio.CountStarted("die"), 1);
    engine::GameObject* puff = Scene().Find("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_NEAR((puff->transform.Position() - where).Length(), 0.0f, 1e-3f);
    host.Step();
    EXPECT_EQ(ui->Timer->Object().GetComponent<engine::Animator>()->CurrentStateName(), "TimerEnd");
    host.Step(10);  // 2.5 s: the smoke has gone, the end happened once
    EXPECT_EQ(Scene().Find("Puff"), nullptr);
    EXPECT_EQ(audio.CountStarted("die"), 1);
}

}  // namespace
