/*
 * Checks how clip tracks are sampled and how an Animator puts the samples onto scene objects. The
 * first two tests ask clips directly; the fixture's tests build a panel with a child label,
 * advance the scene in quarter-second frames and compare the resulting pose. The frame that enters
 * a state shows its clip at time 0, and each later frame moves it on by 0.25 s. Position offsets
 * and rotations add to the rest pose and scales multiply it, while alpha and sprite replace it
 * until a state without that track brings the rest value back.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Tintable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// A quarter second is exact in binary floating point, so summed frame times land exactly on key
// times such as 0.5 and 1.0.
constexpr float kFrame = 0.25f;

// Stands in for a sprite renderer, image or text: remembers alpha and sprite and counts changes.
class FakeTint : public engine::Component, public engine::Tintable {
public:
    explicit FakeTint(std::string sprite = {}) : sprite_(std::move(sprite)) {}
    void SetAlpha(float alpha) override { alpha_ = alpha; }
    float Alpha() const override { return alpha_; }
    // Counts a call even when the name is the one already shown, so a repeated write of the same
    // sprite shows up in `spriteChanges`.
    void SetSpriteFrame(const std::string& name) override {
        sprite_ = name;
        ++spriteChanges;
    }
    std::string SpriteFrame() const override { return sprite_; }

    int spriteChanges = 0;

private:
    float alpha_ = 1.0f;
    std::string sprite_;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// At 1.25 the track is three quarters of the way from 0.5 to 1.5, so x = 1 + 0.75 * 2 = 2.5. The
// two keys at 1.5 make a jump, and the later one in the list holds from that time on. The clip is
// created with length 0, so the length of 1.5 comes from its last key.
TEST(AnimationTrackTest, InterpolatesLinearlyAndHoldsItsEnds) {
    AnimationClip clip("c", 0.0f);
    clip.AddPositionOffset("", {{0.5f, {1, 0, 0}}, {1.5f, {3, 2, 0}}, {1.5f, {10, 0, 0}}});
    const AnimationTrack& track = clip.Tracks().front();
    const struct {
        float time;
        Vec3 expected;
    } cases[] = {
        {0.0f, {1, 0, 0}},        {0.5f, {1, 0, 0}},  {1.0f, {2, 1, 0}},
        {1.25f, {2.5f, 1.5f, 0}}, {1.5f, {10, 0, 0}}, {9.0f, {10, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectNear(track.Sample(c.time), c.expected);
    }
    EXPECT_FLOAT_EQ(clip.Length(), 1.5f);
}

// Halfway from 0.5 to 0 the second "x" track reads 0.25; the first one would have read 0.5. The
// looping 2 s clip folds 2.5 back to 0.5, while the one that does not loop stays at its end.
TEST(AnimationTrackTest, KeysAreSortedAndClampedAndASecondTrackReplacesTheFirst) {
    AnimationClip clip("c", 2.0f, true);
    clip.AddAlpha("x", {{1.0f, 1.0f}, {-3.0f, 0.0f}});
    clip.AddAlpha("x", {{0.0f, 0.5f}, {1.0f, 0.0f}});
    ASSERT_EQ(clip.Tracks().size(), 1u);
    EXPECT_FLOAT_EQ(clip.FindTrack("x", AnimatedProperty::Alpha)->Sample(0.5f).x, 0.25f);
    EXPECT_EQ(clip.FindTrack("x", AnimatedProperty::Scale), nullptr);
    EXPECT_FLOAT_EQ(clip.LocalTime(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(AnimationClip("once", 2.0f).LocalTime(7.0f), 2.0f);
}

class AnimatorClipTest : public ::testing::Test {
protected:
    Scene scene;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("panel");
    std::shared_ptr<AnimationClip> appear = std::make_shared<AnimationClip>("appear", 1.0f);
    GameObject* panel = nullptr;
    GameObject* label = nullptr;
    FakeTint* labelTint = nullptr;

    // The rest pose is kept away from neutral values (position 1, scale 2, alpha 0.8), so adding,
    // multiplying and replacing give different results. "Hidden" has no clip and comes first,
    // which makes it the starting state.
    void SetUp() override {
        scene.Logger().SetEcho(false);
        scene.Logger().SetCapture(true);
        panel = &scene.CreateObject("panel");
        panel->transform.localPosition = {1, 1, 0};
        panel->transform.localScale = {2, 2, 1};
        label = &scene.CreateObject("label", panel);
        labelTint = &label->AddComponent<FakeTint>();
        labelTint->SetAlpha(0.8f);
        appear->AddPositionOffset("", {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}});
        appear->AddAlpha("label", {{0.0f, 0.0f}, {1.0f, 1.0f}});
        appear->AddScale("label", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 1}}});
        appear->AddRotationZ("label", {{0.0f, 0.0f}, {1.0f, 90.0f}});
        controller->AddState("Hidden");
        controller->AddState("Appear", appear);
    }
};

// The angle of 10 is set before the animator is added and counts as the rest value: at clip time
// 0.5 the label stands at 10 + 45 = 55 degrees.
TEST_F(AnimatorClipTest, PlayingAStateRunsItsClipFromItsStart) {
    label->transform.localRotationZ = 10.0f;
    Animator& animator = panel->AddComponent<Animator>(controller);
    scene.Frame(kFrame);
    animator.Play("Appear");
    // One frame per row: the clip enters at time 0, then advances a quarter second a frame and
    // holds its last pose after its length.
    const float offsets[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f};
    for (const float offset : offsets) {
        scene.Frame(kFrame);
        SCOPED_TRACE(animator.StateTime());
        // The panel moves 2 units in the clip's one second, so half the offset is the clip time,
        // which is also the expected alpha.
        const float t = offset / 2.0f;
        ExpectNear(panel->transform.localPosition, {1 + offset, 1, 0});
        EXPECT_NEAR(labelTint->Alpha(), t, 1e-5f);
        ExpectNear(label->transform.localScale, {1 + 2 * t, 1 + 2 * t, 1});
        EXPECT_NEAR(label->transform.localRotationZ, 10.0f + 90.0f * t, 1e-4f);
    }
    // The state's time runs on to 1.25 although the pose has stopped at the clip's end.
    EXPECT_GT(animator.NormalizedTime(), 1.0f);
}

// The second frame is at clip time 0.25, so x = 1 + 0.5. The frame that enters "Hidden" already
// shows the rest values again.
TEST_F(AnimatorClipTest, StateWithoutATrackPutsThePropertyBackToItsRestValue) {
    Animator& animator = panel->AddComponent<Animator>(controller);
    animator.Play("Appear");
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    ExpectNear(panel->transform.localPosition, {1.5f, 1, 0});
    animator.Play("Hidden");
    scene.Frame(kFrame);
    ExpectNear(panel->transform.localPosition, {1, 1, 0});
    EXPECT_NEAR(labelTint->Alpha(), 0.8f, 1e-6f);
    ExpectNear(label->transform.localScale, {1, 1, 1});
}

// The rest scale (2, 2, 1) times (1.5, 0.5, 1) gives (3, 1, 1).
TEST_F(AnimatorClipTest, ScaleMultipliesTheRestScale) {
    auto grow = std::make_shared<AnimationClip>("grow", 1.0f);
    grow->AddScale("", {{0.0f, {1.5f, 0.5f, 1}}});
    controller->AddState("Grow", grow);
    Animator& animator = panel->AddComponent<Animator>(controller);
    animator.Play("Grow");
    scene.Frame(kFrame);
    ExpectNear(panel->transform.localScale, {3, 1, 1});
}

TEST_F(AnimatorClipTest, LoopingClipStartsOver) {
    auto bob = std::make_shared<AnimationClip>("bob", 1.0f, true);
    bob->AddPositionOffset("label", {{0.0f, {0, 0, 0}}, {1.0f, {0, 4, 0}}});
    controller->AddState("Bob", bob);
    controller->SetDefaultState("Bob");
    panel->AddComponent<Animator>(controller);
    for (int i = 0; i < 6; ++i) {
        scene.Frame(kFrame);  // times 0, .25, .5, .75, 1.0 (wraps to 0), 1.25
    }
    // Time 1.25 wraps to 0.25, a quarter of the 4-unit rise.
    ExpectNear(label->transform.localPosition, {0, 1, 0});
}

TEST_F(AnimatorClipTest, SpriteFramesStepAndAreSetOnlyWhenTheyChange) {
    GameObject& body = scene.CreateObject("body", panel);
    GameObject& hand = scene.CreateObject("hand", &body);
    auto& handTint = hand.AddComponent<FakeTint>("hand_open");
    auto walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    walk->AddSpriteFrames("body/hand", {{0.0f, "hand_a"}, {0.5f, "hand_b"}});
    controller->AddState("Walk", walk);
    Animator& animator = panel->AddComponent<Animator>(controller);
    animator.Play("Walk");
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        scene.Frame(kFrame);
        seen.push_back(handTint.SpriteFrame());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"hand_a", "hand_a", "hand_b", "hand_b", "hand_a",
                                              "hand_a"}));
    // One change each for entering "hand_a", stepping to "hand_b" and wrapping back; the frames
    // between set nothing.
    EXPECT_EQ(handTint.spriteChanges, 3);
    animator.Play("Hidden");
    scene.Frame(kFrame);
    EXPECT_EQ(handTint.SpriteFrame(), "hand_open");
}

// Both broken tracks are met in two frames, yet each is reported once, and the label still reaches
// alpha 0.25.
TEST_F(AnimatorClipTest, MissingTargetsWarnOnceAndTheRestStillAnimates) {
    appear->AddPositionOffset("arm/hand", {{0.0f, {1, 1, 1}}});
    appear->AddAlpha("", {{0.0f, 0.5f}});  // the panel itself draws nothing
    Animator& animator = panel->AddComponent<Animator>(controller);
    animator.Play("Appear");
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_EQ(scene.Logger().CountContaining("\"arm/hand\", which is not there"), 1);
    EXPECT_EQ(scene.Logger().CountContaining("has no sprite, image or text"), 1);
    EXPECT_NEAR(labelTint->Alpha(), 0.25f, 1e-5f);
}

// The third frame is at clip time 0.5, so the panel has moved by 1. `label` and `labelTint` must
// not be used after the destroy.
TEST_F(AnimatorClipTest, AnimatedObjectRemovedDuringPlayIsSkipped) {
    Animator& animator = panel->AddComponent<Animator>(controller);
    animator.Play("Appear");
    scene.Frame(kFrame);
    scene.Destroy(*label);
    scene.Frame(kFrame);
    scene.Frame(kFrame);
    ExpectNear(panel->transform.localPosition, {2, 1, 0});
}

}  // namespace
