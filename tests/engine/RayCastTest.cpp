/*
 * Checks how the physics world picks the ray target under a point: the nearest in depth, the
 * later-made one on equal depth, and nothing when targets are switched off, beside the point or
 * behind the camera. The fixture starts a headless engine with one camera; its helpers make
 * targets and turn a world point into a screen point and then a cast. Many tests move, switch,
 * reparent or destroy targets between frames, because they pin down when the physics world looks
 * at a target's place again. The last test compares two thousand casts with a plain scan of the
 * whole list.
 */
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayTarget.h"
#include "engine/platform/Headless.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Camera;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RayHit;
using engine::RayTarget;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

class RayCastTest : public ::testing::Test {
protected:
    engine::Headless host;  // 1080 × 1920 screen
    // This and the next member refer to what the host holds, so the host must stay declared first:
    // members are initialised in order of declaration.
    Scene& scene = host.GetScene();
    PhysicsWorld& physics = scene.System<PhysicsWorld>();
    Camera* camera = nullptr;

    void SetUp() override {
        GameObject& eye = scene.CreateObject("camera");
        eye.tag = "MainCamera";
        // Depth grows away from the camera: from z = -10 a target at z = -1 is 9 away and one at z
        // = 0 is 10 away, so the smaller z is the nearer.
        eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
        camera = &eye.AddComponent<Camera>();
    }

    // The objects get no parent, so the local position is also the world position. Size is the
    // full width and height: the default box reaches 0.5 to each side of its centre.
    RayTarget& MakeTarget(const std::string& name, const std::string& tag, Vec3 position,
                          Vec2 size = {1.0f, 1.0f}) {
        GameObject& object = scene.CreateObject(name);
        object.tag = tag;
        object.transform.localPosition = position;
        auto& target = object.AddComponent<RayTarget>();
        target.size = size;
        return target;
    }
    // The probe the game makes: project the world point, cast through the screen point.
    std::optional<RayHit> Probe(Vec2 world) {
        // The cast receives x and y alone. Projecting at depth 0 still serves targets at other
        // depths, because the camera's view does not shrink with distance.
        const Vec3 screen = camera->WorldToScreen({world.x, world.y, 0.0f});
        return physics.RayCastFromCamera(*camera, {screen.x, screen.y});
    }
    // An empty hit turns into "none", so one string comparison covers hit and miss, and a failure
    // prints readable names. No target may itself be called "none".
    static std::string NameOf(const std::optional<RayHit>& hit) {
        return hit ? hit->object->name : std::string("none");
    }
};

// --- Nearest hit ---------------------------------------------------------------------------------

struct StackCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // Which target is created first; this decides the winner only when nearZ equals farZ.
    bool nearFirst;
    float nearZ;
    float farZ;
    const char* expected;
};

class StackedTargets : public RayCastTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(StackedTargets, NearestToTheCameraWins) {
    const StackCase& c = GetParam();
    if (c.nearFirst) {
        MakeTarget("near", "Obstacle", {0.0f, 0.0f, c.nearZ});
        MakeTarget("far", "Feld", {0.0f, 0.0f, c.farZ});
    } else {
        MakeTarget("far", "Feld", {0.0f, 0.0f, c.farZ});
        MakeTarget("near", "Obstacle", {0.0f, 0.0f, c.nearZ});
    }
    // Off centre, yet inside both unit boxes, which span -0.5 .. 0.5 in x and y.
    const auto hit = Probe({0.2f, -0.3f});
    // Fatal on a miss, because the lines below dereference the hit.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, c.expected);
    EXPECT_EQ(hit->tag, hit->object->tag);
    EXPECT_EQ(hit->target, hit->object->GetComponent<RayTarget>());
}

