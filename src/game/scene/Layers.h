#pragma once

namespace engine {
class PhysicsWorld;
}  // namespace engine

namespace game {

/// The collision layers of the level's colliders, set by the templates, and which of them meet.
/// Only pairs that a callback or a solid contact cares about meet: the enemies' zones see only the
/// hero, the strike zones only the enemies, pick-ups only the hero, a spit the hero and the
/// obstacles, the dog's flee zone the hero and the enemies; hero, enemies, dog and obstacles block
/// one another. kDefault meets every layer, so anything placed by other code keeps meeting all.
class Layers {
public:
    static constexpr int kDefault = 0;
    /// The hero's feet (the root of the hero).
    static constexpr int kHero = 1;
    /// The hero's two strike zones.
    static constexpr int kHeroStrike = 2;
    /// An enemy's feet (the root of the enemy).
    static constexpr int kEnemy = 3;
    /// An enemy's chasing, shooting and fleeing zones.
    static constexpr int kEnemyZone = 4;
    static constexpr int kSpit = 5;
    /// Obstacles and the sides of the fence.
    static constexpr int kObstacle = 6;
    /// The dog's feet (the root of the dog).
    static constexpr int kDog = 7;
    /// The dog's flee zone.
    static constexpr int kDogZone = 8;
    /// Rainbow glasses and the bone.
    static constexpr int kPickup = 9;

    /// Sets the matrix of physics: the pairs above meet, every other pair of these layers but
    /// kDefault does not. Call it while the level is built, before its first physics step.
    static void SetUpMatrix(engine::PhysicsWorld& physics);
};

}  // namespace game
