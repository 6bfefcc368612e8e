/*
 * Ties a ray target to the physics world from enabling to disabling; world_ is set only in that
 * span, so SetStatic outside it merely stores the flag.
 */
#include "engine/physics/RayTarget.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RayTarget::OnEnable() {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->AddRayTarget(*this);
}

void RayTarget::SetStatic(bool isStatic) {
    isStatic_ = isStatic;
    if (world_ != nullptr) {
        world_->RestackRayTarget(*this);
    }
}

void RayTarget::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveRayTarget(*this);
        world_ = nullptr;
    }
}

}  // namespace engine
