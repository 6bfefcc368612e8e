/*
 * Keeps the object tree consistent and tells the scene when a change in it alters activity.
 * Activity is not stored: it is worked out by walking up the parent chain, so SetActive and
 * SetParent compare the answer before and after their change and notify the scene when the two
 * differ. New components are handed to the scene, which numbers them and runs their creation
 * hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject* FindLiveObject(const Scene* scene, ObjectId id) {
    return scene == nullptr ? nullptr : scene->LiveObject(id);
}
ObjectId IdOf(const GameObject& object) {
    return object.Id();
}
Scene* SceneOf(const GameObject& object) {
    return &object.GetScene();
}

GameObject::GameObject(Scene& scene, ObjectId id, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), id_(id) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        // One removing_ flag on an ancestor is enough to make the whole subtree inactive.
        if (!o->activeSelf_ || o->removing_) {
            return false;
        }
    }
    return true;
}

bool GameObject::IsBeingRemoved() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (o->removing_) {
            return true;
        }
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Under an inactive parent both answers are false, so the flag changes without any hook
    // running.
    const bool before = ActiveInHierarchy();
    activeSelf_ = active;
    const bool after = ActiveInHierarchy();
    if (before != after) {
        scene_->NotifyActivity(*this, after);
    }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) {
        return;
    }
    // The walk starts at parent itself, so making an object its own parent is refused too.
    for (const GameObject* o = parent; o != nullptr; o = o->parent_) {
        if (o == this) {
            scene_->Logger().Error("\"" + name + "\" cannot become a child of its own descendant");
            return;
        }
    }
    // Read while the old parent chain is still in place; after the move the same calls would
    // answer relative to the new parent.
    const Vec3 world = transform.Position();
    const float worldRotation = transform.RotationY();
    const bool before = ActiveInHierarchy();
    if (parent_ != nullptr) {
        parent_->DetachChild(this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    // The old parent may be gone before the next query, and another object may take its address.
    transform.Invalidate();
    if (keepWorldPosition) {
        transform.SetPosition(world);
        transform.SetRotationY(worldRotation);
    }
    const bool after = ActiveInHierarchy();
    if (before != after) {
        scene_->NotifyActivity(*this, after);
    }
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

int GameObject::SiblingIndex() const {
    if (parent_ == nullptr) {
        return -1;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (GameObject* child : children_) {
        if (child->name == childName) {
            return child;
        }
    }
    return nullptr;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return *o;
}

bool GameObject::Persistent() const {
    const GameObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return o->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // The owner must be set before registration, which reads the object's creation order. The
    // component also joins the list first, so an OnCreate that runs during registration can
    // already find it with GetComponent.
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(ref);
}

void GameObject::DetachChild(GameObject* child) {
    std::erase(children_, child);
}

}  // namespace engine
