#pragma once

#include "engine/core/SceneSystem.h"
#include "engine/core/Vector.h"
#include "engine/physics/RayHit.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Camera;
class Collider2D;
class RayTarget;
class RigidBody2D;
class Scene;

/// The scene's 2D physics world on Box2D, with zero gravity by default, and the camera ray cast.
/// Obtained with scene.System<PhysicsWorld>(); bodies, colliders and ray targets join it by
/// themselves when they become active and enabled.
///
/// Stepping: every frame the scaled frame time is added to an accumulator and fixed steps of
/// Clock().FixedDeltaTime() (0.02 s) are taken from it, at most kMaxStepsPerFrame per frame (time
/// beyond that is dropped, so a slow frame never spirals); none while the time scale is 0. Game
/// speed therefore never depends on the refresh rate.
///
/// Each step: (1) bodies and colliders are brought up to date with their transforms and settings
/// (objects moved by game code are teleported there); (2) pending MovePosition calls set the
/// velocity that reaches their point; (3) Box2D steps; (4) moved bodies get their old velocity
/// back, and dynamic and kinematic bodies write x and y to their transforms; (5) contact callbacks
/// are delivered: trigger enter and exit and collision enter for the pairs that changed, then
/// trigger stay for every touching trigger pair (also in the step of the enter). Box2D updates
/// contacts at the start of a step, so a contact shows one step after the move that made it.
///
/// Contacts follow Box2D (and common engines): only pairs with a dynamic body are reported, so
/// kinematic or static colliders do not meet other kinematic or static ones; colliders of one body
/// never meet. A collider that is deactivated, disabled or removed (or whose body is) ends its
/// pairs at once: both sides get OnTriggerExit right away, while every object still exists (a
/// zone switched off still hears that its visitors left, so it can undo what their entering did),
/// and the collider reports nothing more until it is enabled again, when it starts afresh.
/// Objects being removed get no callbacks; a side whose enter was never delivered (its partner
/// left during the same delivery) gets no exit either. Solid pairs report only OnCollisionEnter.
/// Colliders have no friction or bounce.
///
/// Layers: every collider is on its object's layer (GameObject::layer, 0 to 15), and a layer
/// collision matrix says which layers meet; by default all do. Colliders on layers that do not
/// meet never touch: solids pass through each other, and no callback and no cost of a contact
/// arises. A change of an object's layer or of the matrix takes effect at the next step: pairs
/// now ignored end there as if the colliders had parted (trigger pairs with OnTriggerExit), and
/// pairs allowed again begin there when their colliders overlap. Ray casts ignore layers.
///
/// Sleeping is off, so a resting body is never missed by a zone that moves onto it.
class PhysicsWorld : public SceneSystem {
public:
    /// Most fixed steps taken in one frame.
    static constexpr int kMaxStepsPerFrame = 5;
    /// Number of collision layers: 0 to kLayerCount - 1.
    static constexpr int kLayerCount = 16;

    /// Made by Scene::System<PhysicsWorld>(); lives as long as scene.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Frame step 3: the fixed steps and their contact callbacks.
    void FixedPhase() override;
    /// A scene load: the time left over from the last fixed step is dropped, so the new scene's
    /// first step falls where it would in a fresh world (0.02 s steps against 1/60 s frames would
    /// otherwise carry the old scene's phase into every step of the new one).
    void SceneLoadPhase() override;

    /// World gravity in world units per second squared (default none).
    void SetGravity(Vec2 gravity);
    /// World gravity in world units per second squared.
    Vec2 Gravity() const;
    /// Fixed steps taken since the world was made.
    std::uint64_t StepCount() const;
    /// Fixed steps taken in the last FixedPhase.
    int StepsLastFrame() const;
    /// True while a and b touch as of the last step.
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    /// Number of touching collider pairs, solid and trigger, as of the last step.
    int TouchingPairCount() const;

    /// Colliders on layers a and b stop meeting (ignore) or meet again (not ignore), from the next
    /// step on; a may equal b. A layer outside 0 to 15 is reported and the call changes nothing.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when colliders on layers a and b meet. A layer outside 0 to 15 counts as 0, as it
    /// does on an object.
    bool LayersCollide(int a, int b) const;

    /// The nearest ray target hit by the ray from camera through screenPoint (pixels, origin at the
    /// bottom left; points off the screen are fine), which runs along +z from the camera's plane
    /// with no length limit; none when no target lies under the point. Nearest means the smallest
    /// depth (world z) not behind the camera; equal depths go to the target created last. Cost:
    /// a tree query, not a pass over all targets.
    std::optional<RayHit> RayCastFromCamera(const Camera& camera, Vec2 screenPoint);
    /// The same cast from a world point along +z.
    std::optional<RayHit> RayCastAlongDepth(Vec3 origin);
    /// Re-reads every ray target's box now, the static ones' too. Casts re-read the others by
    /// themselves once per frame; call it outside the frame loop (tools, tests) after moving
    /// targets, or after changing a static target's place or box on purpose.
    void RefreshRayTargets();
    /// Number of ray targets that can be hit.
    int RayTargetCount() const;

private:
    friend class Collider2D;
    friend class RayTarget;
    friend class RigidBody2D;
    struct Impl;

    void BodiesChanged();
    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void AddRayTarget(RayTarget& target);
    void RestackRayTarget(RayTarget& target);
    void RemoveRayTarget(RayTarget& target);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
