/*
 * Fills in a transition's conditions and exit time while its controller is being built.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/anim/AnimatorController.h"

#include <cmath>

namespace engine {

AnimatorTransition& AnimatorTransition::When(const std::string& parameter, bool value) {
    const int index = owner_->ParameterIndex(parameter);
    if (index < 0) {
        owner_->AddProblem("a transition tests the unknown parameter \"" + parameter +
                           "\"; it is never taken");
    }
    // Stored even with index -1: dropping it would leave the transition with fewer tests, and so
    // easier to take.
    conditions_.push_back({index, value});
    return *this;
}

AnimatorTransition& AnimatorTransition::WithExitTime(float normalizedTime) {
    hasExitTime_ = true;
    // NaN, infinities and negatives become 0; an infinite exit time could never be reached.
    exitTime_ = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
    return *this;
}

AnimatorTransition& AnimatorTransition::AllowSelf(bool allow) {
    canTransitionToSelf_ = allow;
    return *this;
}

}  // namespace engine
