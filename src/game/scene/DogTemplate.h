#pragma once

#include "engine/core/Scene.h"

namespace game {

/// The dog's object tree, drawn facing right. Root: `Dog`, a heavy dynamic rigid body with a solid
/// round collider at the feet (the hero bumps into it), its shadow and an animator with the bool
/// "flee" (idle: the tail wags; flee: the legs run). Children by index: 0 body, 1 head (child 0
/// the ear), 2 tail, 3 the point where the heart appears (no sprite), 4 near front leg, 5 near
/// hind leg, 6 far front leg, 7 far hind leg, 8 the field detector at the feet, 9 the flee zone
/// (`DogFleeingArea`, a round trigger with the audio source of the dog's yip). The shadow and
/// every sprite part are the dog's parts for the draw order. Besides "flee" the controller has the
/// state "Happy", played when the dog is fed.
class DogTemplate {
public:
    /// Index of the heart's spawn point among the root's children.
    static constexpr int kHeartPoint = 3;
    /// Index of the field detector among the root's children.
    static constexpr int kFieldDetector = 8;

    /// Index of the flee zone among the root's children.
    static constexpr int kFleeZone = 9;
    /// Radius of the round solid collider centred on the dog's feet, in fields: within
    /// RouteWalker::SqueezeRadius of the obstacles, so that the dog passes diagonally between two
    /// obstacles wherever its flee routes lead, and small enough that the hero gets round a dog
    /// standing in a lane by the fence.
    static constexpr float kFeetRadius = 0.12f;

    /// The template on fields of side fieldDiameter, with a flee zone of fleeZoneRadius fields;
    /// each copy gets its own animator.
    static engine::Template Dog(float fieldDiameter, float fleeZoneRadius);
};

}  // namespace game
