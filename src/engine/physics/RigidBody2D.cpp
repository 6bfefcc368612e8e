/*
 * Forwards game code's calls to the Box2D body, if there is one. Without it, forces and velocities
 * are dropped, Velocity gives zero and Position falls back to the transform. MovePosition only
 * stores its target, which stays pending until it is taken up or the component is disabled.
 */
#include "engine/physics/RigidBody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_body.h>

namespace engine {

void RigidBody2D::MovePosition(Vec2 position) {
    moveTarget_ = position;
}

void RigidBody2D::AddForce(Vec2 force) {
    if (body_ != nullptr) {
        body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void RigidBody2D::SetVelocity(Vec2 velocity) {
    if (body_ != nullptr) {
        body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    }
}

Vec2 RigidBody2D::Velocity() const {
    if (body_ == nullptr) {
        return {};
    }
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

Vec2 RigidBody2D::Position() const {
    if (body_ == nullptr) {
        return Object().transform.Position().XY();
    }
    const b2Vec2& p = body_->GetPosition();
    return {p.x, p.y};
}

void RigidBody2D::OnCreate() {
    // Even a body created disabled changes which body the colliders below it belong to.
    GetScene().System<PhysicsWorld>().BodiesChanged();
}

void RigidBody2D::OnEnable() {
    world_ = &GetScene().System<PhysicsWorld>();
    world_->AddBody(*this);
}

void RigidBody2D::OnDisable() {
    // A move still waiting is dropped, so enabling the component again does not send it to an old
    // point.
    moveTarget_.reset();
    if (world_ != nullptr) {
        world_->RemoveBody(*this);
        world_ = nullptr;
    }
}

}  // namespace engine
