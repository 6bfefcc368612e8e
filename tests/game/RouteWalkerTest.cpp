// Walking routes under the physics step: the speed holds at any frame rate, a diagonal step
// between two obstacles is passable, and the meadow's fence keeps everything on the fields.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Headless.h"
#include "game/actors/Dog.h"
#include "game/actors/RouteWalker.h"
#include "game/actors/ShootingBehaviour.h"
#include "game/actors/Spit.h"
#include "game/grid/FieldInfo.h"
#include "game/scene/DogTemplate.h"
#include "game/scene/EnemyTemplate.h"
#include "game/scene/HeroTemplate.h"
#include "game/scene/LevelTemplates.h"
#include "support/EnemyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;
using game::FieldInfo;
using game::RouteWalker;

// Walks its route every frame, as the enemy's states do.
class Walker : public engine::Behaviour {
public:
    std::vector<FieldInfo*> route;
    float speed = 2.0f;

protected:
    void Update() override {
        RouteWalker::StepAlong(route, Object(), Object().GetComponent<engine::RigidBody2D>(),
                               speed * GetScene().Clock().DeltaTime());
    }
};

class RouteWalkerTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<engine::Headless>> hosts;

    engine::Headless& Host(float hz) {
        hosts.push_back(std::make_unique<engine::Headless>(1.0f / hz));
        hosts.back()->GetScene().Logger().SetEcho(false);
        return *hosts.back();
    }
    // Fields at the given world points, as route steps.
    static std::vector<FieldInfo*> Route(engine::Scene& scene, std::vector<Vec2> points) {
        std::vector<FieldInfo*> route;
        for (Vec2 point : points) {
            engine::GameObject& object = scene.CreateObject("Feld");
            object.transform.localPosition = {point.x, point.y, 0.0f};
            FieldInfo& field = object.AddComponent<FieldInfo>();
            field.fieldWorldPos = point;
            route.push_back(&field);
        }
        return route;
    }
    static Walker& MakeWalker(engine::Scene& scene, float radius, float speed) {
        engine::GameObject& object = scene.CreateObject("Walker");
        auto& body = object.AddComponent<engine::RigidBody2D>();
        body.bodyType = engine::BodyType::Dynamic;
        body.linearDrag = 20.0f;
        object.AddComponent<engine::CircleCollider2D>().radius = radius;
        Walker& walker = object.AddComponent<Walker>();
        walker.speed = speed;
        return walker;
    }
};

TEST_F(RouteWalkerTest, AWalkerCoversTheSameDistanceAt30And60And144FramesASecond) {
    for (const float hz : {30.0f, 60.0f, 144.0f}) {
        engine::Headless& host = Host(hz);
        engine::Scene& scene = host.GetScene();
        Walker& walker = MakeWalker(scene, 0.12f, 2.0f);
        walker.route = Route(scene, {{10.0f, 0.0f}});
        host.Step(static_cast<int>(hz));  // one second
        host.Step(static_cast<int>(hz / 10.0f));
        const float walked = walker.Object().transform.Position().x;
        // One second and a tenth, give or take the frame and the physics step still to come.
        EXPECT_NEAR(walked, 2.0f * 1.1f, 2.0f / hz + 2.0f / 50.0f + 1e-3f) << hz << " Hz";
    }
}

TEST_F(RouteWalkerTest, TheNextStepStartsFromAMoveStillWaitingForThePhysicsStep) {
    engine::Headless& host = Host(60.0f);
    engine::Scene& scene = host.GetScene();
    Walker& walker = MakeWalker(scene, 0.12f, 1.0f);
    auto* body = walker.Object().GetComponent<engine::RigidBody2D>();
    EXPECT_EQ(RouteWalker::PresentPosition(walker.Object(), body).x, 0.0f);
    body->MovePosition({0.25f, 0.0f});
    EXPECT_EQ(RouteWalker::PresentPosition(walker.Object(), body).x, 0.25f);
    std::vector<FieldInfo*> route = Route(scene, {{1.0f, 0.0f}});
    ASSERT_TRUE(RouteWalker::StepAlong(route, walker.Object(), body, 0.5f));
    EXPECT_EQ(body->PendingMove()->x, 0.75f);
    // The last piece reaches the centre exactly and takes the field off the route.
    ASSERT_TRUE(RouteWalker::StepAlong(route, walker.Object(), body, 0.5f));
    EXPECT_EQ(body->PendingMove()->x, 1.0f);
    EXPECT_TRUE(route.empty());
    EXPECT_FALSE(RouteWalker::StepAlong(route, walker.Object(), body, 0.5f));
}

