#pragma once

#include "engine/core/SceneSystem.h"

#include <vector>

namespace engine {

class Animator;
class Scene;

/// Runs every animator of a scene once a frame in the animation phase (after Update and the
/// sequences, before LateUpdate), in creation order. Animators register themselves; an animator
/// created during a frame runs from the next frame on.
class AnimatorSystem : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}

    /// Frame step 6: every animator evaluates its transitions and runs its state hooks.
    void AnimationPhase() override;

    /// Adds an animator; called by Animator when it is created.
    void Register(Animator& animator);
    /// Removes an animator; called by Animator before it is destroyed.
    void Unregister(Animator& animator);
    /// Number of registered animators.
    int Count() const;

private:
    Scene& scene_;
    std::vector<Animator*> animators_;  // creation order; null while removed mid-phase
    bool running_ = false;
};

}  // namespace engine
