// The enemy's own bookkeeping: waiting for the run, the kill count, flee mode, the reviving break
// and the draw order among the fields.
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/actors/ChaseBehaviour.h"
#include "game/actors/DogFleeingArea.h"
#include "game/actors/DrawOrder.h"
#include "game/actors/Spit.h"
#include "game/run/RunState.h"
#include "game/scene/Layers.h"
#include "game/scene/LevelTemplates.h"
#include "game/ui/UserInterface.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using game::Enemy;
using testsupport::EnemyFixture;

// Each test gets a new fixture, so kills, run flags and spawned enemies never carry over from one
// test to the next.
class EnemyTest : public ::testing::Test {
protected:
    EnemyFixture f;
};

TEST_F(EnemyTest, TemplateHasItsChildrenWhereTheGameLooksForThem) {
    f.Start();
    Enemy& enemy = f.SpawnEnemy(2, 2);
    f.Step();
    engine::GameObject& root = enemy.Object();
    EXPECT_EQ(root.tag, "Enemy");
    EXPECT_NE(root.GetComponent<engine::RigidBody2D>(), nullptr);
    EXPECT_NE(root.GetComponent<engine::AudioSource>(), nullptr);
    // The areas are tied to fixed child positions, 7 to 10. A child inserted before them in the
    // template shifts these indices.
    EXPECT_EQ(enemy.chasingArea, root.Child(7));
    EXPECT_EQ(enemy.shootingArea, root.Child(8));
    EXPECT_EQ(enemy.fleeingArea, root.Child(9));
    EXPECT_EQ(enemy.fieldDetector, root.Child(10));
    EXPECT_TRUE(enemy.chasingArea->ActiveSelf());
    EXPECT_TRUE(enemy.shootingArea->ActiveSelf());
    // The flee zone starts inactive, as only flee mode needs it. A test that wants it outside flee
    // mode has to switch it on itself.
    EXPECT_FALSE(enemy.fleeingArea->ActiveSelf());
    // Every child with a sprite is a part, in child order, with its template order kept.
    ASSERT_EQ(enemy.allPartsOfEnemy.size(), 8u);
    EXPECT_EQ(enemy.allPartsOfEnemy[0], root.Child(0)->GetComponent<engine::SpriteRenderer>());
    // A part's index is not its child's index: eight parts spread over children 0 to 11 mean that
    // four children have no sprite, so part 7 is child 11.
    EXPECT_EQ(enemy.allPartsOfEnemy[7], root.Child(11)->GetComponent<engine::SpriteRenderer>());
    // This list runs parallel to allPartsOfEnemy: entry i is the template order of part i, so part
    // 0 has 5 and part 7 has 0. Equal orders are allowed, as the pairs of 1 and 3 show.
    EXPECT_EQ(enemy.defaultDepthIndexOfEnemy, (std::vector<int>{5, 2, 4, 1, 1, 3, 3, 0}));
    EXPECT_EQ(enemy.currFieldOfEnemy, &f.Field(2, 2));
    EXPECT_EQ(enemy.lastCurrFieldOfEnemy, &f.Field(2, 2));
    EXPECT_EQ(enemy.fromDetectorDetectedField, &f.Field(2, 2));
}

