#include "game/scene/Layers.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace game {
namespace {

// Every pair that meets; the callbacks of any other pair ignore each other. (Obstacles and
// pick-ups are static, and static colliders never meet one another anyway.)
constexpr std::pair<int, int> kMeeting[] = {
    // Solid: what blocks whom.
    {Layers::kHero, Layers::kObstacle},
    {Layers::kHero, Layers::kEnemy},
    {Layers::kHero, Layers::kDog},  // also how the dog is fed the bone
    {Layers::kEnemy, Layers::kObstacle},
    {Layers::kEnemy, Layers::kEnemy},
    {Layers::kEnemy, Layers::kDog},
    {Layers::kDog, Layers::kObstacle},
    // Triggers and the tags they react to.
    {Layers::kEnemyZone, Layers::kHero},    // "Player"
    {Layers::kHeroStrike, Layers::kEnemy},  // "Enemy"
    {Layers::kSpit, Layers::kHero},         // "Player"
    {Layers::kSpit, Layers::kObstacle},     // "Obstacle"
    {Layers::kDogZone, Layers::kHero},      // "Player": the yip
    {Layers::kDogZone, Layers::kEnemy},     // "Enemy": the flight
    {Layers::kPickup, Layers::kHero},       // "Player"
};

constexpr int kGameLayers[] = {Layers::kHero,      Layers::kHeroStrike, Layers::kEnemy,
                               Layers::kEnemyZone, Layers::kSpit,       Layers::kObstacle,
                               Layers::kDog,       Layers::kDogZone,    Layers::kPickup};

}  // namespace

void Layers::SetUpMatrix(engine::PhysicsWorld& physics) {
    for (const int a : kGameLayers) {
        for (const int b : kGameLayers) {
            const bool meet =
                std::any_of(std::begin(kMeeting), std::end(kMeeting), [a, b](auto pair) {
                    return (pair.first == a && pair.second == b) ||
                           (pair.first == b && pair.second == a);
                });
            physics.IgnoreLayerCollision(a, b, !meet);
        }
    }
}

}  // namespace game
