#include "game/scene/LevelTemplates.h"
#include "game/run/RunState.h"
#include "support/ControlsFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using testsupport::ControlsFixture;
using testsupport::Near;

constexpr float kPpu = ControlsFixture::kPixelsPerUnit;
constexpr Vec2 kCentre{540.0f, 960.0f};  // the hero's screen point at the start

// How far the hero's body may trail its moves at full speed: the physics step still owes the
// frames since it last ran, at most one step (0.02 s) and a frame.
float MostOwed(ControlsFixture& f) {
    return ControlsFixture::kSpeed *
               (f.GetScene().Clock().FixedDeltaTime() + f.host.FrameSeconds()) +
           1e-4f;
}

class JoystickTest : public ::testing::Test {
protected:
    ControlsFixture f;

    void SetUp() override { f.StartGame(); }

    // Touch down at kCentre (one frame), then move the finger by offset world units (one frame).
    void PressAndDrag(Vec2 offset) {
        f.Script().Press(kCentre);
        f.Step();
        f.Script().MoveTo(kCentre + offset * kPpu);
        f.Step();
    }
    Vec2 KnobOffsetPixels() const {
        return f.ScreenAt(f.floatingKnob) - f.ScreenAt(f.floatingRing);
    }
};

TEST_F(JoystickTest, DraggedFingerWalksTheHeroAtSpeedAndTheKnobStopsAtItsReach) {
    f.Step();
    f.Script().Press(kCentre);
    f.Step();
    // Placed: ring and knob under the finger, both drawn, no move yet.
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingRing));
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingKnob));
    EXPECT_TRUE(Near(f.ScreenAt(f.floatingRing), kCentre));
    EXPECT_TRUE(Near(f.ScreenAt(f.floatingKnob), kCentre, 1e-3f));
    EXPECT_TRUE(Near(f.HeroBound(), {}));
    EXPECT_FALSE(f.hero->isMoving);

    // One world unit right of the touch-down point: beyond the knob's reach.
    f.Script().MoveTo(kCentre + Vec2{kPpu, 0.0f});
    const float perFrame = ControlsFixture::kSpeed * f.host.FrameSeconds();
    for (int frame = 1; frame <= 60; ++frame) {
        f.Step();
        ASSERT_TRUE(Near(f.HeroBound(), {perFrame * static_cast<float>(frame), 0.0f}))
            << "frame " << frame;
        ASSERT_LE(engine::Distance(f.HeroAt(), f.HeroBound()), MostOwed(f));
        ASSERT_TRUE(Near(KnobOffsetPixels(), {0.6f * kPpu, 0.0f}, 1e-2f)) << "frame " << frame;
    }
    EXPECT_TRUE(Near(f.HeroBound(), {ControlsFixture::kSpeed, 0.0f}, 1e-3f));
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(Near(f.hero->target, f.HeroBound()));
    EXPECT_TRUE(Near(f.joystick->pointB - f.joystick->pointA, {1.0f, 0.0f}));
    EXPECT_TRUE(Near(f.ScreenAt(f.floatingRing), kCentre));  // the ring stays put
    EXPECT_TRUE(f.steps->IsPlaying());
    EXPECT_EQ(f.StepsStarted(), 1);
}

class JoystickFrameRateTest : public ::testing::TestWithParam<int> {};

TEST_P(JoystickFrameRateTest, HeroKeepsItsSpeedWhateverTheFrameRate) {
    // Physics steps at 50 Hz: at other rates some frames take no step, two, or one late.
    const int framesPerSecond = GetParam();
    ControlsFixture f(1.0f / static_cast<float>(framesPerSecond));
    f.StartGame();
    f.Script().Press(kCentre);
    f.Step();
    f.Script().MoveTo(kCentre + Vec2{0.0f, -kPpu});
    f.Step(framesPerSecond);
    EXPECT_TRUE(Near(f.HeroBound(), {0.0f, -ControlsFixture::kSpeed}, 1e-3f));
    EXPECT_LE(engine::Distance(f.HeroAt(), f.HeroBound()), MostOwed(f));
}

INSTANTIATE_TEST_SUITE_P(Rates, JoystickFrameRateTest, ::testing::Values(30, 50, 60, 144),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param) + "Hz";
                         });

TEST_F(JoystickTest, HoldingStillShowsTheWalkWithoutMoving) {
    PressAndDrag({});
    f.Step(5);
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(Near(f.HeroBound(), {}));
    EXPECT_TRUE(Near(f.HeroAt(), {}));
    EXPECT_TRUE(f.hero->playerRight->ActiveSelf());
    EXPECT_TRUE(f.hero->playerRightAnim->GetBool("walkingRight"));
    EXPECT_TRUE(f.steps->IsPlaying());
}

TEST_F(JoystickTest, FingerNearerThanOneFramesWalkIsReachedExactly) {
    f.joystick->speed = 100.0f;
    PressAndDrag({0.001f, 0.0f});
    f.Step(2);
    // Three dragging frames, each covering the whole 0.001 units although speed allows far more.
    EXPECT_NEAR(f.HeroBound().x, 0.003f, 2e-5f);
    EXPECT_NEAR(f.HeroBound().y, 0.0f, 1e-6f);
}

