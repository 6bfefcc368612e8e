/*
 * Builds small scenes and checks what searches, activation changes, spawning and transforms report
 * about them. Each scene test makes its own Scene, which creates the objects, and keeps references
 * to them, so a search result can be compared by address with the component that was added. Most
 * checks follow a change directly, without running a frame, and so require the change to show at
 * once. The expected world positions are worked out by hand from the chain of local positions,
 * scales and turns. The last test needs no scene and compares two random generators started from
 * one seed.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Two unrelated types with no behaviour of their own. No object here is given an Other, so a
// search for it has to come back null even while Markers exist.
class Marker : public Behaviour {};
class Other : public Behaviour {};

// Objects here get a Runner or a Crawler, not a plain Walker, so a search for Walker must gather
// components of two different exact types.
struct Walker : Behaviour {};
struct Runner : Walker {};
struct Crawler : Walker {};

// Counts the notices it gets, so a test can tell a missing notice from a repeated one.
struct Activity : Behaviour {
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST(GameObjectTest, ChildrenKeepTheirOrderAndAreReachedByIndex) {
    Scene scene;
    GameObject& hero = scene.CreateObject("hero");
    for (const char* name : {"body", "head", "eye"}) {
        scene.CreateObject(name, &hero);
    }
    ASSERT_EQ(hero.ChildCount(), 3);
    EXPECT_EQ(hero.Child(1)->name, "head");
    // An index past the end or below zero gives null, so a caller may probe without checking the
    // count first.
    EXPECT_EQ(hero.Child(3), nullptr);
    EXPECT_EQ(hero.Child(-1), nullptr);
    // Taking "body" out closes the gap: "head" moves from index 1 to 0 and "eye" from 2 to 1, and
    // SiblingIndex agrees with the new places.
    hero.Child(0)->SetParent(nullptr);
    EXPECT_EQ(hero.Child(0)->name, "head");
    EXPECT_EQ(hero.Child(1)->SiblingIndex(), 1);
}

TEST(GameObjectTest, FindingSkipsInactiveAndRemovedObjects) {
    Scene scene;
    GameObject& first = scene.CreateObject("first");
    first.tag = "Enemy";
    first.AddComponent<Marker>();
    GameObject& second = scene.CreateObject("second");
    second.tag = "Enemy";
    auto& secondMarker = second.AddComponent<Marker>();

    EXPECT_EQ(scene.FindWithTag("Enemy"), &first);
    // Deactivating the first match makes the searches go on to the next one. Passing true to a
    // search by type brings inactive objects back in.
    first.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Enemy"), &second);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &secondMarker);
    EXPECT_NE(scene.FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
    // No frame has run since Destroy, yet the object is already hidden from searches. The one
    // Marker still counted belongs to the inactive first object, which true lets in.
    scene.Destroy(second);
    EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 1u);
}

// Finding by type goes through an index of the components by their exact type; these pin that it
// answers as a walk over the objects and their components in creation order would.
TEST(GameObjectTest, FindingByABaseTypeKeepsSceneOrderAcrossTypesAndLateComponents) {
    Scene scene;
    EXPECT_TRUE(scene.FindObjectsOfType<Walker>().empty());  // asked before any Walker exists
    GameObject& a = scene.CreateObject("a");
    GameObject& b = scene.CreateObject("b");
    GameObject& c = scene.CreateObject("c");
    a.AddComponent<Marker>();
    auto& aRuns = a.AddComponent<Runner>();
    auto& bCrawls = b.AddComponent<Crawler>();
    auto& cRuns = c.AddComponent<Runner>();
    auto& aCrawls = a.AddComponent<Crawler>();  // newer than b's, yet a comes first

    EXPECT_EQ(scene.FindObjectsOfType<Walker>(),
              (std::vector<Walker*>{&aRuns, &aCrawls, &bCrawls, &cRuns}));
    EXPECT_EQ(scene.FindObjectOfType<Crawler>(), &aCrawls);
    // With a inactive, both of its components drop out and b's Crawler leads. Including inactive
    // objects puts a's Runner in front again.
    a.SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<Walker>(), &bCrawls);
    EXPECT_EQ(scene.FindObjectOfType<Walker>(true), &aRuns);
    EXPECT_EQ(scene.FindObjectsOfType<Walker>(true).size(), 4u);

    // Removed components must vanish from the results before the next frame as well as after it,
    // even when inactive ones are asked for. The same expectation is therefore checked on both
    // sides of Frame.
    scene.Destroy(a);
    scene.Destroy(c);
    EXPECT_EQ(scene.FindObjectsOfType<Walker>(true), (std::vector<Walker*>{&bCrawls}));
    scene.Frame(1.0f / 60.0f);  // the removals are carried out
    EXPECT_EQ(scene.FindObjectsOfType<Walker>(true), (std::vector<Walker*>{&bCrawls}));
    // Runner's group is empty when first asked for by name; a later Runner is still found.
    EXPECT_EQ(scene.FindObjectOfType<Runner>(true), nullptr);
    // The Walker search has already been answered several times by now, so this also shows that an
    // earlier answer does not freeze the set of matching types or components.
    auto& late = scene.CreateObject("late").AddComponent<Runner>();
    EXPECT_EQ(scene.FindObjectOfType<Runner>(), &late);
    EXPECT_EQ(scene.FindObjectsOfType<Walker>(), (std::vector<Walker*>{&bCrawls, &late}));
}

TEST(GameObjectTest, ComponentInParentFindsTheNearestAncestor) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    auto& rootMarker = root.AddComponent<Marker>();
    GameObject& middle = scene.CreateObject("middle", &root);
    GameObject& leaf = scene.CreateObject("leaf", &middle);
    // The middle object has no Marker yet, so the search passes over it to the root. Once it gets
    // one, the nearer Marker wins.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &rootMarker);
    auto& middleMarker = middle.AddComponent<Marker>();
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &middleMarker);
    // The search downwards begins with the object itself: the root's own Marker is returned, not
    // the one on its child.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &rootMarker);
}

TEST(GameObjectTest, ActivityFollowsTheHierarchyAndNotifiesOnlyOnChange) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    auto& activity = child.AddComponent<Activity>();
    // Adding a component to an active object enables it right away, before any frame.
    EXPECT_EQ(activity.enables, 1);

    child.SetActive(false);
    parent.SetActive(false);  // child already inactive: no second notice
    EXPECT_EQ(activity.disables, 1);
    // The child's own flag is set again, but its parent is still inactive, so nothing is enabled.
    // The flag is remembered, and activating the parent below then brings the second enable.
    child.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(activity.enables, 1);
    parent.SetActive(true);
    EXPECT_TRUE(child.ActiveInHierarchy());
    EXPECT_EQ(activity.enables, 2);

    activity.SetEnabled(false);
    EXPECT_EQ(activity.disables, 2);
    parent.SetActive(false);
    EXPECT_EQ(activity.disables, 2) << "a disabled component is not disabled twice";
}

TEST(GameObjectTest, SpawnPlacesATemplateUnderAParentWithoutRotation) {
    Scene scene;
    GameObject& holder = scene.CreateObject("holder");
    // The holder is moved and turned half round so that a copy placed in the holder's local space
    // would miss the expected world position.
    holder.transform.localPosition = {10, 0, 0};
    holder.transform.localRotationY = 180.0f;
    int created = 0;
    struct Probe : Behaviour {
        int* counter = nullptr;
        // The counter is assigned after AddComponent returns, so OnCreate must wait until then;
        // run from inside AddComponent, it would write through a null pointer.
        void OnCreate() override { ++*counter; }
    };
    GameObject& copy = scene.Spawn(
        [&](GameObject& root) {
            root.transform.localRotationY = 90.0f;
            root.AddComponent<Probe>().counter = &created;
            scene.CreateObject("part", &root).AddComponent<Probe>().counter = &created;
        },
        {3, 4, 0}, &holder, "copy");
    // Both the root and its part are created exactly once. The given position is a world position,
    // and the template's own turn of 90 degrees gives way to a world rotation of zero.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(copy.Parent(), &holder);
    EXPECT_TRUE(engine::Approximately(copy.transform.Position(), Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(copy.transform.RotationY(), 0.0f);
}

TEST(TransformTest, MirroringAParentMirrorsItsChildren) {
    Scene scene;
    GameObject& hero = scene.CreateObject("hero");
    GameObject& hand = scene.CreateObject("hand", &hero);
    hero.transform.localPosition = {5, 5, 0};
    hand.transform.localPosition = {0.5f, 0.25f, 0};
    hand.transform.localScale = {2, 2, 1};
    GameObject& sword = scene.CreateObject("sword", &hand);
    sword.transform.localPosition = {0.25f, 0, 0};

    // The hand is at 5 + 0.5 = 5.5, and its scale of 2 doubles the sword's offset of 0.25, giving
    // 6.0. With the hero turned by 180 degrees the same offsets count backwards: 5 - 0.5 - 0.5 =
    // 4.0.
    EXPECT_TRUE(engine::Approximately(sword.transform.Position(), Vec3{6.0f, 5.25f, 0}));
    hero.transform.localRotationY = 180.0f;
    EXPECT_TRUE(engine::Approximately(sword.transform.Position(), Vec3{4.0f, 5.25f, 0}));
    EXPECT_TRUE(sword.transform.Mirrored());

    // A world position has to be turned back into a local one through the mirrored, scaled chain.
    // Here x = 1 needs a local x of 1.75, as 5 - (0.5 + 2 * 1.75) = 1.
    sword.transform.SetPosition({1, 1, 0});
    EXPECT_TRUE(engine::Approximately(sword.transform.Position(), Vec3{1, 1, 0}));
}

// World placements are kept between queries; every kind of change must still show at once.
TEST(TransformTest, WorldPlacementFollowsEveryChangeUpTheChain) {
    Scene scene;
    GameObject& terrain = scene.CreateObject("terrain");
    GameObject& row = scene.CreateObject("row", &terrain);
    GameObject& field = scene.CreateObject("field", &row);
    GameObject& other = scene.CreateObject("other");
    field.transform.localPosition = {1, 2, 0};
    row.transform.localPosition = {0, 10, 0};
    EXPECT_EQ(field.transform.Position(), (Vec3{1, 12, 0}));
    // Asking again without a change must give the same version, so that a differing version can be
    // read as a sign of movement.
    const auto version = field.transform.Version();
    EXPECT_EQ(field.transform.Version(), version) << "nothing changed";

    // The change is made two levels up and by writing a single coordinate, so it has to be noticed
    // without any call on field.
    terrain.transform.localPosition.x = 100;
    EXPECT_EQ(field.transform.Position(), (Vec3{101, 12, 0}));
    EXPECT_NE(field.transform.Version(), version);

    // Scaling the terrain stretches the offsets below it but not its own position: 100 + 2 * 1 =
    // 102 and 2 * (10 + 2) = 24.
    terrain.transform.localScale = {2, 2, 1};
    EXPECT_EQ(field.transform.Position(), (Vec3{102, 24, 0}));
    EXPECT_EQ(field.transform.Scale(), (Vec3{2, 2, 1}));

    // The half turn of row flips field's offset of 1 before the terrain scales it: 100 - 2 * 1 =
    // 98.
    row.transform.localRotationY = 180;
    EXPECT_EQ(field.transform.Position(), (Vec3{98, 24, 0}));
    EXPECT_TRUE(field.transform.Mirrored());
    terrain.transform.localRotationZ = 30;
    EXPECT_FLOAT_EQ(field.transform.RotationZ(), 30.0f);

    // Reparenting without keeping the world place: the new parent's placement counts at once.
    other.transform.localPosition = {-50, 0, 0};
    // The local position {1, 2, 0} is kept, so x becomes -50 + 1 = -49. Leaving the turned row
    // also ends the mirroring.
    field.SetParent(&other, false);
    EXPECT_EQ(field.transform.Position(), (Vec3{-49, 2, 0}));
    EXPECT_FALSE(field.transform.Mirrored());
    // Here the world place is kept and the local position has to change. Were field still tied to
    // other, moving other by 50 would carry it along.
    field.SetParent(nullptr, true);
    EXPECT_EQ(field.transform.Position(), (Vec3{-49, 2, 0}));
    other.transform.localPosition = {0, 0, 0};
    EXPECT_EQ(field.transform.Position(), (Vec3{-49, 2, 0})) << "no longer under other";
}

TEST(TransformTest, ATurnThatRoundsToAFullCircleTurnsNothing) {
    // -1e-6 degrees normalises to 360 in float arithmetic: children stay exactly in place.
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    GameObject& child = scene.CreateObject("child", &parent);
    parent.transform.localRotationY = -1e-6f;
    child.transform.localPosition = {1.0f, 2.0f, 3.0f};
    // The comparison is exact on purpose: a trace of the z value leaking into x through the sine
    // of the angle would fail it.
    EXPECT_EQ(child.transform.Position(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(parent.transform.TransformPoint({4.0f, 0.0f, 1.0f}), (Vec3{4.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(child.transform.Mirrored());
}

TEST(RandomTest, RangesStayInsideTheirBoundsAndRepeatWithTheSeed) {
    // Both generators must be called in the same order with the same ranges; one extra draw on
    // either side would put them out of step.
    engine::Random a(42);
    engine::Random b(42);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = a.Range(0, 5);
        ASSERT_EQ(value, b.Range(0, 5));
        ASSERT_GE(value, 0);
        // The upper bound of the integer range is excluded, so 0 to 5 gives 0 to 4. The float
        // checks accept both ends.
        ASSERT_LE(value, 4);
        sawLow |= value == 0;
        sawHigh |= value == 4;
        const float f = a.Range(-1.0f, 1.0f);
        ASSERT_EQ(f, b.Range(-1.0f, 1.0f));
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives back its bound, for integers even though the upper bound is otherwise
    // excluded.
    EXPECT_EQ(a.Range(3, 3), 3);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