// In the tie rows "near" and "far" are mere labels, as both stand at z = 0: with nearFirst true
// the far one is made last and is the one expected.
INSTANTIATE_TEST_SUITE_P(
    Orders, StackedTargets,
    ::testing::Values(StackCase{"NearMadeFirst", true, -1.0f, 0.0f, "near"},
                      StackCase{"NearMadeLast", false, -1.0f, 0.0f, "near"},
                      StackCase{"BothBehindThePlane", true, 3.0f, 4.0f, "near"},
                      // Equal depth: the target made last lies on top.
                      StackCase{"TieGoesToTheLastMade", true, 0.0f, 0.0f, "far"},
                      StackCase{"TieGoesToTheLastMadeReversed", false, 0.0f, 0.0f, "near"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RayCastTest, AmongManyAtOneDepthTheLastMadeWins) {
    std::vector<RayTarget*> stack;
    for (int i = 0; i < 6; ++i) {
        stack.push_back(&MakeTarget("t" + std::to_string(i), "Obstacle", {0.0f, 0.0f, 0.0f}));
    }
    // Peels the stack from the top: the newest target still enabled must win, then it is switched
    // off to uncover the one below. No frame runs in between, so the switch has to count for the
    // very next cast.
    for (int last = 5; last >= 0; --last) {
        EXPECT_EQ(NameOf(Probe({0.1f, 0.1f})), "t" + std::to_string(last));
        stack[static_cast<std::size_t>(last)]->SetEnabled(false);
    }
    EXPECT_EQ(NameOf(Probe({0.1f, 0.1f})), "none");
    // Two of the six come back; t4 was made after t2 and therefore covers it.
    stack[2]->SetEnabled(true);
    stack[4]->SetEnabled(true);
    EXPECT_EQ(NameOf(Probe({0.1f, 0.1f})), "t4");
}

TEST_F(RayCastTest, NoneOutsideEveryTarget) {
    MakeTarget("a", "Feld", {0.0f, 0.0f, 0.0f});
    MakeTarget("b", "Feld", {3.0f, 0.0f, 0.0f});
    // The boxes span -0.5 .. 0.5 and 2.5 .. 3.5, so x = 1.5 falls in the gap between them, and y =
    // 0.51 lies just past the upper edge at 0.5.
    EXPECT_EQ(NameOf(Probe({1.5f, 0.0f})), "none");
    EXPECT_EQ(NameOf(Probe({0.0f, 0.51f})), "none");
    EXPECT_EQ(NameOf(Probe({100.0f, 100.0f})), "none") << "far off the screen";
    // Hands over a screen point directly, far outside 1080 × 1920, and expects an empty result.
    EXPECT_FALSE(physics.RayCastFromCamera(*camera, {-5000.0f, 20000.0f}));
}

TEST_F(RayCastTest, BoxEdgesCountAsInside) {
    MakeTarget("a", "Feld", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f});
    // Casts from world coordinates, since a trip through screen pixels could round an exact edge
    // value to either side. The box is 2 × 1, so its edges lie at x = ±1 and y = ±0.5.
    EXPECT_EQ(NameOf(physics.RayCastAlongDepth({1.0f, 0.5f, -10.0f})), "a");
    EXPECT_EQ(NameOf(physics.RayCastAlongDepth({-1.0f, -0.5f, -10.0f})), "a");
    EXPECT_EQ(NameOf(physics.RayCastAlongDepth({1.0001f, 0.0f, -10.0f})), "none");
}

TEST_F(RayCastTest, TargetsBehindTheCameraAreNotHit) {
    // 10 units behind the camera. Taking the smallest z without regard to where the ray starts
    // would pick this one over the field.
    MakeTarget("behind", "Obstacle", {0.0f, 0.0f, -20.0f});
    MakeTarget("field", "Feld", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field");
}

TEST_F(RayCastTest, HitGivesThePointAndTheDistanceFromTheCamera) {
    camera->Object().transform.localPosition = {4.0f, 6.0f, -10.0f};
    MakeTarget("field", "Feld", {4.5f, 6.0f, 0.5f}, {2.0f, 2.0f});
    const auto hit = Probe({4.25f, 5.5f});
    ASSERT_TRUE(hit);
    // x and y went to the screen and back, hence the tolerance. The depth is compared exactly: 0.5
    // - (-10) = 10.5, and floats hold these values without rounding.
    EXPECT_NEAR(hit->point.x, 4.25f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 5.5f, 1e-4f);
    EXPECT_EQ(hit->point.z, 0.5f);
    EXPECT_EQ(hit->distance, 10.5f);
}

TEST_F(RayCastTest, ScreenCentreLooksAtTheCamerasPosition) {
    camera->Object().transform.localPosition = {10.0f, 20.0f, -10.0f};
    MakeTarget("under", "Feld", {10.0f, 20.0f, 0.0f}, {0.1f, 0.1f});
    // Half of 1080 × 1920. The target is 0.1 wide, so the ray may stray from the camera's x and y
    // by no more than 0.05.
    EXPECT_EQ(NameOf(physics.RayCastFromCamera(*camera, {540.0f, 960.0f})), "under");
}

TEST_F(RayCastTest, OffsetAndScaleShapeTheBox) {
    RayTarget& target = MakeTarget("wide", "Obstacle", {0.0f, 0.0f, 0.0f});
    // The offset is in the object's own units, so scale and turn apply to it as well as to the
    // size.
    target.offset = {1.0f, 0.0f};
    target.Object().transform.localScale = {2.0f, 1.0f, 1.0f};
    // Centre at x = 2, width 2: spans 1 .. 3.
    EXPECT_EQ(NameOf(Probe({0.5f, 0.0f})), "none");
    EXPECT_EQ(NameOf(Probe({2.9f, 0.0f})), "wide");
    target.Object().transform.SetRotationY(180.0f);  // mirrored: spans -3 .. -1
    // The casts above have already used the old box, so a frame runs to let the turn be taken up.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(NameOf(Probe({-2.9f, 0.0f})), "wide");
    EXPECT_EQ(NameOf(Probe({2.9f, 0.0f})), "none");
}

// --- What can be hit -----------------------------------------------------------------------------

TEST_F(RayCastTest, OnlyActiveEnabledTargetsAreHit) {
    RayTarget& obstacle = MakeTarget("obstacle", "Obstacle", {0.0f, 0.0f, -1.0f});
    MakeTarget("field", "Feld", {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "obstacle");
    obstacle.Object().SetActive(false);
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field");
    obstacle.Object().SetActive(true);
    // The object is active again, so now the component's own switch alone hides the target.
    obstacle.SetEnabled(false);
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field");
    obstacle.SetEnabled(true);
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "obstacle");
    EXPECT_EQ(physics.RayTargetCount(), 2);
    scene.Destroy(obstacle.Object());
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field") << "a removed object is gone at once";
    // The cast above already passes over the destroyed object; the count is looked at after a
    // step.
    host.Step();
    EXPECT_EQ(physics.RayTargetCount(), 1);
}

TEST_F(RayCastTest, MovedTargetIsFoundAtItsNewPlaceNextFrame) {
    RayTarget& target = MakeTarget("crate", "Obstacle", {0.0f, 0.0f, 0.0f});
    // This step and cast make the old place known first, so that the casts after the move prove it
    // was replaced.
    host.Step();
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "crate");
    target.Object().transform.localPosition = {5.0f, 0.0f, 0.0f};
    host.Step();
    EXPECT_EQ(NameOf(Probe({5.0f, 0.0f})), "crate");
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "none");
    // Outside the frame loop a tool refreshes by hand.
    target.Object().transform.localPosition = {-5.0f, 0.0f, 0.0f};
    // Takes the place of a frame: no step runs between this move and the cast.
    physics.RefreshRayTargets();
    EXPECT_EQ(NameOf(Probe({-5.0f, 0.0f})), "crate");
}

