/*
 * Drives the fixed joystick frame by frame with a scripted finger and checks where the stick
 * stands, how far its knob goes and what the hero does as a result. Being held takes two separate
 * inputs, a finger on the screen and a call that reports the control as pressed, and the tests
 * combine or split them. From there the finger's offset is limited to the reach, gives the knob
 * its place and sets the hero's direction and speed, while the walking sound follows the hold.
 * Stored places and screen sizes have to be set before the first step, because the stick takes its
 * place then.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/run/RunState.h"
#include "support/ControlsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
using testsupport::ControlsFixture;
using testsupport::Near;

constexpr Vec2 kDefaultPlace{756.0f, 324.0f};  // (0.7 × 1080, 0.3 × 1080)
// Both the knob's limit and the distance that gives full speed: a finger 108 pixels from the
// centre pushes at 108 / 216 = 0.5.
constexpr float kReach = 216.0f;               // 1080 / distanceCost 5

// Holds the stick's control with a finger at the stick's default place + offset pixels; the
// finger goes down in the next frame.
void Hold(ControlsFixture& f, Vec2 offset) {
    // Nothing moves until the next step. The offset is counted from the default place, so this
    // helper fits only a stick that stands there.
    f.Script().Press(kDefaultPlace + offset);
    f.fixedStick->OnButtonDown();
}
void LetGo(ControlsFixture& f) {
    // Ends both halves of the hold, the control and the finger. The stick reacts in the next step.
    f.fixedStick->OnButtonUp();
    f.Script().Release();
}
Vec2 KnobOffset(const ControlsFixture& f) {
    // Taking the ring as the origin makes the result independent of where the stick stands on the
    // screen.
    return f.ScreenAt(f.fixedKnob) - f.ScreenAt(f.fixedRing);
}

class FixedJoyStickTest : public ::testing::Test {
protected:
    ControlsFixture f;

    // Tests that build their own fixture do not pass through here and call ChooseFixedStick
    // themselves if they need it. The place tests leave it out, and the stick still takes its
    // place.
    void SetUp() override { f.ChooseFixedStick(); }
};

struct PlaceCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    // Empty means that the key is not written at all, which is different from a stored 0.
    std::optional<float> storedX;
    std::optional<float> storedY;
    Vec2 expected;

    // GoogleTest finds this by its name and prints the case name on a failure instead of the raw
    // bytes of the struct.
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class FixedJoyStickPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FixedJoyStickPlaceTest, StickTakesTheStoredPlaceOnlyWhenBothAreStoredKeptInTheBox) {
    const PlaceCase& c = GetParam();
    ControlsFixture f;
    f.host.GetScreen().width = c.screenWidth;
    f.host.GetScreen().height = c.screenHeight;
    // Different depths for knob and ring show afterwards which of them a depth was taken from.
    f.fixedKnob->transform.localPosition.z = 3.0f;
    f.fixedRing->transform.localPosition.z = 5.0f;
    // With neither coordinate given, no preference store is set up at all.
    if (c.storedX || c.storedY) {
        engine::Preferences& prefs = f.UsePreferences();
        if (c.storedX) {
            prefs.SetFloat("JoystickXPos", *c.storedX);
        }
        if (c.storedY) {
            prefs.SetFloat("JoystickYPos", *c.storedY);
        }
    }
    f.Step();
    const Vec3 knob = f.fixedKnob->transform.Position();
    const Vec3 ring = f.fixedRing->transform.Position();
    // The allowed box spans 0.2 to 0.8 of the width and 0.1 to 0.5 of the height. On 1080 × 1920,
    // a stored (50, 1800) therefore ends at (216, 960).
    EXPECT_TRUE(Near(knob.XY(), c.expected));
    EXPECT_TRUE(Near(ring.XY(), c.expected));
    EXPECT_EQ(knob.z, 3.0f);
    // A stored place moves the ring onto the knob, depth included; the default keeps each depth.
    EXPECT_EQ(ring.z, c.storedX && c.storedY ? 3.0f : 5.0f);
}

// Only stored places are clamped. On 1920 × 1080 the box ends at y = 540, yet the default keeps
// its y of 576, while a stored y of 1700 comes down to 540. The names become part of the test
// names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Places, FixedJoyStickPlaceTest,
    ::testing::Values(
        PlaceCase{"NothingStoredOnAPortraitPhone", 1080, 1920, {}, {}, {756.0f, 324.0f}},
        PlaceCase{"OnlyYStored", 1080, 1920, {}, 900.0f, {756.0f, 324.0f}},
        PlaceCase{"LandscapeUsesTheWidthForBoth", 1920, 1080, {}, {}, {1344.0f, 576.0f}},
        PlaceCase{"BothStored", 1080, 1920, 500.0f, 700.0f, {500.0f, 700.0f}},
        // Half a place (a file edited by hand) would put the stick at the bottom edge.
        PlaceCase{"OnlyXStoredMeansTheDefault", 1080, 1920, 500.0f, {}, {756.0f, 324.0f}},
        // A place saved on another window is kept inside this screen's allowed box.
        PlaceCase{"OffTheBoxIsClampedIntoIt", 1080, 1920, 50.0f, 1800.0f, {216.0f, 960.0f}},
        PlaceCase{"PortraitPlaceOnALandscapeScreen", 1920, 1080, 500.0f, 1700.0f, {500.0f, 540.0f}},
        PlaceCase{"PastTheRightEdge", 720, 1280, 5000.0f, -40.0f, {576.0f, 128.0f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FixedJoyStickPlaceTest, APlaceStoredAsIntsOrNotFiniteCountsAsNone) {
    const struct {
        const char* name;
        std::function<void(engine::Preferences&)> store;
    } cases[] = {
        {"ints",
         [](engine::Preferences& p) {
             // The type counts as well as the value: an int under either key is no coordinate, and
             // one unusable coordinate discards the other, valid one too.
             p.SetInt("JoystickXPos", 400);
             p.SetInt("JoystickYPos", 500);
         }},
        {"x an int",
         [](engine::Preferences& p) {
             p.SetInt("JoystickXPos", 400);
             p.SetFloat("JoystickYPos", 500.0f);
         }},
        {"y infinite",
         [](engine::Preferences& p) {
             p.SetFloat("JoystickXPos", 400.0f);
             p.SetFloat("JoystickYPos", std::numeric_limits<float>::infinity());
         }},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, because the place is read when the stick starts.
        ControlsFixture f;
        c.store(f.UsePreferences());
        f.Step();
        EXPECT_TRUE(Near(f.fixedKnob->transform.Position().XY(), {756.0f, 324.0f})) << c.name;
        EXPECT_TRUE(Near(f.fixedRing->transform.Position().XY(), {756.0f, 324.0f})) << c.name;
    }
}

TEST(FixedJoyStickPlaceTest, NoPreferenceStoreMeansTheDefaultPlace) {
    ControlsFixture f;
    f.Step();
    EXPECT_TRUE(Near(f.ScreenAt(f.fixedRing), kDefaultPlace));
    EXPECT_TRUE(Near(f.ScreenAt(f.fixedKnob), kDefaultPlace));
    EXPECT_FLOAT_EQ(f.fixedStick->distance(), kReach);
}

struct PushCase {
    const char* name;
    Vec2 finger;  // pixels from the centre
    Vec2 knob;    // where the knob ends, pixels from the centre
    // The knob's distance divided by the reach, at most 1: 54 / 216 = 0.25.
    float push;   // fraction of the full speed

    friend void PrintTo(const PushCase& c, std::ostream* os) { *os << c.name; }
};

class FixedJoyStickPushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(FixedJoyStickPushTest, HeroWalksAtSpeedTimesThePushInTheKnobsDirection) {
    const PushCase& c = GetParam();
    ControlsFixture f;
    f.ChooseFixedStick();
    ASSERT_FALSE(f.manager->Run().gameStarted);  // the fixed stick has no test of the game state
    Hold(f, c.finger);
    f.Step(31);  // every frame while held moves the hero, the first one too
    EXPECT_TRUE(Near(KnobOffset(f), c.knob, 1e-3f));
    EXPECT_EQ(f.fixedKnob->transform.Position().z, 0.0f);
    // The knob gives only the direction here, since its length is already in the push. A half push
    // upwards gives 0.5 × kSpeed × 31 / 60 in y.
    const Vec2 expected = c.knob.Normalized() * (ControlsFixture::kSpeed * c.push * 31.0f / 60.0f);
    EXPECT_TRUE(Near(f.HeroBound(), expected, 1e-3f));
    EXPECT_TRUE(Near(f.hero->target, f.HeroBound()));
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(f.steps->IsPlaying());
    // The sound loops through the hold. Starting it again in every frame would bring the count to
    // 31.
    EXPECT_EQ(f.StepsStarted(), 1);
}

// Beyond the reach the offset is scaled and keeps its direction: (300, 400) is 500 long, and 216 /
// 500 = 0.432 turns it into (129.6, 172.8).
INSTANTIATE_TEST_SUITE_P(
    Pushes, FixedJoyStickPushTest,
    ::testing::Values(PushCase{"FullPushBeyondTheReach", {500.0f, 0.0f}, {kReach, 0.0f}, 1.0f},
                      PushCase{"DiagonalBeyondTheReach", {300.0f, 400.0f}, {129.6f, 172.8f}, 1.0f},
                      PushCase{"ExactlyTheReach", {0.0f, -kReach}, {0.0f, -kReach}, 1.0f},
                      PushCase{"HalfPushUp", {0.0f, 108.0f}, {0.0f, 108.0f}, 0.5f},
                      PushCase{"QuarterPushLeft", {-54.0f, 0.0f}, {-54.0f, 0.0f}, 0.25f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(FixedJoyStickTest, KnobFollowsTheMovingFingerWithinItsReach) {
    Hold(f, {0.0f, 0.0f});
    f.Step();
    EXPECT_TRUE(Near(KnobOffset(f), {}));
    EXPECT_TRUE(f.hero->isMoving);  // held at the centre: walking on the spot
    EXPECT_TRUE(Near(f.HeroBound(), {}));
    // The finger moves without a new press. This offset is about 78 pixels long, inside the reach,
    // so the knob sits right under the finger.
    f.Script().MoveTo(kDefaultPlace + Vec2{50.0f, 60.0f});
    f.Step();
    EXPECT_TRUE(Near(KnobOffset(f), {50.0f, 60.0f}));
    f.Script().MoveTo(kDefaultPlace + Vec2{-1000.0f, 0.0f});
    f.Step();
    EXPECT_TRUE(Near(KnobOffset(f), {-kReach, 0.0f}));
}

TEST(FixedJoyStickGlideTest, ReleasedKnobGlidesBackInTheSameFramesWhateverTheFrameRate) {
    for (const int framesPerSecond : {30, 60, 144}) {
        SCOPED_TRACE(framesPerSecond);
        ControlsFixture f(1.0f / static_cast<float>(framesPerSecond));
        f.ChooseFixedStick();
        Hold(f, {kReach, 0.0f});
        f.Step(5);
        LetGo(f);
        int frames = 0;
        // The limit of 100 frames ends the loop if the knob never arrives, and the count below
        // then fails.
        while (!Near(KnobOffset(f), {}, 1e-3f) && frames < 100) {
            f.Step();
            ++frames;
            // Never held: standing, with the target on the hero in every frame.
            ASSERT_FALSE(f.hero->isMoving);
            ASSERT_EQ(f.hero->target, f.HeroAt()) << "frame " << frames;
        }
        // The glide goes by frames and not by time. Ten frames cover 200 px and the eleventh only
        // the 16 left, so the knob stops at the centre without overshooting.
        EXPECT_EQ(frames, 11);  // 216 px at 20 px a frame
        EXPECT_FALSE(f.steps->IsPlaying());
    }
}

TEST_F(FixedJoyStickTest, TargetIsTheHeroesPositionInEveryFrameTheControlIsNotHeld) {
    for (int frame = 0; frame < 5; ++frame) {
        f.Step();
        ASSERT_EQ(f.hero->target, f.HeroAt());
        ASSERT_FALSE(f.hero->isMoving);
    }
    // Even when the hero is pushed about by something else.
    f.hero->Object().transform.SetPosition({2.0f, -1.0f, 0.0f});
    f.Step();
    // A target left at the old place would send the hero walking back there.
    EXPECT_EQ(f.hero->target, (Vec2{2.0f, -1.0f}));
}

TEST_F(FixedJoyStickTest, WithTheSoundOffTheWalkingSoundIsNotStartedButAPlayingOneStops) {
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    Hold(f, {kReach, 0.0f});
    f.Step(3);
    EXPECT_FALSE(f.steps->IsPlaying());
    LetGo(f);
    // The release is worked off with the sound still off, so the next hold is a fresh start with
    // the sound on.
    f.Step();
    game::RunState::Of(f.GetScene()).SetSoundOn(true);
    Hold(f, {kReach, 0.0f});
    f.Step(3);
    ASSERT_TRUE(f.steps->IsPlaying());
    game::RunState::Of(f.GetScene()).SetSoundOn(false);
    LetGo(f);
    f.Step(3);
    EXPECT_FALSE(f.hero->isMoving);
    EXPECT_FALSE(f.steps->IsPlaying()) << "a loop left on with the sound off would play for good";
    // Only the second hold started the sound; the first one, with the sound off, adds nothing.
    EXPECT_EQ(f.StepsStarted(), 1);
}

TEST_F(FixedJoyStickTest, FreezesWhileTheFloatingStickIsEnabled) {
    Hold(f, {kReach, 0.0f});
    f.Step(3);
    ASSERT_TRUE(f.steps->IsPlaying());
    const Vec2 knob = f.ScreenAt(f.fixedKnob);
    // From here on the fixed stick does nothing, not even for a release: knob, sound and isMoving
    // all stay as the last active frame left them.
    f.joystick->SetEnabled(true);  // the game has not started, so the floating one rests too
    f.Step(2);
    LetGo(f);
    f.Step(5);
    EXPECT_EQ(f.ScreenAt(f.fixedKnob), knob);
    EXPECT_TRUE(f.steps->IsPlaying());
    EXPECT_TRUE(f.hero->isMoving);
    const Vec2 bound = f.HeroBound();
    f.Step(3);
    EXPECT_EQ(f.HeroBound(), bound);
}

TEST_F(FixedJoyStickTest, HeldWithoutAFingerDoesNothing) {
    Hold(f, {kReach, 0.0f});
    f.Step(3);
    f.Script().Release();  // the finger goes, the control still reports held
    // Two frames pass before the values are noted, so a change in the frame of the release itself
    // is not mistaken for movement.
    f.Step(2);
    const Vec2 knob = f.ScreenAt(f.fixedKnob);
    const Vec2 bound = f.HeroBound();
    f.Step(5);
    EXPECT_EQ(f.ScreenAt(f.fixedKnob), knob);
    EXPECT_TRUE(Near(KnobOffset(f), {kReach, 0.0f}));
    EXPECT_EQ(f.HeroBound(), bound);
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_TRUE(f.steps->IsPlaying());
}

TEST_F(FixedJoyStickTest, AButtonOverTheStickDrivesItFromTheFirstFrame) {
    // The knob lies over the ring and would catch the touch before the button on the ring.
    f.fixedKnob->GetComponent<engine::Image>()->raycastTarget = false;  // lets touches through
    auto& button = f.fixedRing->AddComponent<engine::Button>();
    button.onPress = [&] { f.fixedStick->OnButtonDown(); };
    button.onRelease = [&] { f.fixedStick->OnButtonUp(); };
    f.Step();  // start: the stick takes its place
    f.Script().Press(kDefaultPlace + Vec2{20.0f, 0.0f});
    f.Step();
    // One step after the press the hero is already on his way, so the button's callback has to run
    // before the stick's update in the same frame.
    EXPECT_TRUE(f.fixedStick->isPressed);
    EXPECT_TRUE(f.hero->isMoving);
    EXPECT_GT(f.HeroBound().x, 0.0f);
    f.Script().MoveTo(kDefaultPlace + Vec2{0.0f, 400.0f});  // the button keeps the finger
    f.Step();
    EXPECT_TRUE(Near(KnobOffset(f), {0.0f, kReach}));
    f.Script().Release();
    f.Step();
    EXPECT_FALSE(f.fixedStick->isPressed);
    EXPECT_FALSE(f.hero->isMoving);
}

TEST_F(FixedJoyStickTest, RunsBeforeTheHeroSoItFacesThisFramesMove) {
    // The lower order runs first. The stick has to set this frame's move before the hero picks his
    // side, or he would turn a frame late.
    ASSERT_LT(f.fixedStick->ExecutionOrder(), f.hero->ExecutionOrder());
    Hold(f, {-kReach, 10.0f});
    f.Step();
    EXPECT_TRUE(f.FacingLeft());
    EXPECT_TRUE(f.hero->playerLeftAnim->GetBool("walkingLeft"));
}

TEST_F(FixedJoyStickTest, UnusableReachIsReportedAndDoesNotMoveTheHero) {
    // The reach is the width divided by this value, so zero gives no usable one. It has to be set
    // before the first step.
    f.fixedStick->distanceCost = 0.0f;
    Hold(f, {kReach, 0.0f});
    f.Step(3);
    // One message for three held frames: the problem is not reported again in every frame.
    EXPECT_EQ(f.GetScene().Logger().CountContaining("distanceCost must be positive"), 1);
    EXPECT_EQ(f.fixedStick->distance(), 0.0f);
    EXPECT_TRUE(Near(f.HeroBound(), {}));
    EXPECT_TRUE(Near(KnobOffset(f), {}));
}

}  // namespace
