/*
 * Builds the scale and rotation clips of the display's panels, buttons, timer and dialogs, and
 * groups them into animator controllers whose states are played by name. Small clip builders feed
 * the public functions, each of which returns a new controller that is const from then on. No call
 * marks a default state: the resting state is the one added first in each controller, so keep that
 * order.
 */
#include "game/scene/PanelAnimations.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

#include <vector>

namespace game {
namespace {

using engine::AnimationClip;
using engine::AnimationKey;
using engine::AnimatorController;
using engine::Vec3;

// Only x and y follow the factor; z stays 1 even when the factor is 0.
Vec3 Uniform(float factor) {
    return {factor, factor, 1.0f};
}

// Makes a clip that plays once, with a single scale track. It is returned non-const so that
// LifeBar and Timer can add a rotation track before handing it to a controller.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length,
                                    std::vector<AnimationKey> scale) {
    auto clip = std::make_shared<AnimationClip>(name, length, false);
    clip->AddScale("", std::move(scale));
    return clip;
}

// Kept at scale 0: nothing is drawn and no touch lands on it.
std::shared_ptr<AnimationClip> HiddenClip() {
    return Clip(PanelAnimations::kHidden, 0.0f, {{0.0f, Uniform(0.0f)}});
}

// Grows from nothing past its size and settles, after delay seconds of staying hidden.
std::shared_ptr<AnimationClip> AppearClip(const std::string& name, float delay = 0.0f) {
    // The second key repeats scale 0 at delay; without it the panel would creep up from time 0.
    // With delay 0.1 it swells to 1.12 at 0.32 s and rests at 1 at 0.45 s, which is
    // kAppearSeconds; a longer delay outlasts that constant. With the default 0 the clip is done
    // at 0.35 s.
    return Clip(name, delay + 0.35f,
                {{0.0f, Uniform(0.0f)},
                 {delay, Uniform(0.0f)},
                 {delay + 0.22f, Uniform(1.12f)},
                 {delay + 0.35f, Uniform(1.0f)}});
}

// A quick swell and back, to draw the eye to a change.
std::shared_ptr<AnimationClip> BreatheClip(const std::string& name) {
    // Starts and ends at scale 1, so a resting panel can replay it without a jump.
    return Clip(name, 0.4f,
                {{0.0f, Uniform(1.0f)},
                 {0.15f, Uniform(1.15f)},
                 {0.28f, Uniform(0.96f)},
                 {0.4f, Uniform(1.0f)}});
}

// A last swell, then gone.
std::shared_ptr<AnimationClip> DisappearClip(const std::string& name) {
    // Ends at scale 0, the pose of HiddenClip, so the panel stays gone until another state is
    // played.
    return Clip(name, 0.3f, {{0.0f, Uniform(1.0f)}, {0.1f, Uniform(1.1f)}, {0.3f, Uniform(0.0f)}});
}

}  // namespace

std::shared_ptr<const AnimatorController> PanelAnimations::TaskPanel(
    const std::string& prefix, const std::string& appearState) {
    auto controller = std::make_shared<AnimatorController>(prefix + "Panel");
    controller->AddState(kHidden, HiddenClip());
    // The appear state's name is taken whole, while the other two are built from prefix: "Enemy"
    // would give "EnemyBreathe" and "EnemyDisappear".
    controller->AddState(appearState, AppearClip(appearState));
    controller->AddState(prefix + "Breathe", BreatheClip(prefix + "Breathe"));
    controller->AddState(prefix + "Disappear", DisappearClip(prefix + "Disappear"));
    return controller;
}

std::shared_ptr<const AnimatorController> PanelAnimations::LifeBar() {
    auto controller = std::make_shared<AnimatorController>("LifeBar");
    controller->AddState(kShown);
    controller->AddState("LifeBarAppear", AppearClip("LifeBarAppear"));
    // A hit: the bar jolts sideways as it swells.
    auto breathe = BreatheClip("LifeBarBreathe");
    // Spans the same 0.4 s as the swell and ends at 0, so the bar is left level.
    breathe->AddRotationZ(
        "", {{0.0f, 0.0f}, {0.08f, -6.0f}, {0.16f, 5.0f}, {0.26f, -3.0f}, {0.4f, 0.0f}});
    controller->AddState("LifeBarBreathe", breathe);
    return controller;
}

std::shared_ptr<const AnimatorController> PanelAnimations::PopButton(const std::string& appearState,
                                                                     float delay) {
    auto controller = std::make_shared<AnimatorController>(appearState);
    controller->AddState(kShown);
    controller->AddState(appearState, AppearClip(appearState, delay));
    return controller;
}

std::shared_ptr<const AnimatorController> PanelAnimations::Timer() {
    auto controller = std::make_shared<AnimatorController>("Timer");
    controller->AddState(kShown);
    controller->AddState("TimerStart", AppearClip("TimerStart"));
    controller->AddState("TimerBreathe", BreatheClip("TimerBreathe"));
    // Time is up: the clock rings, shaking hard, and stays a little larger.
    auto end = Clip("TimerEnd", 0.6f,
                    {{0.0f, Uniform(1.0f)}, {0.15f, Uniform(1.3f)}, {0.6f, Uniform(1.15f)}});
    // The swings shrink from 10 to 5 degrees and are over at 0.45 s, while the scale goes on
    // settling until 0.6 s.
    end->AddRotationZ("", {{0.0f, 0.0f},
                           {0.06f, 10.0f},
                           {0.12f, -10.0f},
                           {0.18f, 8.0f},
                           {0.24f, -8.0f},
                           {0.3f, 5.0f},
                           {0.36f, -5.0f},
                           {0.45f, 0.0f}});
    controller->AddState("TimerEnd", end);
    return controller;
}

std::shared_ptr<const AnimatorController> PanelAnimations::Dialog() {
    auto controller = std::make_shared<AnimatorController>("Dialog");
    // Here the resting state has a clip of its own, unlike the other "Shown" states, so showing
    // the dialog is enough to play it.
    controller->AddState(
        kShown, Clip(kShown, 0.22f,
                     {{0.0f, Uniform(0.8f)}, {0.14f, Uniform(1.04f)}, {0.22f, Uniform(1.0f)}}));
    return controller;
}

}  // namespace game
