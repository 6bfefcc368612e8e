/*
 * Checks which trigger and collision callbacks the 2D physics reports, to whom, in what order and
 * how often. A test builds objects in a Scene, advances it in fixed steps with Frames, and
 * compares the event lists that Recorder components gathered on both sides of a contact. Moves,
 * resizes and layer changes show up when a later step runs, while switching off or destroying an
 * object reports the exit inside that very call. Hooks on the recorders let a test change the
 * scene in the middle of delivery. The scene owns the objects, so references to a destroyed object
 * must not be followed once a further frame has run.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Behaviour;
using engine::BodyType;
using engine::BoxCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::RigidBody2D;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 0.02f;  // one frame of this length takes exactly one fixed step

// Writes every contact callback as "kind:other object's name" and can act on one.
class Recorder : public Behaviour {
public:
    // Kept in order of delivery, because many tests compare the whole list and not just counts.
    std::vector<std::string> events;
    // The three hooks are optional; an empty one is skipped. They run inside the engine's
    // callback, so whatever they change happens while other callbacks of the same step may still
    // be waiting.
    std::function<void(Collider2D&)> onEnter;
    std::function<void(Collider2D&)> onStay;
    std::function<void(Collider2D&)> onExit;

    void OnTriggerEnter(Collider2D& other) override { Note("enter", other, onEnter); }
    void OnTriggerStay(Collider2D& other) override { Note("stay", other, onStay); }
    void OnTriggerExit(Collider2D& other) override { Note("exit", other, onExit); }
    // Solid contacts take no hook and are recorded only when they begin, so a long push against
    // something adds a single entry.
    void OnCollisionEnter(Collider2D& other) override { Note("collide", other, {}); }

    // Compares whole strings, so the kind and the complete object name must both match.
    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // An empty list gives an empty string, which equals no recorded event, so a check on a silent
    // recorder fails cleanly where back() would be undefined.
    std::string Last() const { return events.empty() ? std::string() : events.back(); }

private:
    // The event is stored before the hook runs, so it stays on record even if the hook throws or
    // switches this object off. The name is that of the object holding the other collider, which
    // for a child collider differs from the object holding the body.
    void Note(const char* kind, Collider2D& other, const std::function<void(Collider2D&)>& hook) {
        events.push_back(std::string(kind) + ":" + other.Object().name);
        if (hook) {
            hook(other);
        }
    }
};

class PhysicsContactTest : public ::testing::Test {
protected:
    Scene scene;
    // Must be declared after scene, since members are initialised in order of declaration and this
    // reference is taken from it.
    PhysicsWorld& physics = scene.System<PhysicsWorld>();

    // A static trigger box with a recorder.
    Recorder& MakeZone(const std::string& name, Vec2 position, Vec2 size) {
        // No RigidBody2D is added, which is what makes the zone static. Size is the full extent:
        // {2, 2} at the origin covers -1 to 1 on both axes.
        GameObject& zone = scene.CreateObject(name);
        zone.transform.localPosition = {position.x, position.y, 0.0f};
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = true;
        return zone.AddComponent<Recorder>();
    }
    // A dynamic body with a solid box and a recorder.
    Recorder& MakeMover(const std::string& name, Vec2 position, float size = 0.5f) {
        // The default size of 0.5 reaches 0.25 to each side of the position, a figure the
        // distances in the tests rely on.
        GameObject& mover = scene.CreateObject(name);
        mover.transform.localPosition = {position.x, position.y, 0.0f};
        mover.AddComponent<RigidBody2D>();
        mover.AddComponent<BoxCollider2D>().size = {size, size};
        return mover.AddComponent<Recorder>();
    }
    static void Place(Behaviour& behaviour, Vec2 position) {
        // Writes the transform directly, so the object jumps without touching what lies between.
        // Contacts react when the next step runs, not here.
        behaviour.Object().transform.localPosition = {position.x, position.y, 0.0f};
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Frame(kStep);
        }
    }
};

using Events = std::vector<std::string>;

// --- Enter, stay, exit
// -----------------------------------------------------------------------------

TEST_F(PhysicsContactTest, TriggerReportsEnterOnceStayEveryStepAndExitOnLeaving) {
    // The zone covers -1 to 1 and the hero starts at -5, so the first two frames must stay silent.
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {-5.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(zone.events.empty());

    Place(hero, {0.0f, 0.0f});
    Frames(4);
    // The step that finds the overlap delivers the enter and also the first stay, so four frames
    // give one enter and four stays.
    const Events inside{"enter:hero", "stay:hero", "stay:hero", "stay:hero", "stay:hero"};
    EXPECT_EQ(zone.events, inside);
    EXPECT_EQ(hero.events,
              (Events{"enter:zone", "stay:zone", "stay:zone", "stay:zone", "stay:zone"}));
    EXPECT_TRUE(physics.Touching(*zone.Object().GetComponent<BoxCollider2D>(),
                                 *hero.Object().GetComponent<BoxCollider2D>()));

    Place(hero, {5.0f, 0.0f});
    Frames(3);
    // Three frames after leaving add exactly one entry: the step that ends the contact delivers no
    // stay, and the later ones deliver nothing.
    Events left = inside;
    left.push_back("exit:hero");
    EXPECT_EQ(zone.events, left);
    EXPECT_EQ(hero.Last(), "exit:zone");
    EXPECT_EQ(physics.Touching(*zone.Object().GetComponent<BoxCollider2D>(),
                               *hero.Object().GetComponent<BoxCollider2D>()),
              false);
}

// The hero covers 120 × 0.05 = 6 units, from -3 to 3, so it starts and finishes well clear of the
// zone.
TEST_F(PhysicsContactTest, WalkingThroughAZoneEntersOnceAndStaysOncePerStepInside) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {-3.0f, 0.0f});
    auto& body = *hero.Object().GetComponent<RigidBody2D>();
    int stepsInside = 0;
    for (int i = 0; i < 120; ++i) {
        body.MovePosition(body.Position() + Vec2{0.05f, 0.0f});
        // Stays are counted as a difference around one frame, which catches a step that delivers
        // two of them even if the total would still look plausible.
        const int staysBefore = zone.Count("stay:hero");
        scene.Frame(kStep);
        stepsInside += zone.Count("stay:hero") - staysBefore;
        EXPECT_LE(zone.Count("stay:hero") - staysBefore, 1) << "one stay per step";
    }
    EXPECT_EQ(zone.Count("enter:hero"), 1);
    EXPECT_EQ(zone.Count("exit:hero"), 1);
    // Overlap lasts while the hero's centre is within 1.25 of the zone's: 2.5 units at 0.05.
    EXPECT_NEAR(stepsInside, 50, 2);
    EXPECT_EQ(zone.events.front(), "enter:hero");
    EXPECT_EQ(zone.events.back(), "exit:hero");
}

// At 2.2 the circle's bounding box starts at 0.7 and overlaps the zone, which ends at 1. The
// corner at (1, 1) is 1.2 × √2 ≈ 1.70 away, beyond the radius of 1.5, so a test on bounding boxes
// alone would report a false enter.
TEST_F(PhysicsContactTest, CirclesAndBoxesMeetByTheirShapes) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    GameObject& ball = scene.CreateObject("ball");
    ball.transform.localPosition = {2.2f, 2.2f, 0.0f};  // the box's corner is 1.7 away
    ball.AddComponent<RigidBody2D>();
    ball.AddComponent<engine::CircleCollider2D>().radius = 1.5f;
    Frames(2);
    EXPECT_TRUE(zone.events.empty()) << "bounding boxes overlap, shapes do not";
    ball.transform.localPosition = {2.0f, 2.0f, 0.0f};  // corner now 1.41 away
    Frames(1);
    EXPECT_EQ(zone.Count("enter:ball"), 1);
}

// --- Leaving without moving ----------------------------------------------------------------------

struct LeaveCase {
    // Becomes part of the generated test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    // Ends the contact without moving the hero. It must take effect within the call, because the
    // test looks for the exit before running another frame.
    std::function<void(Scene&, GameObject& hero)> leave;
    std::function<void(Scene&, GameObject& hero)> comeBack;  // null: the hero is gone
    // False for removal, where the zone still hears the exit but the hero being destroyed does
    // not.
    bool heroHearsExit;
};

class LeavingAZone : public PhysicsContactTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAZone, ReportsExitAtOnceAndNothingMoreUntilBack) {
    const LeaveCase& c = GetParam();
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    // Placed inside the zone from the start, so the contact begins in the first step and position
    // plays no part in how it ends.
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    Frames(3);
    ASSERT_EQ(zone.Count("enter:hero"), 1);

    c.leave(scene, hero.Object());
    // At once, while every object still exists; not at the next step.
    EXPECT_EQ(zone.Last(), "exit:hero");
    // Reading the hero's recorder is still valid after a Destroy, since no frame has run in
    // between.
    EXPECT_EQ(hero.Count("exit:zone"), c.heroHearsExit ? 1 : 0);

    const Events before = zone.events;
    Frames(5);
    EXPECT_EQ(zone.events, before) << "a collider that left reports nothing more";
    // This return also protects the removed case: after the five frames the hero is gone, and the
    // lines below would follow a dangling reference.
    if (!c.comeBack) {
        return;
    }
    c.comeBack(scene, hero.Object());
    // The first frame gives a new enter and a stay, the second another stay, hence two enters in
    // total and a stay as the last event.
    Frames(2);
    EXPECT_EQ(zone.Count("enter:hero"), 2) << "coming back starts afresh";
    EXPECT_EQ(zone.Last(), "stay:hero");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingAZone,
    ::testing::Values(
        LeaveCase{"Deactivated", [](Scene&, GameObject& hero) { hero.SetActive(false); },
                  [](Scene&, GameObject& hero) { hero.SetActive(true); }, true},
        LeaveCase{
            "ColliderDisabled",
            [](Scene&, GameObject& hero) { hero.GetComponent<BoxCollider2D>()->SetEnabled(false); },
            [](Scene&, GameObject& hero) { hero.GetComponent<BoxCollider2D>()->SetEnabled(true); },
            true},
        LeaveCase{
            "BodyDisabled",
            [](Scene&, GameObject& hero) { hero.GetComponent<RigidBody2D>()->SetEnabled(false); },
            [](Scene&, GameObject& hero) { hero.GetComponent<RigidBody2D>()->SetEnabled(true); },
            true},
        LeaveCase{"ParentDeactivated",
                  [](Scene& scene, GameObject& hero) {
                      GameObject& holder = scene.CreateObject("holder");
                      // The hero is parented first and only the holder is switched off, so the
                      // hero's own active flag is left alone and the exit has to come from the
                      // change in its parent. Coming back reaches the holder again through
                      // Parent().
                      hero.SetParent(&holder);
                      holder.SetActive(false);
                  },
                  [](Scene&, GameObject& hero) { hero.Parent()->SetActive(true); }, true},
        LeaveCase{
            "Removed", [](Scene& scene, GameObject& hero) { scene.Destroy(hero); }, {}, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsContactTest, DeactivatedZoneTellsBothSidesTheContactEnded) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    Frames(2);
    // Here the static side goes away and the body stays, the reverse of the cases above; both
    // recorders must have their exit before the next frame.
    zone.Object().SetActive(false);
    EXPECT_EQ(zone.Last(), "exit:hero");
    EXPECT_EQ(hero.Last(), "exit:zone");
    Frames(3);
    EXPECT_EQ(hero.Last(), "exit:zone");
    zone.Object().SetActive(true);
    Frames(1);
    // One frame is enough for the second enter, because the hero never left the spot.
    EXPECT_EQ(hero.Count("enter:zone"), 2);
}

TEST_F(PhysicsContactTest, RemovedObjectsHearNothingButTheirPartnersDo) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    Frames(2);
    const Events heroBefore = hero.events;
    scene.Destroy(zone.Object());
    EXPECT_EQ(hero.Last(), "exit:zone");
    // The zone's recorder may be read here only because no frame has run since Destroy; the check
    // must stay above the next Frames call.
    EXPECT_EQ(zone.Count("exit:hero"), 0) << "an object being removed gets no callbacks";
    Frames(2);
    // Both stays date from the two frames before the removal, so the two frames after it added
    // none.
    EXPECT_EQ(hero.Count("stay:zone"), 2);
}

// --- Bodies and child colliders ------------------------------------------------------------------

// Colliders without a body that stayed put are not placed again each step; every kind of change
// must still reach Box2D, however long the collider had been still.
TEST_F(PhysicsContactTest, StillStaticZoneIsSeenAfterEveryKindOfChange) {
    // The zone starts at -0.5 to 0.5. The tests below change one thing at a time and build on the
    // state left by the step before, so their order and the running counts belong together.
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {1.0f, 1.0f});
    MakeMover("hero", {5.0f, 0.0f});  // 4.75 to 5.25
    auto& box = *zone.Object().GetComponent<BoxCollider2D>();
    // Several frames pass without a change, so the zone already counts as still when the first
    // move comes.
    Frames(5);
    EXPECT_TRUE(zone.events.empty());

    Place(zone, {5.0f, 0.0f});
    Frames(2);
    EXPECT_EQ(zone.Count("enter:hero"), 1) << "moved onto the hero";
    // At 6.2 the zone covers 5.7 to 6.7, clear of the hero's edge at 5.25.
    Place(zone, {6.2f, 0.0f});
    Frames(2);
    EXPECT_EQ(zone.Last(), "exit:hero") << "moved off";
    // Only the size changes: 6.2 - 1.5 = 4.7, which reaches past the hero's 4.75 to 5.25 without
    // any movement.
    box.size = {3.0f, 3.0f};
    Frames(2);
    EXPECT_EQ(zone.Count("enter:hero"), 2) << "grown over the hero";

    GameObject& holder = scene.CreateObject("holder");
    // The holder sits at the origin, so the zone keeps its place in the world and the contact must
    // survive the change of parent.
    zone.Object().SetParent(&holder);
    Frames(2);
    EXPECT_EQ(zone.Last(), "stay:hero") << "reparented in place";
    // The zone's local position stays 6.2 while its world position becomes -13.8, so comparing
    // local values alone would miss this move.
    holder.transform.localPosition.x = -20.0f;
    Frames(2);
    EXPECT_EQ(zone.Count("exit:hero"), 2) << "carried off by its new parent";

    auto& body = holder.AddComponent<RigidBody2D>();
    // Kinematic, so the holder stays where the test puts it.
    body.bodyType = BodyType::Kinematic;
    Frames(1);
    EXPECT_EQ(box.AttachedBody(), &body) << "a body added above it";
    // Puts the zone back at 6.2, where its size of 3 covers the hero again.
    holder.transform.localPosition.x = 0.0f;
    Frames(2);
    EXPECT_EQ(zone.Count("enter:hero"), 3) << "moves with that body";
    body.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(zone.Count("exit:hero"), 3) << "its body switched off";
    // The zone still covers the hero's place, so an unchanged count shows that a collider whose
    // body is off does not carry on as a static one.
    EXPECT_EQ(zone.Count("enter:hero"), 3);

    // A zone switched on after it was moved while off.
    Recorder& late = MakeZone("late", {-30.0f, 0.0f}, {1.0f, 1.0f});
    late.Object().SetActive(false);
    Frames(3);
    // The move happens while the object is off, so no contact may come of it until the object is
    // switched on, and then the new place must count and not the old one.
    Place(late, {5.0f, 0.0f});
    Frames(2);
    EXPECT_TRUE(late.events.empty());
    late.Object().SetActive(true);
    Frames(2);
    EXPECT_EQ(late.Count("enter:hero"), 1);
}

class ChildZoneTest : public PhysicsContactTest {
protected:
    void SetUp() override {
        // Builds a body at the origin with a solid box of its own and a trigger on a child 2 units
        // to the right, plus a solid post without a body at x = 5. Each of the three objects has a
        // recorder, so a test can tell whose collider met what.
        enemy = &scene.CreateObject("enemy");
        enemyBody = &enemy->AddComponent<RigidBody2D>();
        enemy->AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        enemyRecorder = &enemy->AddComponent<Recorder>();
        zoneObject = &scene.CreateObject("chasingZone", enemy);
        zoneObject->transform.localPosition = {2.0f, 0.0f, 0.0f};
        auto& box = zoneObject->AddComponent<BoxCollider2D>();
        box.isTrigger = true;
        zone = &zoneObject->AddComponent<Recorder>();

        post = &scene.CreateObject("post");
        post->transform.localPosition = {5.0f, 0.0f, 0.0f};
        post->AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        postRecorder = &post->AddComponent<Recorder>();
    }

    // Plain pointers into the scene, which owns the objects. They stay valid throughout because no
    // test of this fixture destroys any of them.
    GameObject* enemy = nullptr;
    RigidBody2D* enemyBody = nullptr;
    Recorder* enemyRecorder = nullptr;
    GameObject* zoneObject = nullptr;
    Recorder* zone = nullptr;
    GameObject* post = nullptr;
    Recorder* postRecorder = nullptr;
};

TEST_F(ChildZoneTest, ChildZoneOfAMovingBodyReportsAsTheBodyMoves) {
    // The zone spans x + 1.5 .. x + 2.5 and overlaps the post (4.75 .. 5.25) for 2.25 ≤ x ≤ 3.75.
    float enteredAt = -1.0f;
    // Both values start at -1, below the accepted ranges, so a hook that never ran fails the
    // checks.
    float leftAt = -1.0f;
    zone->onEnter = [&](Collider2D&) { enteredAt = enemyBody->Position().x; };
    zone->onExit = [&](Collider2D&) { leftAt = enemyBody->Position().x; };
    for (int i = 0; i < 40; ++i) {
        // Forty moves of 0.1 take the body to 4. Its own box then ends at 4.25, short of the post
        // at 4.75, so only the child's zone ever meets the post.
        enemyBody->MovePosition(enemyBody->Position() + Vec2{0.1f, 0.0f});
        scene.Frame(kStep);
    }
    EXPECT_NEAR(enemyBody->Position().x, 4.0f, 1e-4f) << "the trigger blocks nothing";
    EXPECT_EQ(zone->Count("enter:post"), 1);
    EXPECT_EQ(zone->Count("exit:post"), 1);
    // Box2D sees a contact one step after the move that made it.
    EXPECT_GE(enteredAt, 2.25f);
    // The allowance of 0.25 equals two and a half moves, which covers the step of delay and the
    // rounding of the summed positions.
    EXPECT_LE(enteredAt, 2.25f + 0.25f);
    EXPECT_GE(leftAt, 3.75f);
    EXPECT_LE(leftAt, 3.75f + 0.25f);
    // The body's object hears what its child's zone meets, and so does the other side.
    EXPECT_EQ(enemyRecorder->Count("enter:post"), 1);
    EXPECT_EQ(enemyRecorder->Count("exit:post"), 1);
    // An overlap of 1.5 units at 0.1 per step lasts about 15 steps, so more than 10 leaves room at
    // both ends.
    EXPECT_GT(zone->Count("stay:post"), 10);
    EXPECT_EQ(enemyRecorder->Count("stay:post"), zone->Count("stay:post"));
    EXPECT_EQ(postRecorder->Count("enter:chasingZone"), 1);
    EXPECT_EQ(postRecorder->Count("exit:chasingZone"), 1);
    EXPECT_EQ(zone->Object().GetComponent<BoxCollider2D>()->AttachedBody(), enemyBody);
}

TEST_F(ChildZoneTest, MovingTheChildRelativeToItsBodyMovesTheZone) {
    Frames(2);
    EXPECT_TRUE(zone->events.empty());
    // The body stays at the origin. Only the child's offset changes, which places the zone at 4.5
    // to 5.5, over the post; the later -5 takes it off again.
    zoneObject->transform.localPosition = {5.0f, 0.0f, 0.0f};
    Frames(2);
    EXPECT_EQ(zone->Count("enter:post"), 1);
    zoneObject->transform.localPosition = {-5.0f, 0.0f, 0.0f};
    Frames(2);
    EXPECT_EQ(zone->Last(), "exit:post");
}

TEST_F(ChildZoneTest, MirroredBodyCarriesItsZoneToTheOtherSide) {
    post->transform.localPosition = {-2.0f, 0.0f, 0.0f};
    Frames(2);
    EXPECT_TRUE(zone->events.empty());
    // Half a turn about Y takes the child's offset of 2 to -2 in the world, where the post now
    // stands. The body's position does not change, so the turn alone has to move the zone.
    enemy->transform.SetRotationY(180.0f);
    Frames(2);
    EXPECT_EQ(zone->Count("enter:post"), 1);
}

TEST_F(ChildZoneTest, ResizingAZoneThatStillOverlapsKeepsTheContact) {
    zoneObject->transform.localPosition = {5.0f, 0.0f, 0.0f};
    Frames(2);
    ASSERT_EQ(zone->Count("enter:post"), 1);
    // The zone goes from 4.5–5.5 to 4.35–5.85 and covers the post before and after. However the
    // new shape is put in place, no exit and second enter may show.
    zoneObject->GetComponent<BoxCollider2D>()->size = {1.5f, 1.5f};
    zoneObject->transform.localPosition = {5.1f, 0.0f, 0.0f};
    Frames(3);
    EXPECT_EQ(zone->Count("enter:post"), 1);
    EXPECT_EQ(zone->Count("exit:post"), 0);
    EXPECT_EQ(zone->Last(), "stay:post");
}

TEST_F(ChildZoneTest, ColliderAddedBeforeItsBodyMovesWithTheBody) {
    GameObject& late = scene.CreateObject("late");
    auto& box = late.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    auto& recorder = late.AddComponent<Recorder>();
    Frames(1);
    // Without a body the collider is static and has none attached. Adding the body afterwards must
    // take over the existing collider, or the moves below would leave it behind.
    EXPECT_EQ(box.AttachedBody(), nullptr);
    auto& body = late.AddComponent<RigidBody2D>();
    for (int i = 0; i < 60; ++i) {
        body.MovePosition(body.Position() + Vec2{0.1f, 0.0f});
        scene.Frame(kStep);
    }
    EXPECT_EQ(box.AttachedBody(), &body);
    // The walk of 6 units ends beyond the post. Only the post is counted, since the late object
    // starts on top of the enemy and meets that as well.
    EXPECT_EQ(recorder.Count("enter:post"), 1);
}

// --- Solid contacts ------------------------------------------------------------------------------

TEST_F(PhysicsContactTest, SolidContactReportsCollisionEnterToBothSidesOncePerTouch) {
    // The hero reaches 0.5 to each side and the dog's near edge is at 2.5, so the hero can get no
    // further than x = 2.
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f}, 1.0f);
    GameObject& dog = scene.CreateObject("dog");
    dog.transform.localPosition = {3.0f, 0.0f, 0.0f};
    auto& dogBody = dog.AddComponent<RigidBody2D>();
    dogBody.bodyType = BodyType::Kinematic;
    dog.AddComponent<BoxCollider2D>();
    Recorder& dogRecorder = dog.AddComponent<Recorder>();
    auto& heroBody = *hero.Object().GetComponent<RigidBody2D>();

    // Each target is taken from where the body really is, so steps that were blocked do not add up
    // into one large jump later.
    auto walk = [&](Vec2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            heroBody.MovePosition(heroBody.Position() + step);
            scene.Frame(kStep);
        }
    };
    walk({0.1f, 0.0f}, 40);  // runs into the dog and keeps pushing
    // The moves ask for 4 units and only 2 are free, so about half the frames push against the dog
    // and must not add events.
    EXPECT_EQ(hero.events, Events{"collide:dog"});
    EXPECT_EQ(dogRecorder.events, Events{"collide:hero"});
    EXPECT_LE(heroBody.Position().x, 2.0f + 1e-3f) << "a kinematic body blocks a dynamic one";

    // Backing off by 1 unit ends the contact, and walking 2 units forward makes a second touch,
    // which must be reported again.
    walk({-0.1f, 0.0f}, 10);
    walk({0.1f, 0.0f}, 20);
    EXPECT_EQ(hero.Count("collide:dog"), 2);
}

// --- Callbacks that change the scene -------------------------------------------------------------

TEST_F(PhysicsContactTest, CallbacksMayRemoveDeactivateAndSpawnDuringDelivery) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {4.0f, 4.0f});
    Recorder& a = MakeMover("a", {-10.0f, 0.0f});
    Recorder& b = MakeMover("b", {-10.0f, 2.0f});
    Recorder& c = MakeMover("c", {-10.0f, 4.0f});
    Frames(1);
    // The movers wait at x = -10, outside the zone, so all three enters fall into the same step
    // once they are placed inside.
    std::vector<GameObject*> movers{&a.Object(), &b.Object(), &c.Object()};
    GameObject* removed = nullptr;  // dangles after the frame: only its name is read then
    GameObject* deactivated = nullptr;
    std::string removedName;
    Recorder* spawned = nullptr;
    zone.onEnter = [&](Collider2D& other) {
        // Lets only the first enter act. Without this the mover that is kept, or the newcomer,
        // would set off another removal.
        if (removed != nullptr) {
            return;
        }
        // The first to arrive is removed, the next one switched off, and a newcomer spawned
        // inside the zone: all while the step's other callbacks are still waiting.
        removed = &other.Object();
        // Copied while the object certainly exists; the later checks build their event names from
        // this copy.
        removedName = removed->name;
        scene.Destroy(*removed);
        for (GameObject* mover : movers) {
            if (mover != removed) {
                deactivated = mover;
                break;
            }
        }
        deactivated->SetActive(false);
        // Created during delivery at a spot clear of the three movers, so the zone is what it
        // meets.
        spawned = &MakeMover("newcomer", {1.2f, 1.2f});
    };
    for (std::size_t i = 0; i < movers.size(); ++i) {
        // Gives y = -1.5, 0 and 1.5. All lie within the zone's -2 to 2, with gaps of 1 between the
        // boxes, so the movers do not collide with one another.
        movers[i]->transform.localPosition = {0.0f, -1.5f + 1.5f * static_cast<float>(i), 0.0f};
    }
    scene.Frame(kStep);
    ASSERT_NE(removed, nullptr);
    const GameObject* kept = nullptr;
    for (GameObject* mover : movers) {
        // Compares addresses only and never follows the pointer to the removed object.
        if (mover != removed && mover != deactivated) {
            kept = mover;
        }
    }
    ASSERT_NE(kept, nullptr);
    const std::string deactivatedName = deactivated->name;
    const std::string keptName = kept->name;
    EXPECT_EQ(zone.Count("exit:" + removedName), 1);
    // Enter and exit must balance: one of each if the enter had arrived before the switch-off,
    // none of either if it was still waiting.
    EXPECT_EQ(zone.Count("exit:" + deactivatedName), zone.Count("enter:" + deactivatedName));
    EXPECT_EQ(zone.Count("stay:" + removedName), 0);
    EXPECT_EQ(zone.Count("stay:" + deactivatedName), 0);
    EXPECT_EQ(zone.Count("enter:" + keptName), 1);
    EXPECT_EQ(zone.Count("stay:" + keptName), 1);

    Frames(3);  // the removed object is gone now; nothing may touch it
    EXPECT_EQ(zone.Count("enter:newcomer"), 1);
    // One stay from the frame with the removal and three from these frames.
    EXPECT_EQ(zone.Count("stay:" + keptName), 4);
    EXPECT_EQ(zone.Count("stay:" + removedName), 0);
    EXPECT_EQ(zone.Count("stay:" + deactivatedName), 0);
    EXPECT_EQ(spawned->Count("enter:zone"), 1);
}

TEST_F(PhysicsContactTest, PartnerSwitchedOffBeforeItsEnterArrivesHearsNoExit) {
    // Both sides' enter callbacks wait in one queue: if the first one switches the zone off, the
    // hero's enter is dropped and so is its exit, so the hero never hears half a contact.
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    // Both sides switch themselves off, so the test holds whichever enter is delivered first: that
    // one is heard, and the other is dropped.
    zone.onEnter = [&](Collider2D&) { zone.Object().SetActive(false); };
    hero.onEnter = [&](Collider2D&) { hero.Object().SetActive(false); };
    Frames(2);
    const int enters = zone.Count("enter:hero") + hero.Count("enter:zone");
    EXPECT_EQ(enters, 1);
    // Equal counts on each side mean one and one for the side that heard its enter, and zero and
    // zero for the other.
    EXPECT_EQ(zone.Count("exit:hero"), zone.Count("enter:hero"));
    EXPECT_EQ(hero.Count("exit:zone"), hero.Count("enter:zone"));
}

TEST_F(PhysicsContactTest, ZoneSwitchedOffByTheVisitorsCallbackEndsEveryPairItHad) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {4.0f, 4.0f});
    Recorder& a = MakeMover("a", {-1.0f, 0.0f});
    Recorder& b = MakeMover("b", {1.0f, 0.0f});
    Frames(2);
    // Set after both pairs have begun. The collider passed in is the zone's, so a's stay switches
    // off an object that b is touching too.
    a.onStay = [&](Collider2D& other) { other.Object().SetActive(false); };
    Frames(1);
    EXPECT_EQ(zone.Count("exit:a"), 1);
    EXPECT_EQ(zone.Count("exit:b"), 1);
    // The exit must be b's last event: a stay still waiting for b in that step may not arrive
    // after it.
    EXPECT_EQ(b.Last(), "exit:zone");
    Frames(2);
    EXPECT_EQ(b.Last(), "exit:zone");
}

TEST_F(PhysicsContactTest, ThrowingCallbackIsLoggedAndDeliveryGoesOn) {
    // Keeps the expected error out of the test output, while capturing keeps the text so that it
    // can be counted.
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    zone.onEnter = [](Collider2D&) { throw std::runtime_error("broken zone"); };
    Frames(2);
    EXPECT_EQ(scene.Logger().CountContaining("broken zone"), 1);
    EXPECT_EQ(hero.Count("enter:zone"), 1);
    // The recorder that threw goes on receiving: one stay in the step of the throw and one in the
    // next.
    EXPECT_EQ(zone.Count("stay:hero"), 2);
}

TEST_F(PhysicsContactTest, DisabledBehaviourGetsNoCallbacks) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    MakeMover("hero", {0.0f, 0.0f});
    // Switches off the recorder alone, not the collider, so the contact begins and lasts without
    // it.
    zone.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(zone.events.empty());
    zone.SetEnabled(true);
    Frames(1);
    // The enter was missed for good and is not made up for, so the first event heard is a stay.
    EXPECT_EQ(zone.events, Events{"stay:hero"});
}

TEST_F(PhysicsContactTest, SceneTeardownWithTouchingPairsIsClean) {
    auto local = std::make_unique<Scene>();
    GameObject& zone = local->CreateObject("zone");
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.isTrigger = true;
    zone.AddComponent<Recorder>();
    GameObject& hero = local->CreateObject("hero");
    hero.AddComponent<RigidBody2D>();
    hero.AddComponent<BoxCollider2D>();
    hero.AddComponent<Recorder>();
    local->Frame(kStep);
    // Makes sure a pair is really touching when the scene goes, since without one the teardown
    // would show nothing.
    ASSERT_TRUE(local->System<PhysicsWorld>().Touching(box, *hero.GetComponent<BoxCollider2D>()));
    local.reset();  // address sanitizer checks that nothing dangles
}

// --- Layers --------------------------------------------------------------------------------------

TEST_F(PhysicsContactTest, LayersThatIgnoreEachOtherNeverTouchAndSolidsPassThrough) {
    EXPECT_TRUE(physics.LayersCollide(3, 5)) << "every pair meets by default";
    physics.IgnoreLayerCollision(5, 3);
    // Set as (5, 3) and asked as (3, 5): the order of the two layers does not matter.
    EXPECT_FALSE(physics.LayersCollide(3, 5));
    EXPECT_TRUE(physics.LayersCollide(3, 3));
    EXPECT_TRUE(physics.LayersCollide(4, 5));

    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    zone.Object().layer = 3;
    // Covers -0.75 to -0.25 while the other mover covers 0.25 to 0.75. Layers 4 and 5 do meet, so
    // the gap is what keeps the two from touching each other.
    Recorder& ghost = MakeMover("ghost", {-0.5f, 0.0f});
    ghost.Object().layer = 5;
    Recorder& seen = MakeMover("seen", {0.5f, 0.0f});
    seen.Object().layer = 4;
    Frames(3);
    EXPECT_TRUE(ghost.events.empty());
    EXPECT_EQ(zone.events, (Events{"enter:seen", "stay:seen", "stay:seen", "stay:seen"}));
    EXPECT_EQ(physics.TouchingPairCount(), 1);

    // A wall on layer 3 stops a body on layer 4 and lets one on layer 5 through.
    GameObject& wall = scene.CreateObject("wall");
    wall.layer = 3;
    wall.transform.localPosition = {10.0f, 0.0f, 0.0f};
    // Covers 9.5 to 10.5 across and -2 to 2 in height, so it stands in the way of both bodies at y
    // = 1 and y = -1.
    wall.AddComponent<BoxCollider2D>().size = {1.0f, 4.0f};
    auto& ghostBody = *ghost.Object().GetComponent<RigidBody2D>();
    auto& seenBody = *seen.Object().GetComponent<RigidBody2D>();
    Place(ghost, {8.0f, 1.0f});
    Place(seen, {8.0f, -1.0f});
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.2 would take a free body from 8 to 14. A blocked one stops at 9.5 -
        // 0.25 = 9.25.
        ghostBody.MovePosition(ghostBody.Position() + Vec2{0.2f, 0.0f});
        seenBody.MovePosition(seenBody.Position() + Vec2{0.2f, 0.0f});
        scene.Frame(kStep);
    }
    EXPECT_GT(ghostBody.Position().x, 12.0f);
    EXPECT_LE(seenBody.Position().x, 9.25f + 1e-3f);
    EXPECT_EQ(seen.Count("collide:wall"), 1);
    EXPECT_EQ(ghost.Count("collide:wall"), 0);
}

// Each way of parting two touching colliders by layer, and of bringing them together again.
struct LayerChange {
    const char* name;
    std::function<void(PhysicsWorld&, GameObject& zone, GameObject& hero)> part;
    // Has to undo its part: the shared test expects the two to touch again without moving.
    std::function<void(PhysicsWorld&, GameObject& zone, GameObject& hero)> rejoin;
};

class ChangingLayers : public PhysicsContactTest,
                       public ::testing::WithParamInterface<LayerChange> {};

TEST_P(ChangingLayers, EndTheContactAtTheNextStepAndRejoiningStartsItAfresh) {
    const LayerChange& c = GetParam();
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    // The cases below name layers 2 and 6 directly, so these two numbers and the lambdas must be
    // changed together.
    zone.Object().layer = 2;
    Recorder& hero = MakeMover("hero", {0.0f, 0.0f});
    hero.Object().layer = 6;
    Frames(2);
    ASSERT_EQ(zone.events, (Events{"enter:hero", "stay:hero", "stay:hero"}));

    c.part(physics, zone.Object(), hero.Object());
    EXPECT_EQ(zone.Last(), "stay:hero") << "nothing before the step";
    Frames(1);
    EXPECT_EQ(zone.Last(), "exit:hero");
    EXPECT_EQ(hero.Last(), "exit:zone");
    EXPECT_EQ(zone.Count("stay:hero"), 2) << "no stay in the step that ended it";
    Frames(3);
    EXPECT_EQ(zone.Last(), "exit:hero");
    EXPECT_EQ(physics.TouchingPairCount(), 0);

    c.rejoin(physics, zone.Object(), hero.Object());
    Frames(1);
    EXPECT_EQ(zone.Count("enter:hero"), 2) << "at the next step";
    EXPECT_EQ(zone.Last(), "stay:hero");
    EXPECT_EQ(hero.Last(), "stay:zone");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ChangingLayers,
    ::testing::Values(
        LayerChange{"BodyMovedToAnIgnoredLayer",
                    [](PhysicsWorld& world, GameObject&, GameObject& hero) {
                        // The pair 2 and 7 stays ignored for the rest of the test. Rejoining works
                        // by moving the hero back to 6, which still meets 2.
                        world.IgnoreLayerCollision(2, 7);
                        hero.layer = 7;
                    },
                    [](PhysicsWorld&, GameObject&, GameObject& hero) { hero.layer = 6; }},
        // A static collider that stays put is not placed again each step; its layer still counts.
        LayerChange{"StillZoneMovedToAnIgnoredLayer",
                    [](PhysicsWorld& world, GameObject& zone, GameObject&) {
                        world.IgnoreLayerCollision(6, 9);
                        zone.layer = 9;
                    },
                    [](PhysicsWorld&, GameObject& zone, GameObject&) { zone.layer = 2; }},
        LayerChange{
            "MatrixChanged",
            [](PhysicsWorld& world, GameObject&, GameObject&) { world.IgnoreLayerCollision(6, 2); },
            [](PhysicsWorld& world, GameObject&, GameObject&) {
                // The third argument false lifts the ignoring again, and the swapped layers show
                // once more that their order is of no account.
                world.IgnoreLayerCollision(2, 6, false);
            }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhysicsContactTest, LayerOutsideTheRangeCountsAsZeroWithOneMessage) {
    scene.Logger().SetEcho(false);
    scene.Logger().SetCapture(true);
    // Makes layer 0 tell itself apart: a stray layer counted as 0 misses the zone on layer 5,
    // while by default it would meet it.
    physics.IgnoreLayerCollision(0, 5);
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {2.0f, 2.0f});
    zone.Object().layer = 5;
    Recorder& stray = MakeMover("stray", {0.0f, 0.0f});
    Recorder& other = MakeMover("other", {5.0f, 0.0f});
    // The two values lie just outside the range of 0 to 15, one on each side.
    for (const int bad : {16, -1}) {
        stray.Object().layer = bad;
        Frames(3);
        EXPECT_TRUE(zone.events.empty()) << bad << " behaves as layer 0, which ignores 5";
        EXPECT_EQ(physics.LayersCollide(bad, 5), physics.LayersCollide(0, 5));
    }
    EXPECT_EQ(scene.Logger().CountContaining("\"stray\" is on layer 16; layers are 0 to 15"), 1);
    // Going from 16 to -1 adds no second message, so the warning is given once for the collider
    // and not once for each bad value.
    EXPECT_EQ(scene.Logger().CountContaining("\"stray\""), 1) << "one message for the collider";

    physics.IgnoreLayerCollision(-1, 5);
    physics.IgnoreLayerCollision(3, 16, true);
    // Unlike a collider's layer, a bad layer passed here is not treated as 0; the call is refused,
    // with a message each time.
    EXPECT_EQ(scene.Logger().CountContaining("layers are 0 to 15; nothing is changed"), 2);
    for (int layer = 0; layer < PhysicsWorld::kLayerCount; ++layer) {
        // Only the pair set at the start is ignored, so the two refused calls left the row for
        // layer 5 as it was.
        EXPECT_EQ(physics.LayersCollide(layer, 5), layer != 0) << layer;
    }
    // Layer 5 meets itself, and the stray still lying in the zone counts as layer 0, which ignores
    // 5, so it does not get in the way.
    other.Object().layer = 5;
    Place(other, {0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(zone.Count("enter:other"), 1) << "a good layer on the same world still meets";
}

// --- Who hears stays -----------------------------------------------------------------------------

class EnterOnly : public Behaviour {
public:
    // Counts enters and exits and leaves the stay alone, which makes it a behaviour that no stay
    // needs to reach.
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider2D&) override { ++enters; }
    void OnTriggerExit(Collider2D&) override { ++exits; }
};

// Overrides the stay out of public view, and through a class in between.
class HiddenStay : public Behaviour {
public:
    int stays = 0;

protected:
    // Reached through the virtual call on the base class, so being protected here must not keep
    // the stay from arriving.
    void OnTriggerStay(Collider2D&) override { ++stays; }
};
// Declares nothing itself, so finding out whether it listens for stays has to take inherited
// overrides into account.
class InheritedStay : public HiddenStay {};

TEST_F(PhysicsContactTest, StaysReachEveryBehaviourThatOverridesThemAndNoOther) {
    Recorder& zone = MakeZone("zone", {0.0f, 0.0f}, {4.0f, 4.0f});
    // Shares an object with a recorder that does listen for stays, so listeners and non-listeners
    // are mixed on one side of the pair.
    EnterOnly& zoneEnters = zone.Object().AddComponent<EnterOnly>();

    // A body whose child collider has no stay of its own: its body's object hears them.
    GameObject& walker = scene.CreateObject("walker");
    walker.AddComponent<RigidBody2D>();
    InheritedStay& walkerStays = walker.AddComponent<InheritedStay>();
    GameObject& feet = scene.CreateObject("feet", &walker);
    feet.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    EnterOnly& feetEnters = feet.AddComponent<EnterOnly>();

    // A static zone and a body that both only care for enters and exits.
    GameObject& quiet = scene.CreateObject("quiet");
    // Far from the zone at the origin, so the two pairs stay separate.
    quiet.transform.localPosition = {20.0f, 0.0f, 0.0f};
    auto& quietBox = quiet.AddComponent<BoxCollider2D>();
    quietBox.isTrigger = true;
    EnterOnly& quietEnters = quiet.AddComponent<EnterOnly>();
    GameObject& visitor = scene.CreateObject("visitor");
    visitor.transform.localPosition = {20.0f, 0.0f, 0.0f};
    visitor.AddComponent<RigidBody2D>();
    visitor.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    EnterOnly& visitorEnters = visitor.AddComponent<EnterOnly>();

    Frames(3);
    EXPECT_EQ(zone.Count("stay:feet"), 3);
    // The listener sits on the body's object, while the child holding the collider has none; the
    // stays must still be sent.
    EXPECT_EQ(walkerStays.stays, 3);
    EXPECT_EQ(zoneEnters.enters, 1);
    EXPECT_EQ(feetEnters.enters, 1);
    EXPECT_EQ(quietEnters.enters, 1);
    EXPECT_EQ(visitorEnters.enters, 1);

    // A stay listener added to a pair that nobody listened to hears the very next step.
    Recorder& late = visitor.AddComponent<Recorder>();
    Frames(2);
    // No enter is heard, as the contact began before this recorder was added.
    EXPECT_EQ(late.events, (Events{"stay:quiet", "stay:quiet"}));

    // Exits still go to everyone, also on the pair without a listener before.
    Place(zone, {-20.0f, 0.0f});
    // The pairs part in two different ways: the zone's by a move that the next step notices, the
    // quiet one's by switching off.
    quiet.SetActive(false);
    Frames(1);
    EXPECT_EQ(zoneEnters.exits, 1);
    EXPECT_EQ(feetEnters.exits, 1);
    EXPECT_EQ(quietEnters.exits, 1);
    EXPECT_EQ(visitorEnters.exits, 1);
    // Three frames and then two more delivered a stay; the last frame ended the contact and
    // delivered none.
    EXPECT_EQ(walkerStays.stays, 3 + 2);
}

}  // namespace
