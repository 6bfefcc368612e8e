/*
 * Turns changes to a component's own flag into OnEnable or OnDisable, sent through the scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    const bool before = IsActiveAndEnabled();
    enabled_ = enabled;
    const bool after = IsActiveAndEnabled();
    // Under an inactive object both values are false, so flipping the flag sends nothing.
    if (created_ && before != after) {
        GetScene().NotifyComponent(*this, after);
    }
}

}  // namespace engine