// Two obstacles on the fields beside a diagonal step leave a gap of (1 − box) × √2 ≈ 0.28 of a
// field between their corners: the enemy's body and the hero's feet pass, a wider body stalls.
TEST_F(RouteWalkerTest, AnEnemyWalksADiagonalStepBetweenTwoObstacles) {
    const float box = game::LevelTemplates::kObstacleBox;
    EXPECT_LT(game::EnemyTemplate::kBodyRadius, RouteWalker::SqueezeRadius(box));
    struct Case {
        float radius;
        bool passes;
    };
    for (const Case c : {Case{game::EnemyTemplate::kBodyRadius, true},
                         Case{game::HeroTemplate::kFeetRadius, true}, Case{0.22f, false}}) {
        engine::Headless& host = Host(60.0f);
        engine::Scene& scene = host.GetScene();
        // Field (0, 0) to (1, −1), obstacles on (1, 0) and (0, −1).
        for (Vec2 at : {Vec2{1.0f, 0.0f}, Vec2{0.0f, -1.0f}}) {
            scene.Spawn(game::LevelTemplates::Obstacle(1, 1.0f), {at.x, at.y, 0.0f});
        }
        Walker& walker = MakeWalker(scene, c.radius, 2.0f);
        walker.route = Route(scene, {{1.0f, -1.0f}, {2.0f, -1.0f}});
        host.Step(90);
        const Vec2 at = walker.Object().transform.Position().XY();
        if (c.passes) {
            EXPECT_TRUE(walker.route.empty()) << "radius " << c.radius;
            EXPECT_NEAR(at.x, 2.0f, 1e-3f);
            EXPECT_NEAR(at.y, -1.0f, 1e-3f);
        } else {
            EXPECT_EQ(walker.route.size(), 2u) << "radius " << c.radius << " stalls at the corners";
            EXPECT_LT(at.x, 0.5f);
        }
    }
}

// --- The dog ------------------------------------------------------------------------------

// The real dog on the fixture's empty meadow, back out where a test puts it.
class DogWalkTest : public ::testing::Test {
protected:
    testsupport::EnemyFixture f;

    game::Dog& Dog() { return *f.flow.s.level.dog; }
    void SetUp() override {
        f.Start();
        f.PlaceHero(9, 9);
        Dog().Object().SetActive(true);
    }
    void PutDog(int row, int column) {
        game::FieldInfo& field = f.Field(row, column);
        Dog().Object().transform.localPosition = {field.fieldWorldPos.x, field.fieldWorldPos.y,
                                                  0.0f};
        Dog().currFieldOfDog = &field;
        Dog().movingPath.clear();
    }
    void PutObstacle(int row, int column) {
        const Vec2 at = f.Field(row, column).fieldWorldPos;
        f.GetScene().Spawn(game::LevelTemplates::Obstacle(1, 1.0f), {at.x, at.y, 0.0f});
    }
};

