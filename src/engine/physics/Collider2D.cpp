/*
 * Registers the collider with its scene's PhysicsWorld while enabled; world_ remembers which one,
 * and a repeated disable does nothing.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider2D::OnEnable() {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
        world_ = nullptr;
    }
}

}  // namespace engine