TEST_F(RayCastTest, TargetPlacedRightAfterItWasMadeIsFoundInTheSameFrame) {
    // Level building makes objects, then places them, then probes, all in one frame.
    host.Step();
    // Casting first in the empty scene means the new target must be noticed by a physics world
    // that has already answered a cast since the step.
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "none");
    GameObject& field = scene.CreateObject("field");
    field.tag = "Feld";
    // Added while the object still stands at the origin, so a place read at this moment would be
    // stale. The last probe of this test, at the origin, would catch that.
    field.AddComponent<RayTarget>();
    field.transform.localPosition = {7.0f, 3.0f, 0.0f};
    EXPECT_EQ(NameOf(Probe({7.0f, 3.0f})), "field");
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "none");
}

TEST_F(RayCastTest, TargetUnderAParentMovesWithIt) {
    GameObject& terrain = scene.CreateObject("terrain");
    GameObject& field = scene.CreateObject("field", &terrain);
    field.transform.localPosition = {1.0f, 1.0f, 0.0f};
    field.AddComponent<RayTarget>();
    host.Step();
    // Only the parent moves. The field keeps its local (1, 1) and must be found at 10 + 1 = 11.
    terrain.transform.localPosition = {10.0f, 0.0f, 0.0f};
    host.Step();
    EXPECT_EQ(NameOf(Probe({11.0f, 1.0f})), "field");
}