// The flee search steps diagonally between two obstacles as it does over open ground, so the dog
// must pass there as the hero and the enemies do: wedged in the gap it would stop every walker
// behind it, the hero on its way to the last enemy among them.
TEST_F(DogWalkTest, TheDogWalksADiagonalStepBetweenTwoObstacles) {
    EXPECT_LT(game::DogTemplate::kFeetRadius,
              RouteWalker::SqueezeRadius(game::LevelTemplates::kObstacleBox));
    struct Way {
        int rows;
        int columns;
    };
    for (const Way way : {Way{1, 1}, Way{1, -1}, Way{-1, 1}, Way{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << "rows " << way.rows << ", columns " << way.columns);
        const int row = 4;
        const int column = way.columns > 0 ? 1 : 8;
        PutDog(row, column);
        PutObstacle(row, column + way.columns);
        PutObstacle(row + way.rows, column);
        f.Step();
        Dog().movingPath = {&f.Field(row + way.rows, column + way.columns),
                            &f.Field(row + 2 * way.rows, column + 2 * way.columns)};
        f.Step(90);  // about 2.8 fields' walk takes 1.1 s
        EXPECT_TRUE(Dog().movingPath.empty());
        const Vec2 end = f.Field(row + 2 * way.rows, column + 2 * way.columns).fieldWorldPos;
        const Vec2 at = Dog().Object().transform.Position().XY();
        EXPECT_NEAR(at.x, end.x, 1e-3f);
        EXPECT_NEAR(at.y, end.y, 1e-3f);
    }
}

// A dog standing on a field does not keep the hero off that field's middle, where a route of the
// hero's may lead: by the fence, in a one-field lane along it, or in the open.
TEST_F(DogWalkTest, TheHeroReachesTheMiddleOfTheFieldTheDogStandsOn) {
    struct Case {
        const char* where;
        int dogRow, dogColumn;
        int heroRow, heroColumn;
        bool lane;  // obstacles all along the row under the fence's
    };
    for (const Case c :
         {Case{"by the fence", 0, 4, 2, 4, false}, Case{"in a lane by the fence", 0, 4, 0, 1, true},
          Case{"in the open", 5, 4, 5, 1, false}}) {
        SCOPED_TRACE(c.where);
        testsupport::EnemyFixture g;
        g.Start();
        game::Dog& dog = *g.flow.s.level.dog;
        dog.Object().SetActive(true);
        const Vec2 dogAt = g.Field(c.dogRow, c.dogColumn).fieldWorldPos;
        dog.Object().transform.localPosition = {dogAt.x, dogAt.y, 0.0f};
        if (c.lane) {
            for (int column = 0; column < 9; ++column) {
                const Vec2 at = g.Field(1, column).fieldWorldPos;
                g.GetScene().Spawn(game::LevelTemplates::Obstacle(1, 1.0f), {at.x, at.y, 0.0f});
            }
        }
        g.PlaceHero(c.heroRow, c.heroColumn);
        g.Step(2);
        auto& hero = *g.Hero().Object().GetComponent<engine::RigidBody2D>();
        // Straight at the dog's field's middle at the joystick's speed, as a route would go.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            const Vec2 from = RouteWalker::PresentPosition(hero.Object(), &hero);
            hero.MovePosition(engine::MoveTowards(from, dogAt, 3.0f / 60.0f));
            g.Step();
        }
        const Vec2 at = hero.Object().transform.Position().XY();
        EXPECT_LT((at - dogAt).Length(), 0.02f) << "the hero stops at " << at.x << ", " << at.y;
        EXPECT_EQ(g.Hero().currFieldOfPlayer, &g.Field(c.dogRow, c.dogColumn));
    }
}

// An enemy that keeps near the dog hands it a new route every physics step, for as long as it
// stays: the dog runs on all that while, with one unbroken "flee".
TEST_F(DogWalkTest, TheFleeRunsOnUnbrokenWhileAnEnemyStaysInTheZone) {
    PutDog(4, 4);
    game::Enemy& enemy = f.SpawnEnemy(4, 5);
    f.Step(2);
    // It walks nowhere by itself; the test keeps it a field to the dog's right.
    testsupport::EnemyFixture::AnimatorOf(enemy).SetEnabled(false);
    engine::Animator& anim = *Dog().anim;
    auto keepNear = [&] {
        const Vec2 dogAt = Dog().Object().transform.Position().XY();
        enemy.Object().transform.SetPosition({dogAt.x + 1.0f, dogAt.y, 0.0f});
    };
    for (int frame = 0; frame < 10 && !anim.IsInState("Flee"); ++frame) {
        keepNear();
        f.Step();
    }
    ASSERT_TRUE(anim.IsInState("Flee"));
    const float startTime = Dog().startTime;
    float last = anim.StateTime();
    const int frames = static_cast<int>(2.5f * startTime * 60.0f);
    for (int frame = 0; frame < frames; ++frame) {
        keepNear();
        f.Step();
        ASSERT_TRUE(anim.GetBool("flee")) << "after " << static_cast<float>(frame) / 60.0f << " s";
        ASSERT_TRUE(anim.IsInState("Flee"))
            << "after " << static_cast<float>(frame) / 60.0f << " s";
        ASSERT_GT(anim.StateTime(), last)
            << "restarted after " << static_cast<float>(frame) / 60.0f << " s";
        last = anim.StateTime();
    }
}

