#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

/// The components of type T that are active and enabled, kept up to date by T's OnEnable and
/// OnDisable, so that facilities needing them every frame (drawing, the main camera) never scan
/// the whole scene. Order is the order in which they became active; sort where order matters.
template <class T>
class ActiveSet : public SceneSystem {
public:
    explicit ActiveSet(Scene&) {}

    /// Call from T::OnEnable.
    static void Add(T& component) { Of(component.GetScene()).members_.push_back(&component); }
    /// Call from T::OnDisable.
    static void Remove(T& component) { std::erase(Of(component.GetScene()).members_, &component); }
    /// The active, enabled components of type T in scene.
    static const std::vector<T*>& In(Scene& scene) { return Of(scene).members_; }

private:
    static ActiveSet& Of(Scene& scene) { return scene.System<ActiveSet<T>>(); }

    std::vector<T*> members_;
};

}  // namespace engine