// Many fields under one holder under the terrain, as the game's grid: a move at either level must
// reach every field, in the frame after it and in the still frames that follow.
TEST_F(RayCastTest, EveryFieldUnderOneGridFollowsAMoveOfAnyAncestor) {
    GameObject& terrain = scene.CreateObject("terrain");
    GameObject& holder = scene.CreateObject("holder", &terrain);
    for (int i = 0; i < 4; ++i) {
        GameObject& field = scene.CreateObject("field " + std::to_string(i), &holder);
        field.transform.localPosition = {2.0f * static_cast<float>(i), 0.0f, 0.0f};
        field.AddComponent<RayTarget>();
    }
    // The first entry moves nothing and checks the start. The others add up, so the shift becomes
    // (0, 5), then (-3, 5), then (-2, 10).
    const std::vector<std::pair<GameObject*, Vec2>> moves{{nullptr, {0.0f, 0.0f}},
                                                          {&terrain, {0.0f, 5.0f}},
                                                          {&holder, {-3.0f, 0.0f}},
                                                          {&terrain, {1.0f, 5.0f}}};
    Vec2 shift{0.0f, 0.0f};
    for (const auto& [who, by] : moves) {
        if (who != nullptr) {
            who->transform.localPosition += Vec3(by, 0.0f);
            shift += by;
        }
        // The frame after the move, and a still frame after it: each casts the rays anew.
        for (int frame = 0; frame < 2; ++frame) {
            host.Step();
            for (int i = 0; i < 4; ++i) {
                const Vec2 at{2.0f * static_cast<float>(i) + shift.x, shift.y};
                EXPECT_EQ(NameOf(Probe(at)), "field " + std::to_string(i))
                    << (who != nullptr ? who->name : "start");
            }
        }
        if (who != nullptr) {
            // Where field 0 stood before this move. The two terrain moves change the row by 5, and
            // after the holder's move by -3 the unit fields stand at x = -3, -1, 1 and 3, which
            // leaves a gap around 0.
            EXPECT_EQ(NameOf(Probe(shift - by)), "none") << who->name;
        }
    }
}

// A static target is read when it becomes active and when asked for, never by the frames.
TEST_F(RayCastTest, StaticTargetIsReadWhenActivatedOrAskedFor) {
    RayTarget& target = MakeTarget("field", "Feld", {0.0f, 0.0f, 0.0f});
    // Promises that neither the target nor an ancestor moves, which lets the frames pass it by.
    target.SetStatic(true);
    host.Step(2);
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field");
    // Moved on purpose and re-read at once, as the promise allows.
    target.Object().transform.localPosition = {5.0f, 0.0f, 0.0f};
    // Has to follow the move before the next cast: builds with assertions stop at a static target
    // that moved without being read again.
    physics.RefreshRayTargets();
    host.Step();
    EXPECT_EQ(NameOf(Probe({5.0f, 0.0f})), "field");
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "none");
    // Switched off, moved, switched on: read where it now is.
    target.Object().SetActive(false);
    target.Object().transform.localPosition = {-5.0f, 0.0f, 0.0f};
    // Becoming active is itself a reading, so this move needs no refresh by hand.
    target.Object().SetActive(true);
    host.Step();
    EXPECT_EQ(NameOf(Probe({-5.0f, 0.0f})), "field");
    // No longer static: frames follow its moves again.
    target.SetStatic(false);
    target.Object().transform.localPosition = {0.0f, 3.0f, 0.0f};
    host.Step();
    EXPECT_EQ(NameOf(Probe({0.0f, 3.0f})), "field");
    EXPECT_EQ(physics.RayTargetCount(), 1);
    target.SetEnabled(false);
    // The count drops with the switch itself, before another frame runs.
    EXPECT_EQ(physics.RayTargetCount(), 0);
    host.Step();
    EXPECT_EQ(NameOf(Probe({0.0f, 3.0f})), "none");
}

