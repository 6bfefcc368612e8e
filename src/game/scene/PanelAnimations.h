#pragma once

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace game {

/// The animator controllers of the heads-up display, built in code. Panels pop in by scale (their
/// children grow with them), breathe with a short pulse and shrink away; each clip is a fraction
/// of a second and holds its last pose, so a panel rests as its last state left it.
///
/// A task panel's default state "Hidden" keeps it at scale 0, invisible and out of reach of
/// touches, until its appear state is played. The life bar, the buttons and the countdown rest in
/// "Shown" instead: their appear states are played in the frame they are first shown (a played
/// state wins over the default one), and a button hidden and shown again by a pause dialog comes
/// back as it was, since an animator that becomes active again starts over in its default state.
class PanelAnimations {
public:
    /// Default state of the panels and buttons that start invisible.
    static constexpr const char* kHidden = "Hidden";
    /// Default state of the timer and of dialogs: drawn as laid out.
    static constexpr const char* kShown = "Shown";

    /// A task panel: "Hidden", appearState, prefix + "Breathe" and prefix + "Disappear".
    static std::shared_ptr<const engine::AnimatorController> TaskPanel(
        const std::string& prefix, const std::string& appearState);
    /// The life bar: "Shown", "LifeBarAppear" and "LifeBarBreathe".
    static std::shared_ptr<const engine::AnimatorController> LifeBar();
    /// A round in-game button: "Shown" and appearState, which stays hidden for delay seconds
    /// before it pops in.
    static std::shared_ptr<const engine::AnimatorController> PopButton(
        const std::string& appearState, float delay);
    /// The countdown: "Shown", "TimerStart", "TimerBreathe" and "TimerEnd".
    static std::shared_ptr<const engine::AnimatorController> Timer();
    /// A dialog that pops open whenever it is shown: its default state plays on activation. Use
    /// it with an animator on unscaled time, since dialogs open while the game stands still.
    static std::shared_ptr<const engine::AnimatorController> Dialog();

    /// Length of an appear state in seconds (the slowest of them).
    static constexpr float kAppearSeconds = 0.45f;
};

}  // namespace game