TEST_F(JoystickTest, TouchesBeforeTheStartChangeNothing) {
    f.manager->Run().gameStarted = false;
    const Vec2 ringBefore = f.ScreenAt(f.floatingRing);
    PressAndDrag({1.0f, 1.0f});
    f.Step(10);
    f.Script().Release();
    f.Step(2);
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_TRUE(Near(f.HeroAt(), {}));
    EXPECT_FALSE(f.heroBody->HasPendingMove());
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingRing));
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingKnob));
    EXPECT_EQ(f.ScreenAt(f.floatingRing), ringBefore);
    EXPECT_EQ(f.StepsStarted(), 0);
}

TEST_F(JoystickTest, OnlyTheFirstTouchPlacesOrMovesTheStick) {
    f.Script().Press(kCentre, 0);
    f.Step();
    f.Script().Press(kCentre + Vec2{300.0f, 300.0f}, 1);
    f.Step();
    f.Script().MoveTo(kCentre + Vec2{400.0f, -200.0f}, 1);
    f.Step(5);
    EXPECT_TRUE(Near(f.ScreenAt(f.floatingRing), kCentre));
    EXPECT_TRUE(Near(KnobOffsetPixels(), {}, 1e-3f));
    EXPECT_TRUE(Near(f.HeroBound(), {}));
    EXPECT_TRUE(f.hero->isMoving);  // the first finger rests on the centre
}

TEST_F(JoystickTest, LiftedFingerStillDragsThenTheStickHidesAndTheHeroStops) {
    PressAndDrag({0.0f, 1.0f});
    f.Script().Release();
    const Vec2 before = f.HeroBound();
    f.Step();  // the lift frame still drags
    EXPECT_GT(f.HeroBound().y, before.y);
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingKnob));
    EXPECT_TRUE(f.steps->IsPlaying());
    f.Step();
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingRing));
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingKnob));
    EXPECT_TRUE(f.floatingRing->ActiveSelf());  // hidden by drawing, the objects stay active
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_EQ(f.hero->target, f.HeroAt());
    EXPECT_FALSE(f.steps->IsPlaying());
    f.Step(3);
    EXPECT_TRUE(Near(f.HeroAt(), f.HeroBound()));
    EXPECT_EQ(f.hero->target, f.HeroAt());
}

TEST_F(JoystickTest, RunsBeforeTheHeroSoItFacesThisFramesMove) {
    ASSERT_LT(f.joystick->ExecutionOrder(), f.hero->ExecutionOrder());
    PressAndDrag({-1.0f, 0.2f});
    // The first dragging frame already shows the left body walking.
    EXPECT_TRUE(f.FacingLeft());
    EXPECT_TRUE(f.hero->playerLeftAnim->GetBool("walkingLeft"));
}

TEST_F(JoystickTest, WithTheSoundOffTheWalkingSoundIsNotStartedButAPlayingOneStops) {
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    PressAndDrag({1.0f, 0.0f});
    EXPECT_FALSE(f.steps->IsPlaying());
    f.Script().Release();
    f.Step(2);
    game::RunState::Of(f.GetScene()).SetSoundOn(true);
    PressAndDrag({1.0f, 0.0f});
    ASSERT_TRUE(f.steps->IsPlaying());
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    f.Script().Release();
    f.Step(3);
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_FALSE(f.steps->IsPlaying()) << "a loop left on with the sound off would play for good";
    EXPECT_EQ(f.StepsStarted(), 1);
}

TEST_F(JoystickTest, DisabledStickKeepsItsState) {
    PressAndDrag({1.0f, 0.0f});
    f.ChooseFixedStick();
    f.Script().Release();
    f.Step(3);
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingRing));
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingKnob));
}

// The route searches and the level generation's reach test take a diagonal step between two
// obstacles as open ground, so the hero's feet must pass the gap between the boxes' corners, in
// each of the four ways: else a glass or the dog behind such a gap could never be reached.
TEST(JoystickSqueezeTest, TheStickWalksTheHeroDiagonallyBetweenTwoObstacles) {
    for (const Vec2 way :
         {Vec2{1.0f, -1.0f}, Vec2{1.0f, 1.0f}, Vec2{-1.0f, 1.0f}, Vec2{-1.0f, -1.0f}}) {
        ControlsFixture f;
        f.StartGame();
        for (const Vec2 at : {Vec2{way.x, 0.0f}, Vec2{0.0f, way.y}}) {
            f.GetScene().Spawn(game::LevelTemplates::Obstacle(1, 1.0f), {at.x, at.y, 0.0f});
        }
        f.Script().Press(kCentre);
        f.Step();
        f.Script().MoveTo(kCentre + way * (0.5f * kPpu));
        f.Step(60);  // a second at full speed: about 2.1 fields each way in the open
        EXPECT_GT(f.HeroAt().x * way.x, 1.5f) << "walking " << way.x << ", " << way.y;
        EXPECT_GT(f.HeroAt().y * way.y, 1.5f) << "walking " << way.x << ", " << way.y;
    }
}

}  // namespace