// --- The fence ---------------------------------------------------------------------------

class FenceTest : public ::testing::Test {
protected:
    testsupport::EnemyFixture f;

    // The meadow's outer edges in world units.
    float Left() { return f.Field(0, 0).fieldWorldPos.x - 0.5f; }
    float Right() { return f.Field(0, 9).fieldWorldPos.x + 0.5f; }
    float Top() { return f.Field(0, 0).fieldWorldPos.y + 0.5f; }
    float Bottom() { return f.Field(9, 0).fieldWorldPos.y - 0.5f; }

    // Pushes body towards direction for a while, as a joystick or a route would.
    void Push(engine::RigidBody2D& body, Vec2 direction, int frames) {
        for (int i = 0; i < frames; ++i) {
            const Vec2 from = RouteWalker::PresentPosition(body.Object(), &body);
            body.MovePosition(from + direction * (3.0f / 60.0f));
            f.Step();
        }
    }
};

TEST_F(FenceTest, TheHeroAndAnEnemyStayOnTheFields) {
    f.Start();
    game::Enemy& enemy = f.SpawnEnemy(5, 8);
    f.Step(2);
    // Its own states would walk it elsewhere.
    enemy.Object().GetComponent<engine::Animator>()->SetEnabled(false);
    auto& hero = *f.Hero().Object().GetComponent<engine::RigidBody2D>();
    auto& enemyBody = *enemy.Object().GetComponent<engine::RigidBody2D>();
    for (const Vec2 direction :
         {Vec2{-1.0f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, Vec2{0.0f, -1.0f}}) {
        Push(hero, direction, 60 * 5);
        const Vec2 at = hero.Object().transform.Position().XY();
        EXPECT_GT(at.x, Left());
        EXPECT_LT(at.x, Right());
        EXPECT_LT(at.y, Top() + 0.12f) << "the feet's circle sits above the foot point";
        EXPECT_GT(at.y, Bottom() - 0.12f);
    }
    Push(enemyBody, {1.0f, 0.0f}, 60 * 3);
    EXPECT_LT(enemy.Object().transform.Position().x, Right());
    EXPECT_NEAR(enemy.Object().transform.Position().x, Right() - game::EnemyTemplate::kBodyRadius,
                0.02f);
}

TEST_F(FenceTest, ASpitStopsAtTheFence) {
    f.Start();
    f.PlaceHero(0, 5);
    f.Step();
    f.Hero().Object().SetActive(false);  // it flies on through where the hero stood
    game::Enemy& enemy = f.SpawnEnemy(3, 5);
    f.Step(2);
    auto* shooting =
        testsupport::EnemyFixture::AnimatorOf(enemy).GetBehaviour<game::ShootingBehaviour>("Shoot");
    engine::GameObject& spit = f.GetScene().Spawn(
        shooting->spit, {f.Field(2, 5).fieldWorldPos.x, f.Field(2, 5).fieldWorldPos.y, 0.0f});
    engine::Handle<engine::GameObject> handle(spit);
    int frames = 0;
    while (handle.Get() != nullptr && frames < 120) {
        EXPECT_LT(handle->transform.Position().y, Top() + 0.6f);
        f.Step();
        ++frames;
    }
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_LT(static_cast<float>(frames) / 60.0f, 0.8f * f.flow.values.enemy.spitLife)
        << "gone at the fence, well before its life is up";
}

}  // namespace
