/*
 * Runs a state machine over a shared controller and writes the resulting pose to scene objects.
 * The constructor copies parameter defaults and makes this animator's own behaviours; the first
 * Evaluate binds the clips' tracks to objects and records their rest values. After that, each
 * Evaluate either switches state or advances time and runs update hooks, then applies the pose.
 * SetBool and Play merely leave values and requests behind, which Evaluate picks up later.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tintable.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// CurrentStateName returns a reference, so its answer for "no state" needs an object that outlives
// the call.
const std::string kNoState;

const char* PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::PositionOffset:
            return "position";
        case AnimatedProperty::Scale:
            return "scale";
        case AnimatedProperty::Alpha:
            return "alpha";
        case AnimatedProperty::RotationZ:
            return "rotation";
        case AnimatedProperty::SpriteFrame:
            return "sprite frame";
    }
    return "?";
}

Vec3 Multiply(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

}  // namespace

// Parameter values and behaviours live per animator because the controller is shared and
// read-only. Without a controller, current_ stays -1 and Evaluate returns at once.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    if (!controller_) {
        return;
    }
    values_.resize(controller_->ParameterCount());
    for (int i = 0; i < controller_->ParameterCount(); ++i) {
        values_[i] = controller_->ParameterDefault(i);
    }
    const int stateCount = controller_->StateCount();
    behaviours_.resize(stateCount);
    transitions_.resize(stateCount);
    for (int state = 0; state < stateCount; ++state) {
        for (const StateBehaviourFactory& factory :
             controller_->State(state).BehaviourFactories()) {
            // A missing factory and a factory that returns null are treated alike: counted here
            // and logged by OnCreate, where the scene's logger is used.
            std::unique_ptr<StateBehaviour> behaviour = factory ? factory() : nullptr;
            if (behaviour) {
                behaviours_[state].push_back(std::move(behaviour));
            } else {
                ++nullBehaviours_;
            }
        }
        transitions_[state] = controller_->TransitionsFrom(state);
    }
    current_ = controller_->DefaultState();
}

Animator::~Animator() = default;

// --- Lifecycle
// ------------------------------------------------------------------------------------

void Animator::OnCreate() {
    GetScene().System<AnimatorSystem>().Register(*this);
    if (!controller_) {
        GetScene().Logger().Warning("animator on \"" + Object().name + "\" has no controller");
        return;
    }
    Log& log = GetScene().Logger();
    // Several animators can share one controller, so its problems are logged only when the
    // controller grants the report, not by each animator unconditionally.
    if (controller_->TakeProblemReport()) {
        for (const std::string& problem : controller_->Problems()) {
            log.Warning("animator controller \"" + controller_->Name() + "\": " + problem);
        }
    }
    if (nullBehaviours_ > 0) {
        log.Warning("animator on \"" + Object().name + "\": " + std::to_string(nullBehaviours_) +
                    " state behaviour factories made nothing");
    }
}

void Animator::OnEnable() {
    // Whatever state was left on deactivation is abandoned; the machine starts over.
    enterPending_ = true;
    time_ = 0.0f;
    if (controller_) {
        current_ = controller_->DefaultState();
    }
}

void Animator::OnDisable() {
    // Drops a Play request that was not yet carried out, so it cannot override the default state
    // after reactivation.
    pendingPlay_ = -1;
}

void Animator::OnDestroy() {
    if (AnimatorSystem* system = GetScene().FindSystem<AnimatorSystem>()) {
        system->Unregister(*this);
    }
}

// --- Parameters and states --------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (warned_.insert(key).second) {
        GetScene().Logger().Warning("animator on \"" + Object().name + "\": " + text);
    }
}

bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->ParameterIndex(name) >= 0;
}

// Only the stored value changes; conditions are compared during Evaluate. A parameter set to true
// and back to false between two evaluations therefore triggers nothing.
void Animator::SetBool(const std::string& name, bool value) {
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    if (index < 0) {
        WarnOnce("parameter:" + name, "no parameter \"" + name + "\"");
        return;
    }
    values_[index] = value;
}

bool Animator::GetBool(const std::string& name) const {
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    if (index < 0) {
        WarnOnce("parameter:" + name, "no parameter \"" + name + "\"");
        return false;
    }
    return values_[index];
}

// Records a request and leaves the state as it is until Evaluate runs. Of several calls before
// that, the last valid one wins.
void Animator::Play(const std::string& stateName) {
    const int state = controller_ ? controller_->StateIndex(stateName) : -1;
    if (state < 0) {
        GetScene().Logger().Warning("animator on \"" + Object().name + "\": no state \"" +
                                    stateName + "\" to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        GetScene().Logger().Warning("animator on \"" + Object().name +
                                    "\" is not active; cannot play \"" + stateName + "\"");
        return;
    }
    pendingPlay_ = state;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller_ || current_ < 0) {
        return kNoState;
    }
    return controller_->State(current_).Name();
}

float Animator::NormalizedTime() const {
    if (!controller_ || current_ < 0) {
        return 0.0f;
    }
    const auto& clip = controller_->State(current_).Clip();
    const float length = clip ? clip->Length() : 0.0f;
    // time_ is not wrapped for looping clips, so 5 seconds in a clip of length 2 read 2.5. The
    // fallback of 1 lets exit times up to 1 pass at once in a state without a clip.
    return length > 0.0f ? time_ / length : 1.0f;
}

// --- Evaluation -------------------------------------------------------------------------------

void Animator::Evaluate(float seconds) {
    if (!controller_ || current_ < 0) {
        return;
    }
    // Binding must come before the first ApplyPose, since the values found on the targets now
    // become their rest values.
    if (!bound_) {
        Bind();
    }
    // A Play request beats the default state. If it arrives before the first evaluation after
    // activation, the requested state is entered directly, and the default state gets neither
    // enter nor exit hooks.
    if (enterPending_ || pendingPlay_ >= 0) {
        const bool exitCurrent = !enterPending_;
        const int target = pendingPlay_ >= 0 ? pendingPlay_ : current_;
        // Both flags are cleared before the hooks run, so a Play called from inside a hook
        // survives as a request for the next evaluation.
        enterPending_ = false;
        pendingPlay_ = -1;
        SwitchTo(target, exitCurrent);
    } else {
        // Time advances before transitions are examined, so an exit time reached in this frame
        // takes effect in this frame. A switch then resets time to 0 and does not carry over the
        // excess.
        time_ += seconds * (speed > 0.0f ? speed : 0.0f);
        const int target = ChooseTransition();
        if (target >= 0) {
            SwitchTo(target, true);
        } else {
            // Indexing, not iterators: a hook must not change the list, but stay safe if it did.
            const auto& behaviours = behaviours_[current_];
            for (std::size_t i = 0; i < behaviours.size(); ++i) {
                behaviours[i]->OnStateUpdate(*this);
            }
        }
    }
    // Posing last means the state just entered is shown in the same frame, at clip time 0.
    // Whatever a hook writes to an animated property is overwritten here.
    ApplyPose();
}

// Exit hooks run while current_ and time_ still describe the old state; enter hooks already see
// the new state at time 0. Moving the assignments would change what CurrentStateName and StateTime
// tell the hooks.
void Animator::SwitchTo(int state, bool exitCurrent) {
    if (exitCurrent) {
        const auto& leaving = behaviours_[current_];
        for (std::size_t i = 0; i < leaving.size(); ++i) {
            leaving[i]->OnStateExit(*this);
        }
    }
    current_ = state;
    time_ = 0.0f;
    const auto& entering = behaviours_[current_];
    for (std::size_t i = 0; i < entering.size(); ++i) {
        entering[i]->OnStateEnter(*this);
    }
}

// The first transition in list order that passes every test wins, so order is priority. One with
// neither conditions nor an exit time passes immediately. Returns -1 when the animator should stay
// where it is.
int Animator::ChooseTransition() const {
    for (const AnimatorTransition* transition : transitions_[current_]) {
        if (transition->To() == current_ && !transition->CanTransitionToSelf()) {
            continue;
        }
        // An exit time of 0.9 on a clip of length 2 opens the transition from 1.8 seconds on.
        // Because normalized time keeps growing across loops, it stays open until the state
        // changes.
        if (transition->HasExitTime() && NormalizedTime() < transition->ExitTime()) {
            continue;
        }
        bool holds = true;
        for (const AnimatorCondition& condition : transition->Conditions()) {
            // A negative parameter index has no value to compare, so its condition never holds;
            // testing it first also protects the lookup in values_.
            if (condition.parameter < 0 || values_[condition.parameter] != condition.value) {
                holds = false;
                break;
            }
        }
        if (holds) {
            return transition->To();
        }
    }
    return -1;
}

// --- Pose -------------------------------------------------------------------------------------

GameObject* Animator::ResolvePath(const std::string& path) const {
    GameObject* object = &Object();
    std::size_t start = 0;
    while (object != nullptr && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) {
            object = object->FindChild(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return object;
}

// Works in two passes. The first gathers one binding for each distinct path and property over the
// clips of all states; the second builds a table of state by binding. If state 0 animates only
// alpha and state 1 only scale, there are two bindings, with rows {track, null} and {null, track}.
// ApplyPose can then index the table without searching clips.
void Animator::Bind() {
    // Binding happens once per animator, and reactivation does not repeat it. A target that is
    // absent at this point is not looked up again.
    bound_ = true;
    const int stateCount = controller_->StateCount();
    stateTracks_.assign(stateCount, {});
    for (int state = 0; state < stateCount; ++state) {
        const auto& clip = controller_->State(state).Clip();
        if (!clip) {
            continue;
        }
        for (const AnimationTrack& track : clip->Tracks()) {
            bool known = false;
            for (const Binding& binding : bindings_) {
                known = known || (binding.path == track.path && binding.property == track.property);
            }
            if (known) {
                continue;
            }
            Binding binding;
            binding.path = track.path;
            binding.property = track.property;
            GameObject* target = ResolvePath(track.path);
            // The binding is stored even without a target. It marks the path and property as known
            // for later clips, and ApplyPose passes over it.
            if (target == nullptr) {
                WarnOnce("path:" + track.path, "clip \"" + clip->Name() + "\" animates \"" +
                                                   track.path + "\", which is not there");
            } else {
                binding.target.Reset(target);
                switch (track.property) {
                    case AnimatedProperty::PositionOffset:
                        binding.restVector = target->transform.localPosition;
                        break;
                    case AnimatedProperty::Scale:
                        binding.restVector = target->transform.localScale;
                        break;
                    case AnimatedProperty::RotationZ:
                        binding.restRotation = target->transform.localRotationZ;
                        break;
                    case AnimatedProperty::Alpha:
                    case AnimatedProperty::SpriteFrame:
                        binding.tintables = target->GetComponents<Tintable>();
                        // restAlphas and restFrames run parallel to tintables, so index i means
                        // the same component in all three.
                        for (const Tintable* tintable : binding.tintables) {
                            binding.restAlphas.push_back(tintable->Alpha());
                            binding.restFrames.push_back(tintable->SpriteFrame());
                        }
                        if (binding.tintables.empty()) {
                            WarnOnce("tint:" + track.path,
                                     "clip \"" + clip->Name() + "\" animates the " +
                                         PropertyName(track.property) + " of \"" + track.path +
                                         "\", which has no sprite, image or text");
                        }
                        break;
                }
            }
            bindings_.push_back(std::move(binding));
        }
    }
    for (int state = 0; state < stateCount; ++state) {
        const auto& clip = controller_->State(state).Clip();
        // Each row gets a slot per binding, null by default, even for a state without a clip.
        // ApplyPose relies on this full width when it indexes by binding.
        stateTracks_[state].resize(bindings_.size(), nullptr);
        for (std::size_t b = 0; clip && b < bindings_.size(); ++b) {
            stateTracks_[state][b] = clip->FindTrack(bindings_[b].path, bindings_[b].property);
        }
    }
}

// Writes every binding that still has a target, including those the current clip has no track for.
// That is what returns a property to rest after leaving the state that animated it.
void Animator::ApplyPose() {
    const auto& clip = controller_->State(current_).Clip();
    const float clipTime = clip ? clip->LocalTime(time_) : 0.0f;
    for (std::size_t b = 0; b < bindings_.size(); ++b) {
        Binding& binding = bindings_[b];
        GameObject* target = binding.target.Get();
        if (target == nullptr) {
            continue;
        }
        const AnimationTrack* track = stateTracks_[current_][b];
        switch (binding.property) {
            // Computed from the rest value, not from the current position, so offsets do not pile
            // up: rest x 5 with a sampled offset of 2 gives 7 in every frame.
            case AnimatedProperty::PositionOffset:
                target->transform.localPosition =
                    binding.restVector + (track ? track->Sample(clipTime) : Vec3{});
                break;
            case AnimatedProperty::Scale:
                // A missing track must fall back to the rest scale itself, because multiplying by
                // a zero sample would collapse the object. Rest 2 with a sampled factor of 0.5
                // gives 1.
                target->transform.localScale =
                    track ? Multiply(binding.restVector, track->Sample(clipTime))
                          : binding.restVector;
                break;
            case AnimatedProperty::RotationZ:
                target->transform.localRotationZ =
                    binding.restRotation + (track ? track->Sample(clipTime).x : 0.0f);
                break;
            case AnimatedProperty::Alpha:
                for (std::size_t i = 0; i < binding.tintables.size(); ++i) {
                    // Unlike position, scale and rotation, a sampled alpha replaces the rest alpha
                    // instead of combining with it. Values outside the range are clamped, so 1.4
                    // becomes 1.
                    const float alpha = track ? track->Sample(clipTime).x : binding.restAlphas[i];
                    binding.tintables[i]->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
                }
                break;
            case AnimatedProperty::SpriteFrame: {
                // A null frame means that there is no track or that the track has no keys; in both
                // cases each component goes back to its own rest sprite.
                const std::string* frame = track ? track->SampleFrame(clipTime) : nullptr;
                for (std::size_t i = 0; i < binding.tintables.size(); ++i) {
                    const std::string& wanted = frame ? *frame : binding.restFrames[i];
                    // Only on a change: a new sprite name may mean a rasterisation.
                    if (!wanted.empty() && binding.tintables[i]->SpriteFrame() != wanted) {
                        binding.tintables[i]->SetSpriteFrame(wanted);
                    }
                }
                break;
            }
        }
    }
}

}  // namespace engine
