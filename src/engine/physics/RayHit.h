#pragma once

#include "engine/core/Vector.h"

#include <string>

namespace engine {

class GameObject;
class RayTarget;

/// The nearest ray target under a ray cast from a camera.
struct RayHit {
    /// The object hit; it lives at least until the end of the frame.
    GameObject* object = nullptr;
    /// The ray target component hit.
    RayTarget* target = nullptr;
    /// The hit object's tag at the time of the cast.
    std::string tag;
    /// Where the ray meets the target's box, in world units (z is the target's depth).
    Vec3 point;
    /// Distance from the ray's origin along +z, in world units (never negative).
    float distance = 0.0f;
};

}  // namespace engine
