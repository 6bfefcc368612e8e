#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Scene;

/// Identity of a scene object: a slot and the generation of the object living in it.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

/// Looks up whether an object is still alive; implemented by Scene.
GameObject* FindLiveObject(const Scene* scene, ObjectId id);
ObjectId IdOf(const GameObject& object);
Scene* SceneOf(const GameObject& object);

/// A weak reference to a scene object or one of its components that reads null once the object
/// has been destroyed (at the end of the frame of its removal). The scene must outlive it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// Refers to target (a GameObject or a component); null stays null.
    Handle(T* target) { Reset(target); }
    Handle(T& target) { Reset(&target); }

    /// The target, or null once its object is gone.
    T* Get() const {
        if (target_ == nullptr || FindLiveObject(scene_, id_) == nullptr) {
            return nullptr;
        }
        return target_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    /// Same target (both null counts as same).
    bool operator==(const Handle& other) const { return Get() == other.Get(); }

    void Reset(T* target = nullptr) {
        target_ = target;
        if (target == nullptr) {
            scene_ = nullptr;
            id_ = {};
            return;
        }
        const GameObject* object;
        if constexpr (std::is_base_of_v<GameObject, T> || std::is_same_v<GameObject, T>) {
            object = target;
        } else {
            object = &target->Object();
        }
        scene_ = SceneOf(*object);
        id_ = IdOf(*object);
    }

private:
    T* target_ = nullptr;
    Scene* scene_ = nullptr;
    ObjectId id_;
};

}  // namespace engine
