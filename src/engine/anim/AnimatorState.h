#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// A named state of an animator controller: the clip it plays and the factories of its state
/// behaviours. Owned by its controller; made with AnimatorController::AddState.
class AnimatorState {
public:
    explicit AnimatorState(std::string name, std::shared_ptr<const AnimationClip> clip = {})
        : name_(std::move(name)), clip_(std::move(clip)) {}

    /// The state's name, unique within its controller.
    const std::string& Name() const { return name_; }
    /// The clip played in the state, or null for a state that animates nothing.
    const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
    /// Sets the clip; only while building the controller, before any animator uses it.
    AnimatorState& SetClip(std::shared_ptr<const AnimationClip> clip) {
        clip_ = std::move(clip);
        return *this;
    }

    /// Adds a state behaviour: each animator calls factory once, when it is made. Hooks of several
    /// behaviours run in the order added.
    AnimatorState& AddBehaviour(StateBehaviourFactory factory) {
        factories_.push_back(std::move(factory));
        return *this;
    }
    /// Adds a state behaviour of type T, default-constructed, then given its values by configure.
    template <class T>
    AnimatorState& AddBehaviour(std::function<void(T&)> configure = {}) {
        static_assert(std::is_base_of_v<StateBehaviour, T>);
        return AddBehaviour([configure]() -> std::unique_ptr<StateBehaviour> {
            auto behaviour = std::make_unique<T>();
            if (configure) {
                configure(*behaviour);
            }
            return behaviour;
        });
    }
    /// The behaviour factories, in the order added.
    const std::vector<StateBehaviourFactory>& BehaviourFactories() const { return factories_; }

private:
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<StateBehaviourFactory> factories_;
};

}  // namespace engine
