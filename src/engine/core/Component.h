#pragma once

#include <cstdint>

namespace engine {

class Behaviour;
class GameObject;
class Scene;

/// Something attached to a scene object: a behaviour, a collider, a sprite renderer, ... Owned by
/// its object; created only through GameObject::AddComponent.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to; valid for the component's whole life.
    GameObject& Object() const { return *owner_; }
    /// The scene of the object.
    Scene& GetScene() const;

    /// Whether the component takes part (a disabled behaviour gets no updates, a disabled collider
    /// touches nothing).
    bool Enabled() const { return enabled_; }
    /// Enables or disables the component; calls OnEnable/OnDisable when that changes whether it
    /// is active and enabled.
    void SetEnabled(bool enabled);
    /// True when enabled and the object is active in the hierarchy (and not being removed).
    bool IsActiveAndEnabled() const;

    /// This component as a behaviour, or null: the contact and lifecycle paths ask this for every
    /// component they visit, where a dynamic_cast per component was a large part of a busy frame.
    virtual Behaviour* AsBehaviour() { return nullptr; }

    /// Order of creation within the scene; earlier components have smaller numbers.
    std::uint64_t CreationIndex() const { return creationIndex_; }

protected:
    /// Called once when the object is built (for a scene build: after every object exists).
    virtual void OnCreate() {}
    /// Called when the component becomes active and enabled (also right after OnCreate if it is).
    virtual void OnEnable() {}
    /// Called when the component stops being active and enabled (deactivation, removal, disable).
    virtual void OnDisable() {}
    /// Called just before the component is destroyed, while the rest of the scene still exists.
    virtual void OnDestroy() {}

private:
    friend class ComponentIndex;
    friend class ContactTracker;
    friend class GameObject;
    friend class Scene;

    // Which of Behaviour's per-frame hooks the component's type overrides (known from its type
    // when it is added); the frame visits a behaviour only in the phases it has a hook for, and
    // trigger stays go only to behaviours with that hook.
    static constexpr std::uint8_t kUpdateHook = 1;
    static constexpr std::uint8_t kLateUpdateHook = 2;
    static constexpr std::uint8_t kTriggerStayHook = 4;

    GameObject* owner_ = nullptr;
    std::uint64_t creationIndex_ = 0;
    std::uint64_t ownerOrder_ = 0;  // the object's creation order, for the component index
    std::uint32_t group_ = 0;       // its exact type's group in the index
    bool indexed_ = false;
    std::uint8_t frameHooks_ = kUpdateHook | kLateUpdateHook | kTriggerStayHook;
    bool enabled_ = true;
    bool created_ = false;
};

}  // namespace engine
