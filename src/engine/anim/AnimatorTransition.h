#pragma once

#include <string>
#include <vector>

namespace engine {

class AnimatorController;

/// A test of one bool parameter of a controller: holds while the parameter equals value.
struct AnimatorCondition {
    /// Index of the parameter in the controller, or -1 for an unknown name (never holds).
    int parameter = -1;
    bool value = true;
};

/// A route from one state (or from any state) to another, taken when every condition holds and,
/// with an exit time, once the source state's normalized time has reached it. Owned by its
/// controller; made with AnimatorController::AddTransition and completed by chaining When,
/// WithExitTime and AllowSelf while the controller is built.
class AnimatorTransition {
public:
    AnimatorTransition(AnimatorController& owner, int from, int to)
        : owner_(&owner), from_(from), to_(to) {}
    AnimatorTransition(const AnimatorTransition&) = delete;
    AnimatorTransition& operator=(const AnimatorTransition&) = delete;

    /// Adds a condition: the bool parameter must equal value. An unknown parameter is reported
    /// as a controller problem and makes the transition impossible.
    AnimatorTransition& When(const std::string& parameter, bool value = true);
    /// Requires the source state's normalized time (1 = its clip played once) to have reached
    /// normalizedTime; with no condition the transition is then taken as soon as it is reached.
    AnimatorTransition& WithExitTime(float normalizedTime = 1.0f);
    /// Lets the transition re-enter the state the animator is in (normally such a transition is
    /// skipped, so an any-state transition does not restart its own target every frame).
    AnimatorTransition& AllowSelf(bool allow = true);

    /// Index of the source state, or -1 for "any state".
    int From() const { return from_; }
    /// Index of the target state, or -1 when the transition was made with an unknown state.
    int To() const { return to_; }
    /// The conditions, all of which must hold.
    const std::vector<AnimatorCondition>& Conditions() const { return conditions_; }
    /// True when an exit time is required.
    bool HasExitTime() const { return hasExitTime_; }
    /// The exit time as a normalized time.
    float ExitTime() const { return exitTime_; }
    /// True when the transition may target the state the animator is in.
    bool CanTransitionToSelf() const { return canTransitionToSelf_; }
    /// False when made with an unknown state; such a transition is never taken.
    bool Valid() const { return to_ >= 0; }

private:
    AnimatorController* owner_;
    int from_;
    int to_;
    std::vector<AnimatorCondition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1.0f;
    bool canTransitionToSelf_ = false;
};

}  // namespace engine
