#pragma once

#include "engine/core/Scene.h"

namespace game {

/// The hero's object tree. Root: `Player`, tag "Player", a dynamic rigid body with a round
/// collider at the feet, an audio source for the walking sound and an animator with the state
/// "PellikHit". Child 0 the left body, child 1 the right body, child 2 the field detector at the
/// feet, child 3 the audio source both strike zones play through. Each body: an animator with
/// "walkingLeft" or "walkingRight" and "strikeLeft" or "strikeRight" (states Idle, Walk and
/// Strike); children 0 far leg, 1 far arm, 2 near leg, 3 torso, 4 cape, 5 hand (child 0 sword,
/// child 1 bone, both hidden), 6 head (child 0 eye), 7 shadow, and last the strike zone
/// (`StrikeArea`, inactive, no sprite). The left body is the right one mirrored.
class HeroTemplate {
public:
    /// Index of the hand among a body's children.
    static constexpr int kHand = 5;
    /// Index of the head among a body's children.
    static constexpr int kHead = 6;
    /// Radius of the round solid collider at the hero's feet, in fields: within
    /// RouteWalker::SqueezeRadius of the obstacles, so that the hero passes diagonally between two
    /// obstacles wherever the route searches and the level generation's reach test let a walker.
    static constexpr float kFeetRadius = 0.12f;
    /// How far the strike zone reaches from the hero's feet, in fields: in front (the way the body
    /// faces), behind, above and below. Behind and below go past an enemy's body pressed against
    /// the hero's feet (both radius 0.12).
    static constexpr float kStrikeFront = 0.85f;
    static constexpr float kStrikeBack = 0.4f;
    static constexpr float kStrikeTop = 0.65f;
    static constexpr float kStrikeBottom = 0.4f;

    /// The template; each copy gets its own animator controllers.
    static engine::Template Hero();
};

}  // namespace game
