#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Collider2D;
class Scene;

namespace detail {

// True when T's Update is Behaviour's own (empty) one. Where lookup finds no single accessible
// Update (overloads, a private override) it answers false, so the hook is kept.
template <class T>
consteval bool KeepsEmptyUpdate() {
    if constexpr (requires { &T::Update; }) {
        return std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
template <class T>
consteval bool KeepsEmptyLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    } else {
        return false;
    }
}
// False for components that are not behaviours and for behaviours whose OnTriggerStay is
// Behaviour's own (empty) one; true when lookup is unclear. Component's own AsBehaviour (Behaviour
// makes its version final) tells a plain component while Behaviour is still incomplete here.
template <class T>
consteval bool ListensToTriggerStay() {
    if constexpr (requires { &T::AsBehaviour; }) {
        if constexpr (std::is_same_v<decltype(&T::AsBehaviour), Behaviour* (Component::*)()>) {
            return false;
        }
    }
    if constexpr (requires { &T::OnTriggerStay; }) {
        return !std::is_same_v<decltype(&T::OnTriggerStay), void (Behaviour::*)(Collider2D&)>;
    } else {
        return true;
    }
}

}  // namespace detail

/// A scene object: a name, one text tag, an active flag, a parent, ordered children, a transform
/// and components. Owned by its scene; created with Scene::CreateObject or Scene::Spawn and removed
/// with Scene::Destroy.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    /// Free text naming the object (for finding and for logs).
    std::string name;
    /// The one text tag that game code tests ("Player", "Enemy", ...); empty for none.
    std::string tag;
    /// Collision layer of the object's colliders, 0 to 15 (PhysicsWorld::IgnoreLayerCollision
    /// says which layers meet). Read before every physics step, so a change takes effect at the
    /// next one; a value outside 0 to 15 is reported once for each collider and 0 is used.
    int layer = 0;
    /// Placement relative to the parent.
    Transform transform{*this};

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, and not being removed.
    bool ActiveInHierarchy() const;
    /// Sets the own active flag; components whose activity changes get OnEnable/OnDisable and
    /// behaviours that become inactive lose their sequences.
    void SetActive(bool active);
    /// True from the removal call on (the object is then inactive and no search finds it).
    bool IsBeingRemoved() const;

    /// The parent, or null for a root object.
    GameObject* Parent() const { return parent_; }
    /// Moves the object under parent (null: a root), appended as the last child; keeps the world
    /// position when keepWorldPosition.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    /// Number of direct children.
    int ChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at index in order, or null when index is out of range.
    GameObject* Child(int index) const;
    /// Index of this object among its parent's children, or -1 for a root.
    int SiblingIndex() const;
    /// The first direct child with this name, or null.
    GameObject* FindChild(const std::string& childName) const;
    /// The topmost ancestor (itself for a root).
    GameObject& Root();

    /// Attaches a new component built from args; it gets OnCreate with the rest of its build.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Component& base = ref;
        base.frameHooks_ = static_cast<std::uint8_t>(
            (detail::KeepsEmptyUpdate<T>() ? 0 : Component::kUpdateHook) |
            (detail::KeepsEmptyLateUpdate<T>() ? 0 : Component::kLateUpdateHook) |
            (detail::ListensToTriggerStay<T>() ? Component::kTriggerStayHook : 0));
        Attach(std::move(component));
        return ref;
    }
    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return match;
            }
        }
        return nullptr;
    }
    /// Every component of type T on this object, in the order they were added.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        return found;
    }
    /// The first component of type T on this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* match = o->GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }
    /// The first component of type T on this object or a descendant (depth first, in child order);
    /// inactive descendants only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return nullptr;
        }
        if (T* match = GetComponent<T>()) {
            return match;
        }
        for (const GameObject* child : children_) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) {
                return match;
            }
        }
        return nullptr;
    }
    /// Every component of type T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    /// Every component, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// The scene that owns this object.
    Scene& GetScene() const { return *scene_; }
    /// Identity for handles and logs.
    ObjectId Id() const { return id_; }
    /// True when this object (or its root) survives scene loads.
    bool Persistent() const;

private:
    friend class Scene;
    GameObject(Scene& scene, ObjectId id, std::string objectName);

    void Attach(std::unique_ptr<Component> component);
    void DetachChild(GameObject* child);
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const GameObject* child : children_) {
            child->CollectInChildren<T>(found, includeInactive);
        }
    }

    Scene* scene_;
    ObjectId id_;
    std::uint64_t creationOrder_ = 0;  // among the scene's objects and components
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool removing_ = false;
    bool persistent_ = false;
};

}  // namespace engine