// The zones pair with the hero's feet alone, however much else lies inside them; feet and the
// dog's flee zone still meet what they must.
TEST_F(EnemyTest, ZonesPairOnlyWithTheHeroWhileFeetAndTheDogsZoneMeetTheirNeighbours) {
    // Radii of 3 put the neighbour, the obstacle and the dog, each one field away, inside the
    // zones. A pair that fails to form is then due to the layer rules and not to distance.
    f.flow.values.enemy.chasingRadius = 3.0f;
    f.flow.values.enemy.shootingRadius = 3.0f;
    f.flow.values.enemy.fleeingRadius = 3.0f;
    f.flow.values.dog.fleeZoneRadius = 3.0f;
    f.Start(false);  // the enemies wait and the dog stands
    f.PlaceHero(9, 9);
    Enemy& enemy = f.SpawnEnemy(4, 4);
    Enemy& neighbour = f.SpawnEnemy(4, 5);
    const engine::Vec2 rock = f.Field(5, 4).fieldWorldPos;
    engine::GameObject& obstacle =
        f.GetScene().Spawn(game::LevelTemplates::Obstacle(0, f.flow.values.terrain.fieldDiameter),
                           {rock.x, rock.y, 0.0f});
    engine::GameObject& dog = f.flow.s.level.dog->Object();
    const engine::Vec2 kennel = f.Field(3, 3).fieldWorldPos;
    // The dog is moved while it is still inactive, so it first takes part in the physics at its
    // new place.
    dog.transform.localPosition = {kennel.x, kennel.y, 0.0f};
    dog.SetActive(true);
    f.Step();
    // Switched on by hand, because outside flee mode this zone is inactive and could not be
    // checked together with the other two.
    enemy.fleeingArea->SetActive(true);
    f.Step(3);

    // The collider is dereferenced without a check, so pass only objects that have one.
    auto collider = [](const engine::GameObject* object) -> engine::Collider2D& {
        return *object->GetComponent<engine::Collider2D>();
    };
    const std::vector<engine::GameObject*> zones{enemy.chasingArea, enemy.shootingArea,
                                                 enemy.fleeingArea};
    // The neighbour's flee zone is left out because nobody switched it on here.
    const std::vector<engine::GameObject*> neighbourZones{neighbour.chasingArea,
                                                          neighbour.shootingArea};
    engine::Collider2D& heroFeet = collider(&f.Hero().Object());
    engine::Collider2D& dogZone =
        collider(&dog.GetComponentInChildren<game::DogFleeingArea>()->Object());
    engine::PhysicsWorld& physics = f.GetScene().System<engine::PhysicsWorld>();
    for (engine::GameObject* zone : zones) {
        SCOPED_TRACE(zone->name);
        EXPECT_FALSE(physics.Touching(collider(zone), collider(&obstacle)));
        EXPECT_FALSE(physics.Touching(collider(zone), collider(&neighbour.Object())));
        for (engine::GameObject* other : neighbourZones) {
            EXPECT_FALSE(physics.Touching(collider(zone), collider(other)));
        }
        EXPECT_FALSE(physics.Touching(collider(zone), dogZone));
        // Unlike the pairs above, this one is missing only through distance: the hero stands at
        // (9, 9), and the same pair has to form once he is at (5, 5).
        EXPECT_FALSE(physics.Touching(collider(zone), heroFeet));
    }
    EXPECT_TRUE(physics.Touching(dogZone, collider(&enemy.Object()))) << "the dog flees enemies";
    EXPECT_FALSE(EnemyFixture::AnimatorOf(enemy).GetBool("isChasing"));

    // Only the matrix keeps the obstacle out: allowed, it pairs at the next step.
    physics.IgnoreLayerCollision(game::Layers::kEnemyZone, game::Layers::kObstacle, false);
    f.Step();
    EXPECT_TRUE(physics.Touching(collider(enemy.chasingArea), collider(&obstacle)));
    // The set-up runs again because the pair allowed above would otherwise stay allowed for the
    // rest of the test.
    game::Layers::SetUpMatrix(physics);

    // One field diagonally from the enemy and two from the dog, the hero is now within reach of
    // every zone under test.
    f.PlaceHero(5, 5);
    f.Step(2);
    for (engine::GameObject* zone : zones) {
        EXPECT_TRUE(physics.Touching(collider(zone), heroFeet)) << zone->name;
    }
    EXPECT_TRUE(physics.Touching(dogZone, heroFeet)) << "the dog yips at the hero";
    // All three flags can be on together only because the flee zone was activated by hand beside
    // the other two.
    for (const char* parameter : {"isChasing", "isShooting", "isFleeing"}) {
        EXPECT_TRUE(EnemyFixture::AnimatorOf(enemy).GetBool(parameter)) << parameter;
    }
}