#ifndef NDEBUG
// Compiled only where assertions are on; with NDEBUG set nothing would end the process and the
// death check would fail.
TEST_F(RayCastTest, BuildsWithAssertionsStopAStaticTargetThatMoves) {
    GameObject& terrain = scene.CreateObject("terrain");
    GameObject& field = scene.CreateObject("field", &terrain);
    field.AddComponent<RayTarget>().SetStatic(true);
    host.Step();
    terrain.transform.localPosition.x = 1.0f;  // an ancestor breaks the promise
    host.Step();
    // The steps above run in the test's own process and must survive. The stop is expected from
    // the cast, which EXPECT_DEATH runs in a child process.
    EXPECT_DEATH(Probe({0.0f, 0.0f}), "static ray target");
}
#endif

// Targets that stayed put are not read again; each kind of change must still be seen at the next
// frame, however long the target had been still.
TEST_F(RayCastTest, StillTargetIsSeenAfterEveryKindOfChange) {
    GameObject& terrain = scene.CreateObject("terrain");
    GameObject& field = scene.CreateObject("field", &terrain);
    RayTarget& target = field.AddComponent<RayTarget>();
    GameObject& carrier = scene.CreateObject("carrier");
    carrier.transform.localPosition = {-20.0f, 0.0f, 0.0f};
    host.Step(5);
    EXPECT_EQ(NameOf(Probe({0.0f, 0.0f})), "field");

    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 nowAt;  // a point that hits the field after the change
        Vec2 notAt;  // a point that no longer does
    };
    // Each change builds on those before it, so the order of the entries matters. For example, the
    // parent's scale of 2 carries the field from x = 3 to 6 and makes it 2 wide: it spans 5 .. 7,
    // and 6.9 hits.
    const std::vector<Change> changes{
        {"own move", [&] { field.transform.localPosition.x = 3.0f; }, {3.0f, 0.0f}, {0.0f, 0.0f}},
        {"parent move",
         [&] { terrain.transform.localPosition.y = 4.0f; },
         {3.0f, 4.0f},
         {3.0f, 0.0f}},
        {"parent scale",
         [&] {
             terrain.transform.localScale = {2.0f, 2.0f, 1.0f};
         },
         {6.9f, 4.0f},
         {3.0f, 4.0f}},
        {"box size",
         [&] {
             // The parent's scale doubles this to 0.4, so the box spans 5.8 .. 6.2 and 6.9 is now
             // outside.
             target.size = {0.2f, 0.2f};
         },
         {6.0f, 4.0f},
         {6.9f, 4.0f}},
        {"box offset",
         [&] {
             // Doubled too, so the centre rises from y = 4 to 6. The reparenting below keeps local
             // values but loses the scale: x = -20 + 3 = -17 and y = 0 + 1 = 1.
             target.offset = {0.0f, 1.0f};
         },
         {6.0f, 6.0f},
         {6.0f, 4.0f}},
        {"reparent", [&] { field.SetParent(&carrier, false); }, {-17.0f, 1.0f}, {6.0f, 6.0f}},
        {"new parent moves",
         [&] { carrier.transform.localPosition.x = -30.0f; },
         {-27.0f, 1.0f},
         {-17.0f, 1.0f}},
    };
    for (const Change& change : changes) {
        change.apply();
        host.Step();
        EXPECT_EQ(NameOf(Probe(change.nowAt)), "field") << change.what;
        EXPECT_EQ(NameOf(Probe(change.notAt)), "none") << change.what;
        host.Step(3);  // still again
    }

    // Switched off while moved, then on again: found where it now is.
    field.SetActive(false);
    host.Step();
    field.transform.localPosition = {0.0f, 0.0f, 0.0f};
    carrier.transform.localPosition = {8.0f, 8.0f, 0.0f};
    host.Step(2);
    // The field would be here if it were active: carrier at (8, 8), local position 0 and a box
    // offset of 1 upwards.
    EXPECT_EQ(NameOf(Probe({8.0f, 9.0f})), "none");
    field.SetActive(true);
    host.Step();
    EXPECT_EQ(NameOf(Probe({8.0f, 9.0f})), "field");
}

