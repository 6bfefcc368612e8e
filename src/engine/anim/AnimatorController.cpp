/*
 * Builds a state machine's tables and answers index lookups on them. Names are resolved to indices
 * while building, so transitions hold plain numbers, and a state or parameter must be added before
 * a transition refers to it. Entries are only appended, which keeps indices already handed out
 * valid. A bad name records a problem and still yields a usable object where one is returned, so
 * chained building calls can continue.
 */
#include "engine/anim/AnimatorController.h"

#include <utility>

namespace engine {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
    const int existing = ParameterIndex(name);
    // Redefining keeps the slot, so conditions that already hold this index still test the same
    // parameter.
    if (existing >= 0) {
        parameters_[existing].defaultValue = defaultValue;
        return;
    }
    parameters_.push_back({name, defaultValue});
}

AnimatorState& AnimatorController::AddState(const std::string& name,
                                            std::shared_ptr<const AnimationClip> clip) {
    const int existing = StateIndex(name);
    if (existing >= 0) {
        AddProblem("state \"" + name + "\" is defined twice; the second one is ignored");
        // The caller gets a real object to chain on, while lookups and indices, which read only
        // states_, do not see it.
        discarded_.emplace_back(name, std::move(clip));
        return discarded_.back();
    }
    states_.emplace_back(name, std::move(clip));
    // -1 means no state yet, so this runs only for the first state, whose index is 0.
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return states_.back();
}

bool AnimatorController::SetDefaultState(const std::string& name) {
    const int index = StateIndex(name);
    if (index < 0) {
        AddProblem("default state \"" + name + "\" does not exist");
        return false;
    }
    defaultState_ = index;
    return true;
}

AnimatorTransition& AnimatorController::AddTransitionAt(int from, int to) {
    transitions_.emplace_back(*this, from, to);
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from,
                                                      const std::string& to) {
    const int fromIndex = StateIndex(from);
    const int toIndex = StateIndex(to);
    if (fromIndex < 0 || toIndex < 0) {
        AddProblem("transition \"" + from + "\" -> \"" + to + "\" names an unknown state");
        // Source -2 keeps an unknown name from reading as -1, any state; target -1 makes Valid()
        // false even when only the source was unknown.
        return AddTransitionAt(fromIndex < 0 ? -2 : fromIndex, -1);
    }
    return AddTransitionAt(fromIndex, toIndex);
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    const int toIndex = StateIndex(to);
    if (toIndex < 0) {
        AddProblem("transition from any state -> \"" + to + "\" names an unknown state");
    }
    return AddTransitionAt(-1, toIndex);
}

int AnimatorController::ParameterIndex(const std::string& name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].Name() == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<const AnimatorTransition*> AnimatorController::TransitionsFrom(int stateIndex) const {
    std::vector<const AnimatorTransition*> found;
    for (const AnimatorTransition& transition : transitions_) {
        if (transition.Valid() && transition.From() == -1) {
            found.push_back(&transition);
        }
    }
    for (const AnimatorTransition& transition : transitions_) {
        // Without the stateIndex >= 0 test, a call with -1 would list the any-state transitions a
        // second time.
        if (transition.Valid() && transition.From() == stateIndex && stateIndex >= 0) {
            found.push_back(&transition);
        }
    }
    return found;
}

bool AnimatorController::TakeProblemReport() const {
    if (problemsReported_) {
        return false;
    }
    // The flag is mutable because animators hold the controller as const.
    problemsReported_ = true;
    return true;
}

}  // namespace engine