TEST_F(EnemyTest, EnemiesWaitUntilTheRunStarts) {
    f.flow.values.enemy.chasingRadius = 3.0f;
    f.flow.values.enemy.shootingRadius = 2.0f;
    f.Start(false);
    f.PlaceHero(1, 2);  // inside both zones
    Enemy& enemy = f.SpawnEnemy(1, 1);
    const engine::Vec2 start = EnemyFixture::At(enemy);
    // Six seconds at 60 frames a second, long enough for an enemy that does not wait to move or
    // spit.
    f.Step(60 * 6);
    EXPECT_TRUE(EnemyFixture::AnimatorOf(enemy).IsInState("Waiting"));
    // The zones keep setting their flags before the run. It is the Waiting state that holds the
    // enemy back, which is why it can shoot as soon as the run starts, with no new contact.
    EXPECT_TRUE(EnemyFixture::AnimatorOf(enemy).GetBool("isShooting"));
    EXPECT_FALSE(enemy.gameHasStarted);
    EXPECT_EQ(EnemyFixture::At(enemy).x, start.x);
    EXPECT_TRUE(f.GetScene().FindObjectsOfType<game::Spit>().empty()) << "no spit on the menu";
    EXPECT_EQ(f.Hero().Run().Life, 3);

    f.Manager().Run().gameStarted = true;
    f.Step(2);
    EXPECT_TRUE(enemy.gameHasStarted);
    EXPECT_TRUE(EnemyFixture::AnimatorOf(enemy).GetBool("gameHasStarted"));
    EXPECT_TRUE(EnemyFixture::AnimatorOf(enemy).IsInState("Shoot")) << "at once once it starts";
}

TEST_F(EnemyTest, KillsAreCountedOnceAndOnlyTheLastRecordsItsField) {
    f.Start();
    std::vector<Enemy*> enemies{&f.SpawnEnemy(1, 1), &f.SpawnEnemy(1, 8), &f.SpawnEnemy(8, 1)};
    // Set by hand to match the three spawned enemies. It is the total in "1 / 3" and decides which
    // kill counts as the last.
    f.Terrain().enemyCount = 3;
    f.Step();
    const char* texts[] = {"1 / 3", "2 / 3", "3 / 3"};
    for (int i = 0; i < 3; ++i) {
        Enemy& enemy = *enemies[i];
        // The handle turns null when the object is destroyed, so it can be asked afterwards. The
        // enemy reference must not be used once the two seconds are over.
        engine::Handle<engine::GameObject> object(enemy.Object());
        // Read before the kill, to compare with the field the manager records for the last enemy.
        game::FieldInfo* standingOn = enemy.currFieldOfEnemy;
        ASSERT_NE(standingOn, nullptr);
        enemy.dead = true;
        f.Step();
        EXPECT_EQ(f.flow.s.ui->EnemyKillTaskText->text, texts[i]);
        EXPECT_FALSE(object->ActiveSelf()) << "inactive at once";
        EXPECT_EQ(f.Hero().Run().countOfEnemysKilled, i + 1);
        const bool last = i == 2;
        EXPECT_EQ(f.Hero().allEnemysKilled, last);
        EXPECT_EQ(f.Manager().fieldOfLastEnemyKilled, last ? standingOn : nullptr);
        // Two seconds are 120 frames. Counted from the kill frame, the object must still exist
        // after 110 more frames and be gone after 122.
        f.Step(60 * 2 - 10);
        EXPECT_NE(object.Get(), nullptr) << "still there just before 2 s";
        f.Step(12);
        EXPECT_EQ(object.Get(), nullptr) << "gone 2 s after the kill";
        EXPECT_EQ(f.Hero().Run().countOfEnemysKilled, i + 1) << "counted once";
    }
}

