/*
 * Runs rigid bodies through whole scene frames and checks where they end up, how fast they move
 * and how many fixed steps the physics world took. The fixture holds a scene and its physics
 * world, with helpers that make bodies and walls and advance time. MovePosition and AddForce take
 * effect in a later step, so tests make the request, run a frame and then compare. A frame of
 * kStep gives one step, which lets the expected numbers be worked out by hand. Results that pass
 * through the solver are compared with a tolerance, while values physics must leave alone are
 * compared exactly.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BodyType;
using engine::BoxCollider2D;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RigidBody2D;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 0.02f;  // one frame of this length takes exactly one fixed step

class PhysicsBodyTest : public ::testing::Test {
protected:
    Scene scene;
    // Taken from scene, so it has to be declared after it: members are initialised in order of
    // declaration.
    PhysicsWorld& physics = scene.System<PhysicsWorld>();

    // A body with a box collider of size at position.
    RigidBody2D& MakeBody(const std::string& name, Vec3 position, BodyType type,
                          Vec2 size = {1.0f, 1.0f}) {
        GameObject& object = scene.CreateObject(name);
        object.transform.localPosition = position;
        auto& body = object.AddComponent<RigidBody2D>();
        body.bodyType = type;
        object.AddComponent<BoxCollider2D>().size = size;
        return body;
    }
    // A solid box with no body: static.
    GameObject& MakeWall(Vec2 position, Vec2 size) {
        GameObject& wall = scene.CreateObject("wall");
        wall.transform.localPosition = {position.x, position.y, 0.0f};
        wall.AddComponent<BoxCollider2D>().size = size;
        return wall;
    }
    void Frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(seconds);
        }
    }
    // Walks body towards target like the game's movers: a short MovePosition every frame.
    void Walk(RigidBody2D& body, Vec2 target, float perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The target is worked out afresh from where the object really is. A blocked body at x
            // = 2.0 therefore asks for 2.1 again and again, and its request never grows into a
            // jump past the wall.
            const Vec2 at = body.Object().transform.Position().XY();
            body.MovePosition(engine::MoveTowards(at, target, perFrame));
            scene.Frame(kStep);
        }
    }
};

// --- MovePosition --------------------------------------------------------------------------------

struct BlockCase {
    const char* name;
    BodyType type;
    bool blocked;
};

// Joins the fixture's helpers with a case parameter, so one test body runs for both body types.
class MovePositionAgainstWall : public PhysicsBodyTest,
                                public ::testing::WithParamInterface<BlockCase> {};

TEST_P(MovePositionAgainstWall, DynamicStopsAtTheBoxKinematicPassesThrough) {
    const BlockCase& c = GetParam();
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, c.type);
    MakeWall({3.0f, 0.0f}, {1.0f, 4.0f});  // its near face is at x = 2.5
    // 80 moves of 0.1 could cover 8 units where 5 are needed, so the mover has either arrived or
    // been stopped well before the check.
    Walk(body, {5.0f, 0.0f}, 0.1f, 80);

    const Vec2 at = body.Object().transform.Position().XY();
    if (c.blocked) {
        // The mover's right face (x + 0.5) rests on the wall's face, give or take Box2D's skin.
        EXPECT_LE(at.x, 2.0f + 1e-3f);
        EXPECT_GE(at.x, 1.95f);
        EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    } else {
        // A kinematic body is not stopped by the static wall and reaches the full target.
        EXPECT_TRUE(engine::Approximately(at, Vec2{5.0f, 0.0f})) << at.x << ", " << at.y;
    }
}

// The lambda takes the test's suffix from the case's name, which gtest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, MovePositionAgainstWall,
                         ::testing::Values(BlockCase{"Dynamic", BodyType::Dynamic, true},
                                           BlockCase{"Kinematic", BodyType::Kinematic, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsBodyTest, DynamicMoverSlidesAlongAWallItMeetsAtAnAngle) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    // The wall spans y from -10 to 10. The mover climbs at most 60 * 0.1 = 6, so it cannot slip
    // round the end.
    MakeWall({3.0f, 0.0f}, {1.0f, 20.0f});
    // Aim up and right: the wall takes the x part of each move, y goes on.
    for (int i = 0; i < 60; ++i) {
        body.MovePosition(body.Position() + Vec2{0.1f, 0.1f});
        scene.Frame(kStep);
    }
    const Vec2 at = body.Position();
    EXPECT_LE(at.x, 2.0f + 1e-3f);
    // Free movement would give 6, so more than 5 means the wall took little or nothing from the
    // upward part.
    EXPECT_GT(at.y, 5.0f);
}

TEST_F(PhysicsBodyTest, MoverLeaningOnAWallStillLandsOnPointsAlongIt) {
    // The contact with the wall nudges the solver's result by a few 1e-5: not a block.
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    // The wall's near face is at 1.0 - 0.5 = 0.5, exactly where the mover's right face starts, so
    // they touch from the beginning.
    MakeWall({1.0f, 0.0f}, {1.0f, 40.0f});
    // Ten moves that also push into the wall set up a pressed contact before the moves along it
    // are measured.
    for (int i = 0; i < 10; ++i) {
        body.MovePosition(body.Position() + Vec2{0.1f, 0.03f});
        scene.Frame(kStep);
    }
    for (int i = 0; i < 100; ++i) {
        // Aimed from the current position, so small errors of earlier frames do not add up and
        // each frame is judged by itself.
        const Vec2 target = body.Position() + Vec2{0.0f, 0.0371f};
        body.MovePosition(target);
        scene.Frame(kStep);
        ASSERT_TRUE(engine::Approximately(body.Position(), target)) << "frame " << i;
    }
}

struct ArrivalCase {
    const char* name;
    Vec3 start;
    Vec2 target;
    float linearDrag;
};

class MovePositionArrival : public PhysicsBodyTest,
                            public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(MovePositionArrival, LandsOnThePointAtTheNextStepAndDoesNotDrift) {
    const ArrivalCase& c = GetParam();
    RigidBody2D& body = MakeBody("mover", c.start, BodyType::Dynamic);
    body.linearDrag = c.linearDrag;
    // One step at the starting place first, so that the move is measured on a body already in the
    // simulation.
    scene.Frame(kStep);

    body.MovePosition(c.target);
    // MovePosition only records the target; the body stays put until a step carries it out.
    EXPECT_TRUE(engine::Approximately(body.Position(), c.start.XY())) << "moved before a step";
    scene.Frame(kStep);

    const Vec3 arrived = body.Object().transform.Position();
    EXPECT_TRUE(engine::Approximately(arrived.XY(), c.target)) << arrived.x << ", " << arrived.y;
    EXPECT_EQ(arrived.z, c.start.z) << "the depth belongs to the object";
    EXPECT_TRUE(engine::Approximately(body.Position(), c.target));
    // Whatever speed the step used to get there must be gone, or the body would coast on during
    // the frames below.
    EXPECT_EQ(body.Velocity(), Vec2{});

    // Fifty steps are one second, and the comparison is exact, so even a tiny leftover speed would
    // show.
    Frames(50);
    EXPECT_EQ(body.Object().transform.Position(), arrived) << "drifted after the move";
}

// FarFromOrigin works where neighbouring floats are about 0.000008 apart. WithDrag checks that
// drag does not shorten a move: a drag of 5 scales speed by 1 / (1 + 0.02 * 5), about 0.91, so an
// uncorrected move of 0.4 would cover only about 0.36.
INSTANTIATE_TEST_SUITE_P(
    Points, MovePositionArrival,
    ::testing::Values(ArrivalCase{"Short", {0.0f, 0.0f, 0.0f}, {0.3f, -0.2f}, 0.0f},
                      ArrivalCase{"Tiny", {1.0f, 1.0f, 0.0f}, {1.00001f, 1.0f}, 0.0f},
                      ArrivalCase{
                          "FarFromOrigin", {123.456f, -78.9f, -1.0f}, {123.5f, -78.95f}, 0.0f},
                      ArrivalCase{"OneFieldAway", {12.5f, 7.25f, 0.5f}, {13.5f, 6.25f}, 0.0f},
                      ArrivalCase{"WithDrag", {2.0f, 2.0f, 0.0f}, {2.4f, 1.7f}, 5.0f}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsBodyTest, MoveKeepsTheVelocityTheBodyHadBefore) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    scene.Frame(kStep);
    body.SetVelocity({1.0f, 0.0f});
    // The old velocity would add 1.0 * 0.02 = 0.02 to x during the step. Ending at x = 0 shows
    // that the move stands in for the velocity in that step, and the velocity is then back
    // unchanged.
    body.MovePosition({0.0f, 1.5f});
    scene.Frame(kStep);
    EXPECT_TRUE(engine::Approximately(body.Position(), Vec2{0.0f, 1.5f}));
    EXPECT_EQ(body.Velocity(), (Vec2{1.0f, 0.0f}));
}

TEST_F(PhysicsBodyTest, LastMoveBeforeTheStepWins) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.MovePosition({1.0f, 0.0f});
    body.MovePosition({0.0f, 1.0f});
    EXPECT_TRUE(body.HasPendingMove());
    // The second target replaces the first. Adding the two would give (1, 1).
    EXPECT_EQ(body.PendingMove(), (Vec2{0.0f, 1.0f}));
    scene.Frame(kStep);
    EXPECT_FALSE(body.HasPendingMove());
    // The pending move is an optional, emptied by the step that carries it out.
    EXPECT_FALSE(body.PendingMove().has_value());
    EXPECT_TRUE(engine::Approximately(body.Position(), Vec2{0.0f, 1.0f}));
}

TEST_F(PhysicsBodyTest, MoveWaitsForAFrameThatTakesAStep) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.MovePosition({0.5f, 0.0f});
    scene.Frame(0.008f);  // 125 Hz: no step yet
    EXPECT_EQ(physics.StepsLastFrame(), 0);
    EXPECT_TRUE(engine::Approximately(body.Position(), Vec2{}));
    EXPECT_EQ(body.PendingMove(), (Vec2{0.5f, 0.0f}));  // still waiting, not dropped
    // Two frames give 0.016 s, still short of a 0.02 s step. The third brings 0.024 s, so that is
    // the frame in which the waiting move happens.
    scene.Frame(0.008f);
    scene.Frame(0.008f);
    EXPECT_TRUE(engine::Approximately(body.Position(), Vec2{0.5f, 0.0f}));
}

TEST_F(PhysicsBodyTest, StaticBodyMovedWithMovePositionCarriesItsObject) {
    RigidBody2D& body = MakeBody("door", {0.0f, 0.0f, 2.0f}, BodyType::Static);
    body.MovePosition({4.0f, -1.0f});
    scene.Frame(kStep);
    // The object follows in x and y and keeps its own depth of 2.
    EXPECT_EQ(body.Object().transform.Position(), (Vec3{4.0f, -1.0f, 2.0f}));
}

// --- Transforms moved by game code ------------------------------------------------------------

TEST_F(PhysicsBodyTest, MovingTheTransformTeleportsTheBody) {
    RigidBody2D& body = MakeBody("hero", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    scene.Frame(kStep);
    // Written straight to the transform, without telling the body. The next frame must take this
    // place over into the body rather than write the body's old position back.
    body.Object().transform.localPosition = {7.0f, -3.0f, 0.25f};
    scene.Frame(kStep);
    EXPECT_EQ(body.Position(), (Vec2{7.0f, -3.0f}));
    EXPECT_EQ(body.Object().transform.Position(), (Vec3{7.0f, -3.0f, 0.25f}));
}

TEST_F(PhysicsBodyTest, MovedStaticColliderBlocksAtItsNewPlace) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    GameObject& wall = MakeWall({30.0f, 0.0f}, {1.0f, 4.0f});
    scene.Frame(kStep);
    // The wall has already been stepped at x = 30. If its collider stayed there, the mover would
    // walk on to x = 5.
    wall.transform.localPosition = {3.0f, 0.0f, 0.0f};
    Walk(body, {5.0f, 0.0f}, 0.1f, 80);
    EXPECT_LE(body.Position().x, 2.0f + 1e-3f);
}

TEST_F(PhysicsBodyTest, BodyUnderAMovingParentFollowsTheParent) {
    GameObject& carrier = scene.CreateObject("carrier");
    carrier.transform.localPosition = {10.0f, 0.0f, 0.0f};
    GameObject& rider = scene.CreateObject("rider", &carrier);
    rider.transform.localPosition = {1.0f, 0.0f, 0.0f};
    auto& body = rider.AddComponent<RigidBody2D>();
    rider.AddComponent<engine::CircleCollider2D>();
    scene.Frame(kStep);
    // The rider's own local position is untouched, yet its world position must go from (11, 0) to
    // (21, 5).
    carrier.transform.localPosition = {20.0f, 5.0f, 0.0f};
    Frames(3);
    EXPECT_EQ(body.Position(), (Vec2{21.0f, 5.0f}));
    // Compared exactly: writing the world position back through the parent each frame could change
    // the local value by rounding.
    EXPECT_EQ(rider.transform.localPosition, (Vec3{1.0f, 0.0f, 0.0f})) << "no drift from rounding";
}

// --- AddForce
// --------------------------------------------------------------------------------------

struct ForceCase {
    const char* name;
    float mass;
    float linearDrag;
    Vec2 colliderSize;
    Vec2 force;
};

class AddForceOnce : public PhysicsBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(AddForceOnce, GivesTheVelocityOfOneStepOfThatForce) {
    const ForceCase& c = GetParam();
    RigidBody2D& body = MakeBody("spit", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic, c.colliderSize);
    body.mass = c.mass;
    body.linearDrag = c.linearDrag;
    // Mass and drag are set before this frame, so they are in place when the force arrives.
    scene.Frame(kStep);

    body.AddForce(c.force);
    scene.Frame(kStep);
    // The factor Box2D applies to velocity for linear damping in one step. For WithDrag it is 1 /
    // (1 + 0.02 * 3), about 0.943, and the x velocity becomes -6 / 2 * 0.02 * 0.943, about -0.057.
    const float damping = 1.0f / (1.0f + kStep * c.linearDrag);
    const Vec2 expected = c.force / c.mass * kStep * damping;
    EXPECT_NEAR(body.Velocity().x, expected.x, 1e-6f);
    EXPECT_NEAR(body.Velocity().y, expected.y, 1e-6f);
    // The step moves the body with its new velocity, not the one before the force, so one step
    // already covers velocity * kStep. For Light that is 0.4 * 0.02 = 0.008 in x.
    EXPECT_NEAR(body.Position().x, expected.x * kStep, 1e-6f);
    EXPECT_NEAR(body.Position().y, expected.y * kStep, 1e-6f);

    // The force acted for one step only: afterwards only drag changes the velocity.
    scene.Frame(kStep);
    EXPECT_NEAR(body.Velocity().x, expected.x * damping, 1e-6f);
    EXPECT_NEAR(body.Velocity().y, expected.y * damping, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, AddForceOnce,
    ::testing::Values(ForceCase{"Light", 0.5f, 0.0f, {1.0f, 1.0f}, {10.0f, -4.0f}},
                      ForceCase{"Heavy", 10.0f, 0.0f, {1.0f, 1.0f}, {300.0f, 0.0f}},
                      ForceCase{"MassIgnoresColliderSize", 2.0f, 0.0f, {4.0f, 0.25f}, {0.0f, 8.0f}},
                      ForceCase{"WithDrag", 2.0f, 3.0f, {1.0f, 1.0f}, {-6.0f, 6.0f}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsBodyTest, ForceActsOnlyOnTheFirstOfSeveralStepsInAFrame) {
    RigidBody2D& body = MakeBody("spit", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.mass = 2.0f;
    scene.Frame(kStep);
    body.AddForce({4.0f, 0.0f});
    scene.Frame(3 * kStep);
    // Makes sure the frame really took three steps; with one step the check below would prove
    // nothing.
    ASSERT_EQ(physics.StepsLastFrame(), 3);
    // One step of the force gives 4 / 2 * 0.02 = 0.04. Acting in all three steps it would give
    // 0.12.
    EXPECT_NEAR(body.Velocity().x, 4.0f / 2.0f * kStep, 1e-6f);
}

TEST_F(PhysicsBodyTest, BadMassIsReportedOnceAndOneIsUsed) {
    // Echo is off to keep the expected message out of the test output, and capture is on so it can
    // be counted.
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    RigidBody2D& body = MakeBody("spit", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.mass = 0.0f;
    scene.Frame(kStep);
    body.AddForce({2.0f, 0.0f});
    // Three more frames with the same bad mass give the warning a chance to repeat. The force
    // still acts once, as with a mass of 1: 2 * 0.02 = 0.04.
    Frames(3);
    EXPECT_NEAR(body.Velocity().x, 2.0f * kStep, 1e-6f);
    EXPECT_EQ(scene.Logger().CountContaining("has mass 0"), 1);
}

TEST_F(PhysicsBodyTest, GravityScaleScalesTheWorldsGravity) {
    physics.SetGravity({0.0f, -10.0f});
    RigidBody2D& body = MakeBody("stone", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.gravityScale = 0.5f;
    scene.Frame(kStep);
    // One step from rest gives -10 * 0.5 * 0.02 = -0.1.
    EXPECT_NEAR(body.Velocity().y, -10.0f * 0.5f * kStep, 1e-6f);
}

// Other tests here rely on this default when they expect a body at rest to stay exactly where it
// is.
TEST_F(PhysicsBodyTest, WorldHasNoGravityByDefault) {
    RigidBody2D& body = MakeBody("stone", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    Frames(10);
    EXPECT_EQ(body.Velocity(), Vec2{});
    EXPECT_EQ(body.Position(), Vec2{});
}

// --- Fixed steps
// -----------------------------------------------------------------------------------

struct RateCase {
    const char* name;
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedStepRate : public PhysicsBodyTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FixedStepRate, TakesFiftyStepsPerSecondOfScaledTime) {
    const RateCase& c = GetParam();
    scene.Clock().SetTimeScale(c.timeScale);
    Frames(c.frames, c.frameSeconds);
    // The count is exact although sixty float frames of 1/60 s need not add up to precisely one
    // second. Losing the last step to rounding would give 49 in the Hz60 case.
    EXPECT_EQ(physics.StepCount(), static_cast<std::uint64_t>(c.expectedSteps));
}

// Frame count times frame length is one second in each case, so the expected count is 50 times the
// time scale. At 30 Hz some frames have to take two steps, and at 144 Hz many take none.
INSTANTIATE_TEST_SUITE_P(Rates, FixedStepRate,
                         ::testing::Values(RateCase{"Hz50", 0.02f, 50, 1.0f, 50},
                                           RateCase{"Hz60", 1.0f / 60.0f, 60, 1.0f, 50},
                                           RateCase{"Hz144", 1.0f / 144.0f, 144, 1.0f, 50},
                                           RateCase{"Hz30", 1.0f / 30.0f, 30, 1.0f, 50},
                                           RateCase{"DoubleSpeed", 1.0f / 60.0f, 60, 2.0f, 100},
                                           RateCase{"HalfSpeed", 1.0f / 60.0f, 60, 0.5f, 25},
                                           RateCase{"Paused", 1.0f / 60.0f, 60, 0.0f, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsBodyTest, GameSpeedDoesNotDependOnTheRefreshRate) {
    for (const float hz : {30.0f, 60.0f, 144.0f}) {
        // A scene of its own for each rate, so no time or bodies carry over from the last one.
        Scene local;
        GameObject& object = local.CreateObject("runner");
        auto& body = object.AddComponent<RigidBody2D>();
        object.AddComponent<BoxCollider2D>();
        body.SetVelocity({1.0f, 0.0f});
        for (int i = 0; i < static_cast<int>(hz); ++i) {
            local.Frame(1.0f / hz);
        }
        // One second at speed 1 is 50 steps of 0.02 units. A single step too few would end at
        // 0.98, far outside the tolerance.
        EXPECT_NEAR(body.Position().x, 1.0f, 1e-4f) << hz << " Hz";
    }
}

// 0.02 s steps against 1/60 s frames: which frames take a step depends on the time left over
// from the last step. A scene load starts that afresh, so a scene plays alike however long the
// one before it ran.
TEST_F(PhysicsBodyTest, ASceneLoadStartsTheStepPhaseAfresh) {
    // Records how many steps each of six frames takes. With no time left over, the first frame
    // brings 0.0167 s, less than a step, so the list begins with 0.
    const auto pattern = [](Scene& s) {
        std::vector<int> steps;
        for (int i = 0; i < 6; ++i) {
            s.Frame(1.0f / 60.0f);
            steps.push_back(s.System<PhysicsWorld>().StepsLastFrame());
        }
        return steps;
    };
    Scene fresh;
    fresh.System<PhysicsWorld>();
    // An empty builder is enough: the scene only has to be loadable under index 0.
    fresh.RegisterSceneBuilder(0, [](Scene&) {});
    ASSERT_TRUE(fresh.LoadSceneNow(0));
    const std::vector<int> expected = pattern(fresh);

    // These counts leave different remainders: about 0.0167 s after one frame, 0.0133 after two
    // and 0.0067 after four. If a load kept any of them, the first frame after it would already
    // take a step and the pattern would differ.
    for (const int framesBefore : {1, 2, 4, 7}) {
        Scene local;
        local.System<PhysicsWorld>();  // from the start, as a scene with bodies has it
        local.RegisterSceneBuilder(0, [](Scene&) {});
        ASSERT_TRUE(local.LoadSceneNow(0));
        for (int i = 0; i < framesBefore; ++i) {
            local.Frame(1.0f / 60.0f);
        }
        ASSERT_TRUE(local.LoadScene(0));
        local.Frame(0.0f);  // the load happens at the end of this frame, which takes no time
        EXPECT_EQ(pattern(local), expected) << framesBefore << " frames before the load";
    }
}

TEST_F(PhysicsBodyTest, SlowFrameTakesAtMostTheCapAndDropsTheRest) {
    scene.Frame(1.0f);  // fifty steps' worth
    // Five steps is the cap for one frame. The other 45 are dropped, so a long stall does not
    // cause a burst of catching up.
    EXPECT_EQ(physics.StepsLastFrame(), 5);
    scene.Frame(kStep);
    EXPECT_EQ(physics.StepsLastFrame(), 1) << "the backlog must not spill into later frames";
    EXPECT_EQ(physics.StepCount(), 6u);
}

TEST_F(PhysicsBodyTest, PausedTimeKeepsPendingMovesForLater) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    // At scale 0 the frames bring no scaled time, so no step runs and nothing uses up the move.
    scene.Clock().SetTimeScale(0.0f);
    body.MovePosition({1.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(body.Position(), Vec2{});
    scene.Clock().SetTimeScale(1.0f);
    // The first step after the pause carries out the move requested before it.
    scene.Frame(kStep);
    EXPECT_TRUE(engine::Approximately(body.Position(), Vec2{1.0f, 0.0f}));
}

TEST_F(PhysicsBodyTest, DisabledBodyStopsAndResumesWhereItsObjectIs) {
    RigidBody2D& body = MakeBody("mover", {0.0f, 0.0f, 0.0f}, BodyType::Dynamic);
    body.SetVelocity({1.0f, 0.0f});
    Frames(5);
    body.SetEnabled(false);
    // Five steps at speed 1 have moved the object by about 0.1, so a body that kept running while
    // disabled would show below.
    const Vec3 held = body.Object().transform.Position();
    Frames(5);
    EXPECT_EQ(body.Object().transform.Position(), held);
    // The object is moved while its body is off, so the body's last simulated place is out of
    // date.
    body.Object().transform.localPosition = {-4.0f, 0.0f, 0.0f};
    body.SetEnabled(true);
    // Read before another frame runs, so the new place must already count once the body is
    // enabled.
    EXPECT_EQ(body.Position(), (Vec2{-4.0f, 0.0f}));
    EXPECT_EQ(body.Velocity(), Vec2{}) << "a re-enabled body starts at rest";
}

}  // namespace
