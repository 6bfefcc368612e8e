#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Tintable;

/// Which clock drives an animator.
enum class AnimatorUpdateMode {
    Scaled,    ///< scaled frame time: a time scale of 0 freezes the animator
    Unscaled,  ///< real frame time: interface animations that run while the game is paused
};

/// Plays an animator controller on its object: keeps the parameter values, the current state
/// and its time, runs the state behaviours and poses the objects its clips animate. Evaluated by
/// the AnimatorSystem once a frame in the animation phase, after Update and the sequences.
///
/// Each frame an active animator does exactly one of: enter a state (on its first frame, after
/// reactivation, after Play, or through one transition: exit hooks of the old state, then enter
/// hooks of the new one, at time 0), or advance its time and run the current state's update
/// hooks. The pose is applied after the hooks. A deactivated or disabled animator does nothing;
/// when it becomes active again it starts over in the default state (no exit hook for the state
/// it left; its parameters keep their values).
///
/// The animator owns every property its controller's clips animate: each frame such a property
/// gets its rest value (captured on the first frame) combined with the current clip's value, or
/// the rest value alone when the current clip has no track for it.
class Animator : public Component {
public:
    /// An animator for controller (null: an animator that does nothing). The state behaviours
    /// are made here, one per behaviour factory of each state.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    /// Factor on the time that passes in states; negative counts as 0.
    float speed = 1.0f;
    /// The clock that drives this animator.
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Scaled;

    /// The controller, or null.
    const AnimatorController* Controller() const { return controller_.get(); }

    /// Sets a bool parameter; allowed at any time, also while inactive. An unknown name logs a
    /// warning once per name and changes nothing.
    void SetBool(const std::string& name, bool value);
    /// The value of a bool parameter; an unknown name logs a warning once per name and reads false.
    bool GetBool(const std::string& name) const;
    /// True when the controller has a parameter of this name.
    bool HasParameter(const std::string& name) const;

    /// Switches to the named state at the start of its clip, without conditions, in this frame's
    /// animation phase (or the next frame's, when called after it): exit hooks of the current
    /// state, then enter hooks of the named one, also when it is the current state. An unknown
    /// state, or an animator that is not active and enabled, logs a warning and changes nothing.
    void Play(const std::string& stateName);

    /// Name of the state the animator is in (the default state until the first frame, and again
    /// after reactivation); empty without a controller.
    const std::string& CurrentStateName() const;
    /// True when CurrentStateName() is name.
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    /// Seconds spent in the current state (times speed).
    float StateTime() const { return time_; }
    /// Time in the current state in units of its clip's length: 1 when a clip has played once,
    /// 2.5 halfway through the third loop of a looping clip. A state without a clip (or with one
    /// of no length) reads 1 at once.
    float NormalizedTime() const;

    /// The first state behaviour of type T of this animator, in state order, or null.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& perState : behaviours_) {
            for (const auto& behaviour : perState) {
                if (auto* match = dynamic_cast<T*>(behaviour.get())) {
                    return match;
                }
            }
        }
        return nullptr;
    }
    /// The first state behaviour of type T on the named state of this animator, or null.
    template <class T>
    T* GetBehaviour(const std::string& stateName) const {
        const int state = controller_ ? controller_->StateIndex(stateName) : -1;
        if (state < 0) {
            return nullptr;
        }
        for (const auto& behaviour : behaviours_[state]) {
            if (auto* match = dynamic_cast<T*>(behaviour.get())) {
                return match;
            }
        }
        return nullptr;
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;

    // One animated property of one object, with the value it had before the animator touched it.
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Handle<GameObject> target;
        Vec3 restVector;
        float restRotation = 0.0f;
        std::vector<Tintable*> tintables;
        std::vector<float> restAlphas;
        std::vector<std::string> restFrames;
    };

    /// Runs one frame of the state machine with seconds of this animator's clock.
    void Evaluate(float seconds);
    void Bind();
    GameObject* ResolvePath(const std::string& path) const;
    void SwitchTo(int state, bool exitCurrent);
    int ChooseTransition() const;
    void ApplyPose();
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
    std::vector<std::vector<const AnimatorTransition*>> transitions_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<const AnimationTrack*>> stateTracks_;  // [state][binding]
    int nullBehaviours_ = 0;
    int current_ = -1;
    int pendingPlay_ = -1;
    bool enterPending_ = true;
    bool bound_ = false;
    float time_ = 0.0f;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
