#pragma once

#include <functional>
#include <memory>

namespace engine {

class Animator;

/// Game logic attached to a state of an animator controller. Every animator gets its own
/// instance per state (made from the state's factory when the animator is made), so members
/// are per animator and survive leaving and re-entering the state. The hooks run in the
/// animation phase of the frame; a frame gives a state either its enter hook or its update hook,
/// never both, and a change of state runs the old state's exit before the new state's enter.
class StateBehaviour {
public:
    StateBehaviour() = default;
    virtual ~StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = delete;
    StateBehaviour& operator=(const StateBehaviour&) = delete;

    /// The animator entered the state this frame (a transition, Play, or (re)activation).
    virtual void OnStateEnter(Animator& animator) { (void)animator; }
    /// Every later frame in the state, after the state's time has advanced.
    virtual void OnStateUpdate(Animator& animator) { (void)animator; }
    /// The animator leaves the state through a transition or Play. Not called when the object is
    /// deactivated or removed: the state is abandoned and the default state entered afresh.
    virtual void OnStateExit(Animator& animator) { (void)animator; }
};

/// Makes one state behaviour instance for one animator; may set its values ("set on the state").
using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

}  // namespace engine
