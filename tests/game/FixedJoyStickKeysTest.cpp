/*
 * Turns scripted key presses into a steering direction and follows that direction through to the
 * hero, the knob and the walking sound. The first tests ask SteeringKeys directly, after one frame
 * has taken in the script. The others run whole frames with either the fixed or the floating stick
 * chosen, and check that a finger takes precedence over held keys. Scripted keys stay down until
 * they are lifted, so a test can silence them and see them work again without a new press.
 */
#include "engine/input/Key.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/SteeringKeys.h"
#include "support/ControlsFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Key;
using engine::Vec2;
using game::SteeringKeys;
using testsupport::ControlsFixture;
using testsupport::Near;

// 0.7 and 0.3 of a screen width of 1080 pixels; the reach below is a fifth of that width.
constexpr Vec2 kDefaultPlace{756.0f, 324.0f};
constexpr float kReach = 216.0f;
// 1/√2, the size of each part of a unit vector at 45 degrees.
constexpr float kDiagonal = 0.70710678f;

void Press(ControlsFixture& f, std::initializer_list<Key> keys) {
    for (const Key key : keys) {
        f.Script().KeyDown(key);
    }
}
void Lift(ControlsFixture& f, std::initializer_list<Key> keys) {
    for (const Key key : keys) {
        f.Script().KeyUp(key);
    }
}
// Measured from the ring, so the result is the push alone and does not depend on where the stick
// stands.
Vec2 KnobOffset(const ControlsFixture& f) {
    return f.ScreenAt(f.fixedKnob) - f.ScreenAt(f.fixedRing);
}

struct KeysCase {
    const char* name;
    std::vector<Key> keys;
    Vec2 direction;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }
};

class SteeringKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SteeringKeysTest, HeldKeysPointOneWay) {
    ControlsFixture f;
    for (const Key key : GetParam().keys) {
        f.Script().KeyDown(key);
    }
    f.Step();
    EXPECT_TRUE(Near(SteeringKeys::Direction(f.GetScene()), GetParam().direction, 1e-6f));
}

