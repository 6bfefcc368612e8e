#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Vector.h"

namespace game {

class FieldInfo;

/// Finds the field under a world point the way every actor does: the point is projected to the
/// screen with the main camera, a ray from the camera through that screen point is cast into the
/// scene, and the nearest object hit gives its field when it is tagged "Feld".
class FieldProbe {
public:
    /// The field under worldPoint, or null when nothing is hit, the nearest object hit is not a
    /// field, or the scene has no main camera. Callers keep their old field on null.
    static FieldInfo* FieldAt(engine::Scene& scene, engine::Vec3 worldPoint);
};

}  // namespace game
