/*
 * Steps a scene with a camera and a hero frame by frame and checks how the camera moves in its two
 * modes. In fixed mode it is centred on the hero each frame; in delayed mode it rests until the
 * hero leaves a middle zone, then glides at constant speed until it is centred again. The mode is
 * chosen at the first frame from the stored "fixCamera" value, so a test must fill the store
 * before stepping and may set fixedCamera directly only afterwards. The flag initializeFollow
 * tells whether a glide is under way.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Headless.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "game/controls/CameraFollow.h"
#include "support/ControlsFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CameraFollow;
using testsupport::Near;

constexpr float kFollowSpeed = 2.0f;
constexpr float kFrame = 1.0f / 60.0f;
// 2 units a second at 60 frames a second is 1/30, about 0.0333 units a frame.
constexpr float kPerFrame = kFollowSpeed * kFrame;
// The middle zone's half sizes on 1080 × 1920 at 192 pixels a unit: 270 and 480 pixels.
constexpr float kZoneHalfWidth = 1.40625f;
constexpr float kZoneHalfHeight = 2.5f;

// A camera 10 units in front of a plain hero object at (3, 1).
class CameraFollowTest : public ::testing::Test {
protected:
    // Empty unless a test calls Store. It is declared before the host because the scene keeps a
    // pointer to its content, and members are destroyed in reverse order, so the store outlives
    // the scene.
    std::optional<engine::Preferences> prefs;
    engine::Headless host{kFrame};
    engine::GameObject& hero = host.GetScene().CreateObject("Hero");
    engine::GameObject& cameraObject = host.GetScene().CreateObject("Main Camera");
    CameraFollow* follow = nullptr;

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

    engine::Preferences& Store() {
        // The folder is meant not to exist, so no earlier run's file supplies values and the keys
        // start out absent.
        prefs.emplace(engine::Preferences::Open(::testing::TempDir() +
                                                "glimmerfield-no-such-folder/preferences.json"));
        host.GetScene().SetService<engine::Preferences>(&*prefs);
        return *prefs;
    }
    // Starts in delayed mode, as a stored "fixCamera" 0 makes it.
    void StartDelayed() {
        // The value has to be stored before the first frame, because the mode is read when the
        // camera starts. That frame also centres the camera on the hero at (3, 1).
        Store().SetInt("fixCamera", 0);
        host.Step();
        ASSERT_FALSE(follow->fixedCamera);
    }
    Vec3 CameraAt() const { return cameraObject.transform.Position(); }
    void PlaceHero(Vec2 at) { hero.transform.SetPosition({at, 0.0f}); }
};

TEST_F(CameraFollowTest, StartCentresOnTheHeroKeepingTheDepth) {
    host.Step();
    EXPECT_EQ(CameraAt(), (Vec3{3.0f, 1.0f, -10.0f}));
}

struct ModeCase {
    const char* name;
    std::optional<int> stored;  // none: no key; the store itself is always there
    bool fixed;

    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CameraFollowModeTest : public CameraFollowTest,
                             public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CameraFollowModeTest, StoredOptionChoosesTheMode) {
    engine::Preferences& store = Store();
    if (GetParam().stored) {
        store.SetInt("fixCamera", *GetParam().stored);
    }
    // Setting the opposite of the expected mode first makes sure that the result comes from the
    // start and not from a value that was already right.
    follow->fixedCamera = !GetParam().fixed;  // start decides, whatever the scene said
    host.Step();
    EXPECT_EQ(follow->fixedCamera, GetParam().fixed);
}

// An absent key and 1 give fixed mode; the other values tried, 0, 2 and -1, all give delayed mode.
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

TEST_F(CameraFollowTest, DelayedModeRestsWhileTheHeroWalksInTheMiddleZone) {
    StartDelayed();
    const Vec3 rest = CameraAt();
    // Every offset lies within 1.40625 across and 2.5 up or down. The camera must not move at all,
    // so each offset is also the hero's distance from the camera.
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

// The edge belongs to the zone: only a hero beyond it starts a glide, and the camera already moves
// in that same frame. The half sizes and the start (3, 1) are exact in binary, so the sums hit the
// edge without rounding.
TEST_P(CameraFollowEdgeTest, HeroOnTheZonesEdgeIsInside) {
    StartDelayed();
    const Vec3 rest = CameraAt();
    PlaceHero(rest.XY() + GetParam().offset);
    host.Step();
    EXPECT_EQ(follow->initializeFollow, GetParam().follows);
    EXPECT_EQ(CameraAt() != rest, GetParam().follows);
}

// Just under 2 pixels at 192 pixels a unit: small, but far above float rounding at these
// positions.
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

TEST_F(CameraFollowTest, DelayedModeKeepsGlidingUntilCentredOnAHeroBackInsideTheZone) {
    StartDelayed();
    const Vec3 rest = CameraAt();  // (3, 1)
    // 1.6 is beyond the zone's 1.40625, so the glide starts and covers its first 1/30 unit in this
    // frame.
    PlaceHero({rest.x + 1.6f, rest.y});
    host.Step();
    ASSERT_TRUE(follow->initializeFollow);
    EXPECT_TRUE(Near(CameraAt().XY(), {rest.x + kPerFrame, rest.y}));
    // Being inside the zone again does not stop a glide that has begun; only reaching the hero
    // does.
    PlaceHero({rest.x + 1.3f, rest.y});  // just inside again, and standing
    int frames = 1;
    // The limit of 200 ends the loop if the glide never finishes; the frame count below would then
    // fail.
    while (follow->initializeFollow && frames < 200) {
        const Vec3 before = CameraAt();
        host.Step();
        ++frames;
        // Constant speed all the way, the last step reaching the hero exactly.
        ASSERT_LE(engine::Distance(before, CameraAt()), kPerFrame + 1e-5f);
        ASSERT_EQ(CameraAt().z, -10.0f);
    }
    // 1.3 / (1/30) = 39 frames, counting the one before the loop. One frame either way allows for
    // rounding.
    EXPECT_NEAR(frames, 39, 1);  // 1.3 units at 2 units a second
    EXPECT_TRUE(Near(CameraAt().XY(), {rest.x + 1.3f, rest.y}));
    const Vec3 arrived = CameraAt();
    // The camera now rests at rest.x + 1.3, so the hero is 0.7 across and 1 up from it, inside the
    // zone around the new centre.
    PlaceHero({rest.x + 2.0f, rest.y + 1.0f});  // walking within the new zone
    host.Step(5);
    EXPECT_EQ(CameraAt(), arrived);
}

TEST_F(CameraFollowTest, DelayedModeLagsBehindAFastHeroWithoutPauseUntilItStops) {
    StartDelayed();
    // The hero gains 1/15 unit a frame on a resting camera. After 21 frames it is 1.4 away, still
    // inside; the 22nd makes it 1.467 and the glide starts.
    const float heroPerFrame = 4.0f * kFrame;  // twice the camera's speed
    float lastGap = 0.0f;
    bool setOff = false;
    for (int frame = 0; frame < 120; ++frame) {
        PlaceHero(hero.transform.Position().XY() + Vec2{heroPerFrame, 0.0f});
        const Vec3 before = CameraAt();
        host.Step();
        const float gap = hero.transform.Position().x - CameraAt().x;
        // The checks begin one frame after the start of the glide, since setOff is updated below
        // them. From then on the gap grows by 1/30 each frame.
        if (setOff) {
            ASSERT_NEAR(CameraAt().x - before.x, kPerFrame, 1e-5f) << "frame " << frame;
            ASSERT_GT(gap, lastGap);
        }
        setOff = setOff || follow->initializeFollow;
        lastGap = gap;
    }
    // By now the hero has walked 8 units and the camera about 3.3. The remaining 4.7 take about
    // 141 frames, well within the limit of 600 used below.
    ASSERT_TRUE(setOff);
    EXPECT_TRUE(follow->initializeFollow);
    // The hero stops: caught up with, the camera rests on it.
    ASSERT_TRUE(host.StepUntil([&] { return !follow->initializeFollow; }, 600));
    EXPECT_TRUE(Near(CameraAt().XY(), hero.transform.Position().XY()));
    EXPECT_EQ(CameraAt().z, -10.0f);
}

TEST_F(CameraFollowTest, SwitchingModesKeepsTheGlide) {
    StartDelayed();
    // 7 units away, so one frame of gliding leaves nearly all of the distance to go.
    PlaceHero({10.0f, 1.0f});
    host.Step();
    ASSERT_TRUE(follow->initializeFollow);
    follow->ReactOnFixCameraButtonClickedEvent();
    EXPECT_TRUE(follow->fixedCamera);
    // Fixed mode covers the rest of the distance in a single frame instead of gliding.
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
    // Set after the first frame, because the start would overwrite it.
    follow->fixedCamera = GetParam();
    PlaceHero({20.0f, 1.0f});
    // The hero still exists during the next frame, so the camera may move once more. The position
    // to compare with is therefore taken after that frame.
    host.GetScene().Destroy(hero);  // gone at the end of this frame
    host.Step();
    const Vec3 before = CameraAt();
    host.Step(3);
    // The camera's reference to the hero reads as null once the object is destroyed, and the
    // follower has to cope with that in both modes.
    EXPECT_EQ(follow->player.Get(), nullptr);
    EXPECT_EQ(CameraAt(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, CameraFollowRemovedHeroTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Fixed" : "Delayed"; });

}  // namespace