TEST_F(EnemyTest, FleeModeSwapsTheZonesAndEndsAChaseInTheSameFrame) {
    f.Start();
    Enemy& enemy = f.SpawnEnemy(1, 1);
    f.PlaceHero(8, 8);
    f.Step(2);
    engine::Animator& animator = EnemyFixture::AnimatorOf(enemy);
    // The hero is far away at (8, 8), so no zone sets these flags. With both on, Shoot wins over
    // Chase.
    animator.SetBool("isChasing", true);
    animator.SetBool("isShooting", true);
    f.Step();
    ASSERT_TRUE(animator.IsInState("Shoot"));

    f.Hero().allRainbowGlassesCollected = true;
    // A single step must do it all. To reach Idle in this frame, the enemy has to clear both flags
    // before the animator evaluates them.
    f.Step();
    EXPECT_TRUE(enemy.changedIntoFleeingMode);
    EXPECT_FALSE(enemy.chasingArea->ActiveSelf());
    EXPECT_FALSE(enemy.shootingArea->ActiveSelf());
    EXPECT_TRUE(enemy.fleeingArea->ActiveSelf());
    EXPECT_FALSE(animator.GetBool("isChasing"));
    EXPECT_FALSE(animator.GetBool("isShooting"));
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(EnemyTest, AReviveGivesEachEnemyOneBreakAndTheFirstToEndClearsTheFlag) {
    f.Start();
    Enemy& first = f.SpawnEnemy(1, 1);
    Enemy& second = f.SpawnEnemy(8, 8);
    f.Step(2);
    game::RunState::Of(f.GetScene()).playerRevived = true;
    f.Step(2);
    for (Enemy* enemy : {&first, &second}) {
        // Already true while the break is running: it marks the break as used up, not as finished.
        EXPECT_TRUE(enemy->revivingBreakDone);
        EXPECT_TRUE(EnemyFixture::AnimatorOf(*enemy).IsInState("Break"));
        EnemyFixture::AnimatorOf(*enemy).SetBool("isChasing", true);
    }
    f.Step(60 * 2);
    EXPECT_TRUE(EnemyFixture::AnimatorOf(first).IsInState("Break")) << "no chase in the break";
    // The break still holds 122 frames after the revive and must be over by frame 184, a little
    // past three seconds. The isChasing flag set meanwhile then takes effect.
    f.Step(62);
    EXPECT_FALSE(game::RunState::Of(f.GetScene()).playerRevived);
    EXPECT_TRUE(EnemyFixture::AnimatorOf(first).IsInState("Chase"));

    // A second revive in the same run: no second break.
    game::RunState::Of(f.GetScene()).playerRevived = true;
    // The flag is up again, but revivingBreakDone is still set from the first revive, so the chase
    // goes on.
    f.Step(3);
    EXPECT_TRUE(EnemyFixture::AnimatorOf(first).IsInState("Chase"));
}

// The enemy sorts among the fields by its detected field: in front of an obstacle on the field
// above it, behind one on the field below it.
TEST_F(EnemyTest, PassingAnObstacleTheEnemyDrawsInFrontBelowItAndBehindAboveIt) {
    f.Start();
    game::FieldInfo& obstacleField = f.Field(4, 4);
    engine::GameObject& obstacle =
        f.GetScene().Spawn(game::LevelTemplates::Obstacle(0, 1.0f),
                           {obstacleField.fieldWorldPos.x, obstacleField.fieldWorldPos.y, 0.0f});
    // The obstacle takes its order from its field, which puts it on the same scale as the enemy's
    // parts.
    game::DrawOrder::SetSpriteOrder(obstacle, obstacleField.orderInLayer);
    const int obstacleOrder = obstacle.GetComponent<engine::SpriteRenderer>()->sortingOrder;

    // The first index is the row and grows downwards: (5, 4) lies below the obstacle at (4, 4),
    // and (3, 4) above it.
    Enemy& enemy = f.SpawnEnemy(5, 4);
    f.Step();
    // Returns the lowest and highest order among the parts. The lowest above the obstacle means
    // every part is in front; the highest below it means every part is behind.
    auto frontMost = [&] {
        int lowest = 1 << 30;
        int highest = -(1 << 30);
        for (const engine::SpriteRenderer* part : enemy.allPartsOfEnemy) {
            lowest = std::min(lowest, part->sortingOrder);
            highest = std::max(highest, part->sortingOrder);
        }
        return std::pair{lowest, highest};
    };
    EXPECT_GT(frontMost().first, obstacleOrder) << "below the obstacle: every part in front";

    // Walk up past the obstacle's column to the field above it.
    for (const engine::Vec2 at : {f.Field(4, 5).fieldWorldPos, f.Field(3, 4).fieldWorldPos}) {
        // One frame on each field lets the detector follow the enemy on its way round by (4, 5).
        enemy.Object().transform.localPosition = {at.x, at.y, 0.0f};
        f.Step();
    }
    EXPECT_EQ(enemy.fromDetectorDetectedField, &f.Field(3, 4));
    EXPECT_LT(frontMost().second, obstacleOrder) << "above the obstacle: every part behind";
}

}  // namespace