// --- The index agrees with looking at every target
// ------------------------------------------------

TEST_F(RayCastTest, GridOfFieldsAndObstaclesAgreesWithAFullScan) {
    // 15 rows × 25 columns of unit fields, obstacles nearer the camera on some of them, a few of
    // each switched off, and a few fields moved: every probe must match a scan of all targets.
    constexpr int kRows = 15;
    constexpr int kColumns = 25;
    // The fixed seed repeats the same layout and probes on each run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 rng(12345);
    std::vector<RayTarget*> all;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            all.push_back(
                &MakeTarget("field " + std::to_string(row) + "," + std::to_string(column), "Feld",
                            {static_cast<float>(column), -static_cast<float>(row), 0.0f}));
        }
    }
    // Built while the list holds just the 15 × 25 = 375 fields, so the indexes it draws stay
    // within 0 .. 374 as the list grows.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(all.size()) - 1);
    for (int i = 0; i < 60; ++i) {
        const Vec3 at = all[static_cast<std::size_t>(pick(rng))]->Object().transform.Position();
        // Smaller than a field, which leaves a rim of 0.1 where the field must still win. A field
        // can be picked twice; two obstacles then share one depth and put the tie rule to work.
        all.push_back(&MakeTarget("obstacle " + std::to_string(i), "Obstacle", {at.x, at.y, -0.5f},
                                  {0.8f, 0.8f}));
    }
    for (int i = 0; i < 20; ++i) {
        all[static_cast<std::size_t>(pick(rng))]->Object().SetActive(false);
    }
    for (int i = 0; i < 10; ++i) {
        // The grid stands at x = 0 .. 24, so one move takes a field to 40 .. 64, clear of the grid
        // but within the probed range up to 70.
        all[static_cast<std::size_t>(pick(rng))]->Object().transform.localPosition.x += 40.0f;
    }
    host.Step();

    // The reference answer, found without the index. It ignores offset, scale and the ray's start,
    // which is enough here: no target sets the first two, and both depths, 0 and -0.5, lie in
    // front of z = -10.
    auto scan = [&](Vec2 p) {
        const RayTarget* best = nullptr;
        float bestZ = 0.0f;
        for (const RayTarget* target : all) {
            if (!target->IsActiveAndEnabled()) {
                continue;
            }
            const Vec3 c = target->Object().transform.Position();
            const Vec2 half = target->size * 0.5f;
            if (p.x < c.x - half.x || p.x > c.x + half.x || p.y < c.y - half.y ||
                p.y > c.y + half.y) {
                continue;
            }
            // Smaller z wins, and on equal z the higher creation index, the same rule the stacked
            // tests expect of the physics world.
            if (best == nullptr || c.z < bestZ ||
                (c.z == bestZ && target->CreationIndex() > best->CreationIndex())) {
                best = target;
                bestZ = c.z;
            }
        }
        return best == nullptr ? std::string("none") : best->Object().name;
    };
    std::uniform_real_distribution<float> x(-2.0f, 70.0f);
    std::uniform_real_distribution<float> y(-16.0f, 2.0f);
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const Vec2 p{x(rng), y(rng)};
        const auto hit = physics.RayCastAlongDepth({p.x, p.y, -10.0f});
        // Compares names, so they must be unique; the comma keeps row 1, column 11 apart from row
        // 11, column 1.
        ASSERT_EQ(NameOf(hit), scan(p)) << "at " << p.x << ", " << p.y;
        hits += hit ? 1 : 0;
    }
    // Guards against agreement on nothing but misses. The grid covers 375 of the 72 × 18 = 1296
    // square units probed, so roughly 580 of 2000 probes can be expected to hit.
    EXPECT_GT(hits, 200) << "the probes must mostly land on the grid";
}

}  // namespace
