/*
 * Drives a CameraFollow component frame by frame in a headless scene and checks where the camera
 * ends up. The shared fixture builds the hero and the camera, and the first Step starts the
 * component, which reads the stored mode and centres the view; preferences, bounds and screen size
 * therefore have to be in place before that step. From then on a test moves the hero, steps the
 * host and reads back the camera's position and the initializeFollow flag, which is true while a
 * delayed glide is under way. Parameterised suites cover the stored modes, the edges of the middle
 * zone, a removed hero and the meadow's bounds.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Rect.h"
#include "game/controls/CameraFollow.h"
#include "support/ControlsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CameraFollow;
using testsupport::Near;

constexpr float kFollowSpeed = 2.0f;
constexpr float kFrame = 1.0f / 60.0f;
// The longest way the camera may glide in one frame: 2 / 60, about 0.0333 units.
constexpr float kPerFrame = kFollowSpeed * kFrame;
// The middle zone's half sizes on 1080 × 1920 at 192 pixels a unit: 270 and 480 pixels.
constexpr float kZoneHalfWidth = 1.40625f;
constexpr float kZoneHalfHeight = 2.5f;

// A camera 10 units in front of a plain hero object at (3, 1).
class CameraFollowTest : public ::testing::Test {
protected:
    // Declared before host so that it is destroyed after it: the scene is handed a pointer to this
    // store and must not outlive it.
    std::optional<engine::Preferences> prefs;
    engine::Headless host{kFrame};
    // A reference into the scene, so it must not be used once a test has destroyed the object and
    // the frame has ended.
    engine::GameObject& hero = host.GetScene().CreateObject("Hero");
    engine::GameObject& cameraObject = host.GetScene().CreateObject("Main Camera");
    CameraFollow* follow = nullptr;

    // Builds the scene without running a frame. The component starts in the test's first Step,
    // which leaves each test room to add a store, bounds or another screen size first.
    void SetUp() override {
        host.GetScene().Logger().SetEcho(false);
        host.GetScene().Logger().SetCapture(true);
        hero.transform.localPosition = {3.0f, 1.0f, 0.0f};
        cameraObject.tag = "MainCamera";
        cameraObject.transform.localPosition = {0.0f, 0.0f, -10.0f};
        cameraObject.AddComponent<engine::Camera>();
        follow = &cameraObject.AddComponent<CameraFollow>();
        follow->player = &hero;
        follow->followSpeed = kFollowSpeed;
    }

    // Opens a store on a path in a folder that nothing here creates, so it begins without keys,
    // and registers it with the scene. The mode is read at start, so call this before the first
    // Step. Each call replaces the store, and values set earlier are gone.
    engine::Preferences& Store() {
        prefs.emplace(engine::Preferences::Open(::testing::TempDir() +
                                                "glimmerfield-no-such-folder/preferences.json"));
        host.GetScene().SetService<engine::Preferences>(&*prefs);
        return *prefs;
    }
    // Starts in delayed mode, as a stored "fixCamera" 0 makes it.
    void StartDelayed() {
        Store().SetInt("fixCamera", 0);
        host.Step();
        // A failed ASSERT in a helper returns from the helper only; the calling test would carry
        // on.
        ASSERT_FALSE(follow->fixedCamera);
    }
    Vec3 CameraAt() const { return cameraObject.transform.Position(); }
    void PlaceHero(Vec2 at) { hero.transform.SetPosition({at, 0.0f}); }
};

// No store is registered here, so this is the fixed mode. The camera takes x and y from the hero
// at (3, 1, 0) and keeps its own z of -10.
TEST_F(CameraFollowTest, StartCentresOnTheHeroKeepingTheDepth) {
    host.Step();
    EXPECT_EQ(CameraAt(), (Vec3{3.0f, 1.0f, -10.0f}));
}

// Only an absent key or exactly 1 means fixed. The values 2 and -1 are there to tell a comparison
// with 1 from a test for non-zero or for positive.
struct ModeCase {
    const char* name;
    std::optional<int> stored;  // none: no key; the store itself is always there
    bool fixed;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages rather than the bytes of the struct.
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CameraFollowModeTest : public CameraFollowTest,
                             public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CameraFollowModeTest, StoredOptionChoosesTheMode) {
    engine::Preferences& store = Store();
    if (GetParam().stored) {
        store.SetInt("fixCamera", *GetParam().stored);
    }
    follow->fixedCamera = !GetParam().fixed;  // start decides, whatever the scene said
    host.Step();
    EXPECT_EQ(follow->fixedCamera, GetParam().fixed);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraFollowModeTest,
                         ::testing::Values(ModeCase{"Absent", {}, true}, ModeCase{"One", 1, true},
                                           ModeCase{"Zero", 0, false}, ModeCase{"Two", 2, false},
                                           ModeCase{"MinusOne", -1, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CameraFollowTest, WithoutAPreferenceStoreTheCameraIsFixed) {
    host.Step();
    EXPECT_TRUE(follow->fixedCamera);
}

TEST_F(CameraFollowTest, FixedModeCentresOnTheHeroEveryFrameAlsoWhenItIsHidden) {
    host.Step();
    PlaceHero({-4.0f, 7.5f});
    host.Step();
    EXPECT_EQ(CameraAt(), (Vec3{-4.0f, 7.5f, -10.0f}));
    hero.SetActive(false);  // a dead hero: the camera stays on where it was
    host.Step(3);
    EXPECT_EQ(CameraAt(), (Vec3{-4.0f, 7.5f, -10.0f}));
    PlaceHero({1.0f, 2.0f});  // placed again while hidden, before a revive
    host.Step();
    EXPECT_EQ(CameraAt(), (Vec3{1.0f, 2.0f, -10.0f}));
}

// Every offset is taken from the same resting point, which holds only because the camera has not
// moved in between. The third one, (1.4, -2.4), comes close to the limits of 1.40625 and 2.5.
TEST_F(CameraFollowTest, DelayedModeRestsWhileTheHeroWalksInTheMiddleZone) {
    StartDelayed();
    const Vec3 rest = CameraAt();
    for (const Vec2 offset :
         {Vec2{0.5f, 0.5f}, Vec2{-1.0f, 2.0f}, Vec2{1.4f, -2.4f}, Vec2{-1.4f, -1.0f}}) {
        PlaceHero(rest.XY() + offset);
        host.Step();
        ASSERT_EQ(CameraAt(), rest);
        ASSERT_FALSE(follow->initializeFollow);
    }
}

struct EdgeCase {
    const char* name;
    Vec2 offset;  // from the camera, world units
    bool follows;

    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class CameraFollowEdgeTest : public CameraFollowTest,
                             public ::testing::WithParamInterface<EdgeCase> {};

// The camera rests at (3, 1), and the half sizes are exact in binary, so the hero lands precisely
// on the edge: 3 + 1.40625 = 4.40625. Standing there must not start a glide; a hero beyond it must
// move the camera in that same frame.
TEST_P(CameraFollowEdgeTest, HeroOnTheZonesEdgeIsInside) {
    StartDelayed();
    const Vec3 rest = CameraAt();
    PlaceHero(rest.XY() + GetParam().offset);
    host.Step();
    EXPECT_EQ(follow->initializeFollow, GetParam().follows);
    EXPECT_EQ(CameraAt() != rest, GetParam().follows);
}

// Just under two pixels at 192 pixels a unit: far above float rounding at these coordinates, yet
// close enough to pin the edge down.
constexpr float kOut = 0.01f;
INSTANTIATE_TEST_SUITE_P(
    Edges, CameraFollowEdgeTest,
    ::testing::Values(EdgeCase{"Right", {kZoneHalfWidth, 0.0f}, false},
                      EdgeCase{"BeyondRight", {kZoneHalfWidth + kOut, 0.0f}, true},
                      EdgeCase{"Left", {-kZoneHalfWidth, 0.0f}, false},
                      EdgeCase{"BeyondLeft", {-kZoneHalfWidth - kOut, 0.0f}, true},
                      EdgeCase{"Top", {0.0f, kZoneHalfHeight}, false},
                      EdgeCase{"AboveTop", {0.0f, kZoneHalfHeight + kOut}, true},
                      EdgeCase{"Bottom", {0.0f, -kZoneHalfHeight}, false},
                      EdgeCase{"BelowBottom", {0.0f, -kZoneHalfHeight - kOut}, true},
                      EdgeCase{"Corner", {kZoneHalfWidth, -kZoneHalfHeight}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Leaving the zone starts a glide, but coming back into it does not end one. The hero steps out to
// 1.6, past 1.40625, then returns to 1.3, and the camera still has to travel the whole 1.3 units
// before it rests.
TEST_F(CameraFollowTest, DelayedModeKeepsGlidingUntilCentredOnAHeroBackInsideTheZone) {
    StartDelayed();
    const Vec3 rest = CameraAt();  // (3, 1)
    PlaceHero({rest.x + 1.6f, rest.y});
    host.Step();
    ASSERT_TRUE(follow->initializeFollow);
    EXPECT_TRUE(Near(CameraAt().XY(), {rest.x + kPerFrame, rest.y}));
    PlaceHero({rest.x + 1.3f, rest.y});  // just inside again, and standing
    // Counts the step already taken above. The limit of 200 ends the loop if the glide never does.
    int frames = 1;
    while (follow->initializeFollow && frames < 200) {
        const Vec3 before = CameraAt();
        host.Step();
        ++frames;
        // Constant speed all the way, the last step reaching the hero exactly.
        ASSERT_LE(engine::Distance(before, CameraAt()), kPerFrame + 1e-5f);
        ASSERT_EQ(CameraAt().z, -10.0f);
    }
    EXPECT_NEAR(frames, 39, 1);  // 1.3 units at 2 units a second
    EXPECT_TRUE(Near(CameraAt().XY(), {rest.x + 1.3f, rest.y}));
    const Vec3 arrived = CameraAt();
    // Measured from the camera's new place the hero is only (0.7, 1.0) away, so the zone has moved
    // along with the camera.
    PlaceHero({rest.x + 2.0f, rest.y + 1.0f});  // walking within the new zone
    host.Step(5);
    EXPECT_EQ(CameraAt(), arrived);
}

// The hero gains 0.0667 units a frame and passes the zone's edge in the 22nd. From then on the
// camera covers 0.0333 a frame, so the gap grows steadily, to about 4.7 units after 120 frames;
// closing it takes some 141 more, well within the 600 allowed below.
TEST_F(CameraFollowTest, DelayedModeLagsBehindAFastHeroWithoutPauseUntilItStops) {
    StartDelayed();
    const float heroPerFrame = 4.0f * kFrame;  // twice the camera's speed
    float lastGap = 0.0f;
    bool setOff = false;
    for (int frame = 0; frame < 120; ++frame) {
        PlaceHero(hero.transform.Position().XY() + Vec2{heroPerFrame, 0.0f});
        const Vec3 before = CameraAt();
        host.Step();
        const float gap = hero.transform.Position().x - CameraAt().x;
        if (setOff) {
            ASSERT_NEAR(CameraAt().x - before.x, kPerFrame, 1e-5f) << "frame " << frame;
            ASSERT_GT(gap, lastGap);
        }
        // Latched after the checks, so they begin one frame after the camera sets off, when
        // lastGap already holds a gap from the glide.
        setOff = setOff || follow->initializeFollow;
        lastGap = gap;
    }
    // Without this the test would pass with none of the loop's checks run, had the camera never
    // set off.
    ASSERT_TRUE(setOff);
    EXPECT_TRUE(follow->initializeFollow);
    // The hero stops: caught up with, the camera rests on it.
    ASSERT_TRUE(host.StepUntil([&] { return !follow->initializeFollow; }, 600));
    EXPECT_TRUE(Near(CameraAt().XY(), hero.transform.Position().XY()));
    EXPECT_EQ(CameraAt().z, -10.0f);
}

TEST_F(CameraFollowTest, SwitchingModesKeepsTheGlide) {
    StartDelayed();
    PlaceHero({10.0f, 1.0f});
    host.Step();
    ASSERT_TRUE(follow->initializeFollow);
    // Flips fixedCamera; the second call below flips it back. The hero is 7 units away, so the
    // next fixed frame has to jump where a glide would cover 0.0333.
    follow->ReactOnFixCameraButtonClickedEvent();
    EXPECT_TRUE(follow->fixedCamera);
    host.Step();
    EXPECT_EQ(CameraAt(), (Vec3{10.0f, 1.0f, -10.0f}));
    EXPECT_TRUE(follow->initializeFollow);  // fixed mode does not touch it
    follow->ReactOnFixCameraButtonClickedEvent();
    EXPECT_FALSE(follow->fixedCamera);
    host.Step();  // already centred: the glide ends at once
    EXPECT_FALSE(follow->initializeFollow);
}

class CameraFollowRemovedHeroTest : public CameraFollowTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(CameraFollowRemovedHeroTest, RemovedHeroLeavesTheCameraWhereItIs) {
    host.Step();
    // Set after the first step, because start would overwrite it.
    follow->fixedCamera = GetParam();
    PlaceHero({20.0f, 1.0f});
    host.GetScene().Destroy(hero);  // gone at the end of this frame
    host.Step();
    // Read only now, since the hero still exists during the frame that destroys it and the camera
    // may move towards it. With the hero left 17 units away, any further following would show.
    const Vec3 before = CameraAt();
    host.Step(3);
    EXPECT_EQ(follow->player.Get(), nullptr);
    EXPECT_EQ(CameraAt(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraFollowRemovedHeroTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Fixed" : "Delayed"; });

// The view keeps inside the meadow's hedge: on 1080 × 1920 at orthographic size 5 it is 5.625 ×
// 10 units, on 1920 × 1080 17.78 × 10.
constexpr float kHalfViewPortrait = 2.8125f;
constexpr float kHalfViewLandscape = 8.888889f;
constexpr engine::Rect kMeadow{{-10.0f, -8.0f}, {10.0f, 8.0f}};

// heroStart must be a point where the view already fits the meadow, because the test expects the
// camera to start exactly there.
struct ClampCase {
    const char* name;
    engine::Rect meadow;
    engine::Screen screen;
    Vec2 heroStart;  // where the camera starts, centred
    Vec2 heroEnd;    // where the hero then stands still
    Vec2 camera;     // where the camera rests at last

    friend void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }
};

const ClampCase kClampCases[] = {
    {"Inside", kMeadow, {1080, 1920}, {0.0f, 0.0f}, {5.0f, -2.8f}, {5.0f, -2.8f}},
    {"Left",
     kMeadow,
     {1080, 1920},
     {0.0f, 0.0f},
     {-9.5f, 0.0f},
     {-10.0f + kHalfViewPortrait, 0.0f}},
    {"Right", kMeadow, {1080, 1920}, {0.0f, 0.0f}, {9.5f, 2.0f}, {10.0f - kHalfViewPortrait, 2.0f}},
    {"Top", kMeadow, {1080, 1920}, {0.0f, 0.0f}, {1.0f, 7.5f}, {1.0f, 3.0f}},
    {"Bottom", kMeadow, {1080, 1920}, {0.0f, 0.0f}, {-2.0f, -7.9f}, {-2.0f, -3.0f}},
    {"TopLeftCorner",
     kMeadow,
     {1080, 1920},
     {0.0f, 0.0f},
     {-9.9f, 7.9f},
     {-10.0f + kHalfViewPortrait, 3.0f}},
    // Smaller than the view both ways: centred on the meadow wherever the hero goes.
    {"SmallMeadowCentred",
     {{1.0f, -4.0f}, {5.0f, 2.0f}},
     {1080, 1920},
     {3.0f, -1.0f},
     {4.8f, 1.8f},
     {3.0f, -1.0f}},
    // Wider than the view but lower: held at the side, centred up and down.
    {"WideLowMeadow",
     {{-10.0f, -2.0f}, {10.0f, 4.0f}},
     {1080, 1920},
     {0.0f, 1.0f},
     {9.0f, 3.5f},
     {10.0f - kHalfViewPortrait, 1.0f}},
    {"LandscapeCorner",
     kMeadow,
     {1920, 1080},
     {0.0f, 0.0f},
     {-9.5f, 7.5f},
     {-10.0f + kHalfViewLandscape, 3.0f}},
};

class CameraFollowClampTest : public CameraFollowTest,
                              public ::testing::WithParamInterface<std::tuple<ClampCase, bool>> {
protected:
    const ClampCase& Case() const { return std::get<0>(GetParam()); }
    bool Fixed() const { return std::get<1>(GetParam()); }
    // No part of the view lies beyond the meadow where the meadow is the larger.
    ::testing::AssertionResult ViewInside() const {
        // Works out the view from the case's screen and the orthographic size of 5, not from the
        // component's own figures. An axis on which the meadow is smaller than the view is
        // skipped, as with a width of 4 against 5.625; the final position covers that one.
        const engine::Rect& m = Case().meadow;
        const float halfHeight = 5.0f;
        const float halfWidth = halfHeight * static_cast<float>(Case().screen.width) /
                                static_cast<float>(Case().screen.height);
        const Vec3 at = CameraAt();
        constexpr float kSlack = 1e-4f;
        if (m.Width() >= 2.0f * halfWidth &&
            (at.x - halfWidth < m.min.x - kSlack || at.x + halfWidth > m.max.x + kSlack)) {
            return ::testing::AssertionFailure()
                   << "the view spans x " << at.x - halfWidth << " to " << at.x + halfWidth;
        }
        if (m.Height() >= 2.0f * halfHeight &&
            (at.y - halfHeight < m.min.y - kSlack || at.y + halfHeight > m.max.y + kSlack)) {
            return ::testing::AssertionFailure()
                   << "the view spans y " << at.y - halfHeight << " to " << at.y + halfHeight;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(CameraFollowClampTest, TheViewStaysInsideTheHedge) {
    host.GetScreen() = Case().screen;
    follow->meadowBounds = Case().meadow;
    PlaceHero(Case().heroStart);
    Store().SetInt("fixCamera", Fixed() ? 1 : 0);
    host.Step();
    ASSERT_TRUE(Near(CameraAt().XY(), Case().heroStart));
    PlaceHero(Case().heroEnd);
    host.Step();
    ASSERT_TRUE(ViewInside());
    for (int frame = 0; frame < 1000 && follow->initializeFollow; ++frame) {
        host.Step();
        ASSERT_TRUE(ViewInside()) << "frame " << frame;
    }
    // Delayed mode comes to rest where the view meets the hedge rather than gliding on.
    EXPECT_FALSE(follow->initializeFollow);
    EXPECT_TRUE(Near(CameraAt().XY(), Case().camera))
        << "camera at " << CameraAt().x << ", " << CameraAt().y;
    EXPECT_EQ(CameraAt().z, -10.0f);
}

// Runs each case in both modes, with names such as LeftDelayed and LeftFixed.
INSTANTIATE_TEST_SUITE_P(Clamp, CameraFollowClampTest,
                         ::testing::Combine(::testing::ValuesIn(kClampCases), ::testing::Bool()),
                         [](const auto& testInfo) {
                             return std::string(std::get<0>(testInfo.param).name) +
                                    (std::get<1>(testInfo.param) ? "Fixed" : "Delayed");
                         });

// A resting camera is held again when the window turns: the wider view needs more room.
TEST_F(CameraFollowTest, TurningTheWindowHoldsTheViewInsideAgain) {
    // Bounds and hero come before the start, so the first frame already holds the camera at x =
    // -7.1875 instead of the hero's -9.5. After the turn a single step must bring it to -1.1111,
    // about 6 units at once: the hold is not limited to the follow speed.
    follow->meadowBounds = kMeadow;
    PlaceHero({-9.5f, 0.0f});
    StartDelayed();
    ASSERT_TRUE(Near(CameraAt().XY(), {-10.0f + kHalfViewPortrait, 0.0f}));
    host.GetScreen() = engine::Screen{1920, 1080};
    host.Step();
    EXPECT_TRUE(Near(CameraAt().XY(), {-10.0f + kHalfViewLandscape, 0.0f}));
}

}  // namespace
