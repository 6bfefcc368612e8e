#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An animation state machine asset shared by many animators: bool parameters with defaults,
/// named states with clips and state behaviours, and transitions over the parameters. Build it
/// completely (parameters, then states, then transitions), then hand it to animators as a
/// shared_ptr<const AnimatorController>; it must not change while animators use it.
///
/// Mistakes in the building (unknown names, duplicates) are not fatal: each is kept as a
/// problem, the offending piece is left out, and every animator made from the controller logs
/// the problems once per controller.
class AnimatorController {
public:
    explicit AnimatorController(std::string name);
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    /// The controller's name, for logs.
    const std::string& Name() const { return name_; }

    /// Adds a bool parameter with its default; naming an existing one changes its default.
    void AddBool(const std::string& name, bool defaultValue = false);
    /// Adds a state; the first state added is the default state unless SetDefaultState says
    /// otherwise. A second state of the same name is a problem and is left out (what is added to
    /// it goes nowhere). The reference stays valid as long as the controller.
    AnimatorState& AddState(const std::string& name,
                            std::shared_ptr<const AnimationClip> clip = {});
    /// Makes the named state the one animators start in (also after reactivation); returns false
    /// (and keeps a problem) for an unknown name.
    bool SetDefaultState(const std::string& name);
    /// Adds a transition between two named states; complete it with When/WithExitTime/AllowSelf.
    /// An unknown state is a problem and yields a transition that is never taken. The reference
    /// stays valid as long as the controller.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    /// Adds a transition from whatever state the animator is in to the named state. Any-state
    /// transitions are tested before the current state's own, each group in the order added.
    AnimatorTransition& AddAnyStateTransition(const std::string& to);

    /// Number of parameters.
    int ParameterCount() const { return static_cast<int>(parameters_.size()); }
    /// Index of the named parameter, or -1.
    int ParameterIndex(const std::string& name) const;
    /// Name of parameter index (0 ≤ index < ParameterCount()).
    const std::string& ParameterName(int index) const {
        return parameters_.at(static_cast<std::size_t>(index)).name;
    }
    /// Default value of parameter index.
    bool ParameterDefault(int index) const {
        return parameters_.at(static_cast<std::size_t>(index)).defaultValue;
    }

    /// Number of states.
    int StateCount() const { return static_cast<int>(states_.size()); }
    /// Index of the named state, or -1.
    int StateIndex(const std::string& name) const;
    /// State index (0 ≤ index < StateCount()).
    const AnimatorState& State(int index) const {
        return states_.at(static_cast<std::size_t>(index));
    }
    /// Index of the default state, or -1 for a controller without states.
    int DefaultState() const { return defaultState_; }

    /// Transitions that leave state index (any-state ones first), in the order they are tested.
    std::vector<const AnimatorTransition*> TransitionsFrom(int stateIndex) const;

    /// Building mistakes, oldest first.
    const std::vector<std::string>& Problems() const { return problems_; }
    /// True the first time it is asked: animators use it to log the problems once.
    bool TakeProblemReport() const;

private:
    friend class AnimatorTransition;

    struct Parameter {
        std::string name;
        bool defaultValue;
    };

    void AddProblem(std::string problem) { problems_.push_back(std::move(problem)); }
    AnimatorTransition& AddTransitionAt(int from, int to);

    std::string name_;
    std::vector<Parameter> parameters_;
    std::deque<AnimatorState> states_;  // deque: references stay valid as it grows
    std::deque<AnimatorTransition> transitions_;
    std::deque<AnimatorState> discarded_;  // duplicate states, kept only so building can go on
    int defaultState_ = -1;
    std::vector<std::string> problems_;
    mutable bool problemsReported_ = false;
};

}  // namespace engine
