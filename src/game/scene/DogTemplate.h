#pragma once

#include "engine/core/Scene.h"

namespace game {

/// The dog's object tree, drawn facing right. Root: `Dog`, a heavy dynamic rigid body with a solid
/// round collider at the feet (the hero bumps into it), its shadow and an animator with the bool
/// "flee" (idle: the tail wags; flee: the legs run). Children by index: 0 body, 1 head (child 0
/// the ear), 2 tail, 3 the point where the heart appears (no sprite), 4 near front leg, 5 near
/// hind leg, 6 far front leg, 7 far hind leg, 8 the field detector at the feet.
class DogTemplate {
public:
    /// Index of the heart's spawn point among the root's children.
    static constexpr int kHeartPoint = 3;
    /// Index of the field detector among the root's children.
    static constexpr int kFieldDetector = 8;

    /// The template on fields of side fieldDiameter; each copy gets its own animator.
    static engine::Template Dog(float fieldDiameter);
};

}  // namespace game
