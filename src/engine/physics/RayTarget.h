#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
class RayTargetIndex;

/// Makes its object hittable by the camera ray cast (PhysicsWorld::RayCastFromCamera): an
/// axis-aligned box in the plane at the depth (world z) of its object. Only targets that are
/// active and enabled are hit. Moves of the object are picked up at the next frame's first ray
/// cast (or by PhysicsWorld::RefreshRayTargets), unless the target is static.
class RayTarget : public Component {
public:
    /// Full width and height of the box in the object's local units (scaled with it).
    Vec2 size{1.0f, 1.0f};
    /// Centre of the box relative to the object, in the object's local units.
    Vec2 offset;
    /// Promises that neither the box nor the placement of the object or of any ancestor changes
    /// from now on while the target is active: the box is then read when the target becomes
    /// active and by PhysicsWorld::RefreshRayTargets, not at every frame (a grid of hundreds of
    /// fields need not be looked over each frame). Takes effect at once; false (the default)
    /// reads the box at every frame's first cast again. Builds with assertions check the promise
    /// there.
    void SetStatic(bool isStatic);
    bool IsStatic() const { return isStatic_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RayTargetIndex;
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    int proxy_ = -1;  // node in the index's tree while indexed
    int slot_ = -1;   // place in the index's list while indexed
    bool isStatic_ = false;
    bool indexedStatic_ = false;  // in the index's list of static targets
    Vec2 low_, high_;             // the box as indexed, world units
    float depth_ = 0.0f;          // world z as indexed
    bool fresh_ = false;          // added this frame: re-read at every cast until the next refresh
    // What the box was read from: unchanged, a refresh need not read it again.
    std::uint64_t readVersion_ = 0;
    Vec2 readSize_, readOffset_;
};

}  // namespace engine
