/*
 * Steps a scene's animators once per frame from a list of raw pointers that can change while it is
 * being walked. Evaluate runs state hooks, which may create or remove animators, so additions land
 * beyond the count taken at the start, and removals leave a null that is swept out after the loop.
 * The running_ flag tells Unregister which kind of removal applies.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

void AnimatorSystem::Register(Animator& animator) {
    animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) {
        return;
    }
    // Erasing mid-phase would shift the rest: with A, B, C and B removed at i = 1, C would move to
    // slot 1 and be skipped at i = 2.
    if (running_) {
        *it = nullptr;  // the phase is walking the list; it compacts afterwards
    } else {
        animators_.erase(it);
    }
}

int AnimatorSystem::Count() const {
    return static_cast<int>(std::count_if(animators_.begin(), animators_.end(),
                                          [](const Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::AnimationPhase() {
    const Time& clock = scene_.Clock();
    running_ = true;
    // Only the animators that existed when the phase began; later ones start next frame.
    const std::size_t count = animators_.size();
    // Indexing survives a reallocation caused by Register, which would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i];
        if (animator == nullptr || !animator->IsActiveAndEnabled()) {
            continue;
        }
        const float seconds = animator->updateMode == AnimatorUpdateMode::Unscaled
                                  ? clock.UnscaledDeltaTime()
                                  : clock.DeltaTime();
        // A failing state behaviour spoils its own animator's frame, not everyone else's.
        try {
            animator->Evaluate(seconds);
        } catch (const std::exception& e) {
            scene_.Logger().Error("animator on \"" + animator->Object().name +
                                  "\" failed: " + e.what());
        } catch (...) {
            scene_.Logger().Error("animator on \"" + animator->Object().name +
                                  "\" failed: it threw something that is not a std::exception");
        }
    }
    running_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