// GoogleTest builds the test names from the strings returned by the lambda, so each must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, SteeringKeysTest,
    ::testing::Values(
        KeysCase{"None", {}, {}}, KeysCase{"Right", {Key::Right}, {1.0f, 0.0f}},
        KeysCase{"D", {Key::D}, {1.0f, 0.0f}},
        KeysCase{"ArrowAndLetterTogether", {Key::Right, Key::D}, {1.0f, 0.0f}},
        KeysCase{"Left", {Key::A}, {-1.0f, 0.0f}}, KeysCase{"Up", {Key::W}, {0.0f, 1.0f}},
        KeysCase{"Down", {Key::Down}, {0.0f, -1.0f}},
        KeysCase{"UpLeftIsAUnitDiagonal", {Key::Up, Key::A}, {-kDiagonal, kDiagonal}},
        KeysCase{"OppositesCancel", {Key::Left, Key::D}, {}},
        KeysCase{"OppositesCancelOnOneAxisOnly", {Key::W, Key::S, Key::Right}, {1.0f, 0.0f}},
        KeysCase{"OtherKeysDoNothing", {Key::Space, Key::Escape}, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SteeringKeysTouchTest, AFingerOnTheScreenOrAFocusedTextFieldSilenceTheKeys) {
    ControlsFixture f;
    Press(f, {Key::Right});
    // Right stays held for the whole test, so each zero direction below comes from the finger or
    // the text field and not from a lifted key.
    f.Script().Press({100.0f, 1800.0f});
    f.Step();
    EXPECT_EQ(SteeringKeys::Direction(f.GetScene()), Vec2{});
    f.Script().Release();
    f.Step();  // the lift frame still has the touch
    f.Step();
    EXPECT_EQ(SteeringKeys::Direction(f.GetScene()), (Vec2{1.0f, 0.0f}));
    engine::GameObject& canvas = *f.fixedRing->Parent();
    auto& field = engine::RectTransform::Create(f.GetScene(), "Level", &canvas, {0.0f, 300.0f},
                                                {400.0f, 100.0f})
                      .Object()
                      .AddComponent<engine::InputField>();
    field.Focus();
    f.Step();
    EXPECT_EQ(SteeringKeys::Direction(f.GetScene()), Vec2{});
}

class FixedJoyStickKeysTest : public ::testing::Test {
protected:
    ControlsFixture f;
};

TEST_F(FixedJoyStickKeysTest, KeysPushTheFixedStickFullyAndLettingGoGlidesItBack) {
    f.ChooseFixedStick();
    Press(f, {Key::Right});
    // 30 frames of 1/60 s make half a second, hence half of kSpeed as the distance walked.
    f.Step(30);
    EXPECT_TRUE(Near(KnobOffset(f), {kReach, 0.0f}, 1e-3f));
    EXPECT_TRUE(Near(f.HeroBound(), {ControlsFixture::kSpeed * 0.5f, 0.0f}, 1e-3f));
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(f.steps->IsPlaying());
    Lift(f, {Key::Right});
    f.Step();
    EXPECT_TRUE(Near(KnobOffset(f), {kReach - ControlsFixture::kGoBackSpeed, 0.0f}, 1e-3f));
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_EQ(f.hero->target, f.HeroAt());
    EXPECT_FALSE(f.steps->IsPlaying());
    // The glide is a fixed number of pixels per frame. At 20 a frame, the first frame leaves 196
    // of the 216 pixels, and ten more frames cover them with the last step cut short at the
    // centre.
    f.Step(10);
    EXPECT_TRUE(Near(KnobOffset(f), {}, 1e-3f));
}

TEST_F(FixedJoyStickKeysTest, TwoKeysWalkTheDiagonalAtFullSpeed) {
    f.ChooseFixedStick();
    Press(f, {Key::W, Key::D});
    // One second of walking. If the two keys were added without scaling, each axis would cover the
    // whole of kSpeed and the hero would go about 1.41 times too fast.
    f.Step(60);
    EXPECT_TRUE(Near(KnobOffset(f), {kReach * kDiagonal, kReach * kDiagonal}, 1e-2f));
    EXPECT_TRUE(Near(f.HeroBound(),
                     {ControlsFixture::kSpeed * kDiagonal, ControlsFixture::kSpeed * kDiagonal},
                     1e-3f));
}

TEST_F(FixedJoyStickKeysTest, AFingerOnTheStickTakesOverFromTheKeys) {
    f.ChooseFixedStick();
    Press(f, {Key::Right});
    f.Step(5);
    const Vec2 before = f.HeroBound();
    // The Right key is still down here. The finger pushes straight up, so an unchanged x shows
    // that the key adds nothing to the finger's direction.
    f.Script().Press(kDefaultPlace + Vec2{0.0f, kReach});
    f.fixedStick->OnButtonDown();
    f.Step(10);
    EXPECT_TRUE(Near(KnobOffset(f), {0.0f, kReach}, 1e-3f));
    EXPECT_NEAR(f.HeroBound().x, before.x, 1e-5f);
    EXPECT_NEAR(f.HeroBound().y, before.y + ControlsFixture::kSpeed * 10.0f / 60.0f, 1e-3f);
    EXPECT_EQ(f.StepsStarted(), 1);  // one walk, never restarted between keys and finger
}

TEST_F(FixedJoyStickKeysTest, AFingerAnywhereElseStopsTheKeys) {
    f.ChooseFixedStick();
    Press(f, {Key::Left});
    f.Step(5);
    f.Script().Press({100.0f, 1800.0f});  // a button far from the stick, say
    f.Step();
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_FALSE(f.steps->IsPlaying());
    f.Script().Release();
    // Two frames are needed: the first still sees the lifted finger, and in the second the held
    // Left key steers again.
    f.Step(2);
    EXPECT_TRUE(f.hero->isMoving);
}

TEST_F(FixedJoyStickKeysTest, WithTheFloatingStickChosenKeysSteerOnceTheRunHasStarted) {
    // No ChooseFixedStick here, so the fixture's own choice, the floating stick, is in force.
    // Unlike the fixed one it waits for the game to start, and the keys wait with it.
    Press(f, {Key::Down});
    f.Step(10);
    EXPECT_TRUE(Near(f.HeroBound(), {}));  // not started: nothing
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_EQ(f.StepsStarted(), 0);

    const Vec2 fixedKnob = f.ScreenAt(f.fixedKnob);
    f.StartGame();
    f.Step(60);
    EXPECT_TRUE(Near(f.HeroBound(), {0.0f, -ControlsFixture::kSpeed}, 1e-3f));
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(f.steps->IsPlaying());
    EXPECT_EQ(f.StepsStarted(), 1);
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingRing));
    EXPECT_FALSE(ControlsFixture::Drawn(f.floatingKnob));
    EXPECT_EQ(f.ScreenAt(f.fixedKnob), fixedKnob);  // the unchosen stick stays frozen

    Lift(f, {Key::Down});
    f.Step();
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_EQ(f.hero->target, f.HeroAt());
    EXPECT_FALSE(f.steps->IsPlaying());
}

TEST_F(FixedJoyStickKeysTest, WithTheFloatingStickChosenAFingerTakesOverFromTheKeys) {
    f.StartGame();
    Press(f, {Key::Right});
    f.Step(5);
    const Vec2 before = f.HeroBound();
    const Vec2 centre = f.ScreenOf(f.HeroAt());
    // The finger lands on the hero's own place on the screen, with Right still held. This first
    // frame only sets the floating stick down, so neither the key nor the finger may move the hero
    // in it.
    f.Script().Press(centre);
    f.Step();
    EXPECT_TRUE(Near(f.HeroBound(), before));  // placing the stick moves nobody
    EXPECT_TRUE(ControlsFixture::Drawn(f.floatingRing));
    f.Script().MoveTo(centre + Vec2{0.0f, ControlsFixture::kPixelsPerUnit});
    f.Step(10);
    EXPECT_NEAR(f.HeroBound().x, before.x, 1e-5f);
    EXPECT_NEAR(f.HeroBound().y, before.y + ControlsFixture::kSpeed * 10.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(f.steps->IsPlaying());
    // The sound keeps running through the change from keys to finger, even across the frame in
    // which nobody moved.
    EXPECT_EQ(f.StepsStarted(), 1);
}

}  // namespace
