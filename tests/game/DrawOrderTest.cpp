/*
 * Checks the rules that turn a field's orderInLayer into sorting orders for an actor's parts and
 * for spit. Shift gives an amount that applies only above a field's centre, PartOrder combines it
 * with the field's order and a part's default, and Apply does both for a list of renderers.
 * SpitOrder depends instead on whether an obstacle stands on the field and how high. Larger orders
 * are drawn later, so lowering an actor puts it behind.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/DrawOrder.h"
#include "game/grid/FieldInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::DrawOrder;
using game::FieldInfo;

TEST(DrawOrderShift, AppliesOnlyWhileTheActorStandsAboveTheFieldCentre) {
    // The centre is at y -2. The comparison is strict: exactly on the centre gives 0, and 0.01
    // above it gives the full 30.
    const FieldInfo field(3.0f, -2.0f, 2, 3);
    struct Case {
        float actorY;
        int shift;
    };
    for (const Case& c :
         {Case{-2.0f, 0}, Case{-1.99f, 30}, Case{-1.5f, 30}, Case{-2.01f, 0}, Case{-3.0f, 0}}) {
        EXPECT_EQ(DrawOrder::Shift(field, c.actorY, 30), c.shift) << "actor at y " << c.actorY;
    }
}

TEST(DrawOrderShift, CrossingTheCentreLowersEveryPartByStartOrderInLayer) {
    FieldInfo field(0.0f, 1.0f, 0, 0);
    // This is 1230, so a part with default 1 gets 1231 below the centre and 1201 above it.
    field.orderInLayer = 30 + 30 * 40;
    const int defaults[] = {1, 5, 29};
    const int shiftBelow = DrawOrder::Shift(field, 0.9f, 30);
    const int shiftAbove = DrawOrder::Shift(field, 1.1f, 30);
    for (int order : defaults) {
        EXPECT_EQ(DrawOrder::PartOrder(field, order, shiftBelow), field.orderInLayer + order);
        EXPECT_EQ(DrawOrder::PartOrder(field, order, shiftBelow) -
                      DrawOrder::PartOrder(field, order, shiftAbove),
                  30);
    }
}

TEST(DrawOrderApply, BaseGivesTheOrderAndComparisonTheShift) {
    // As for the dog: the base is the detected field, the shift follows another field.
    engine::Scene scene;
    std::vector<engine::SpriteRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(&scene.CreateObject("Part").AddComponent<engine::SpriteRenderer>());
    }
    const std::vector<int> defaults{1, 4, 9};
    FieldInfo base(0.0f, 2.0f, 5, 0);
    base.orderInLayer = 930;
    FieldInfo comparison(0.0f, 3.0f, 4, 0);
    comparison.orderInLayer = 780;
    // The actor stands between the two centres: above its base, below its comparison field.
    DrawOrder::Apply(parts, defaults, &base, &comparison, 2.5f, 30);
    // 2.5 is below the comparison centre at 3, so there is no shift: 930 + 1. That it is above the
    // base's own centre at 2 has no effect.
    EXPECT_EQ(parts[0]->sortingOrder, 931);
    EXPECT_EQ(parts[1]->sortingOrder, 934);
    EXPECT_EQ(parts[2]->sortingOrder, 939);
    DrawOrder::Apply(parts, defaults, &base, &comparison, 3.5f, 30);
    // Above 3 the shift of 30 is taken off: 930 + 1 - 30 = 901.
    EXPECT_EQ(parts[0]->sortingOrder, 901);
    EXPECT_EQ(parts[2]->sortingOrder, 909);
    // Without a field nothing changes.
    DrawOrder::Apply(parts, defaults, nullptr, &comparison, 2.5f, 30);
    // At y 2.5 a run that took effect would bring back 931, so the 901 below shows that either
    // missing field is enough to leave the parts alone.
    DrawOrder::Apply(parts, defaults, &base, nullptr, 2.5f, 30);
    EXPECT_EQ(parts[0]->sortingOrder, 901);
}

class SpitRule : public ::testing::Test {
protected:
    engine::Scene scene;
    FieldInfo field{0.0f, 4.0f, 1, 0};

    void SetUp() override { field.orderInLayer = 600; }
    // Sets the flag and the reference together; the last test removes the object to make them
    // disagree.
    void PlaceObstacleAt(float y) {
        engine::GameObject& obstacle = scene.CreateObject("Obstacle");
        obstacle.transform.localPosition = {0.0f, y, 0.0f};
        field.occupied = true;
        field.obstacleOnField = &obstacle;
    }
};

TEST_F(SpitRule, FreeFieldGivesItsOwnOrder) {
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.3f), 600);
}

TEST_F(SpitRule, BehindAnObstacleStandingLower) {
    PlaceObstacleAt(4.0f);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.2f), 599);
}

TEST_F(SpitRule, InFrontOfAnObstacleAtTheSameHeightOrHigher) {
    PlaceObstacleAt(4.0f);
    // Equal height counts as in front. The spit goes one above the field's order here and one
    // below it when it is higher than the obstacle.
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.0f), 601);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 3.7f), 601);
}

TEST_F(SpitRule, OccupiedFieldWhoseObstacleIsGoneCountsAsFree) {
    PlaceObstacleAt(4.0f);
    scene.Destroy(*field.obstacleOnField.Get());
    // Destroying takes effect when a frame runs. Afterwards the field is still marked occupied but
    // its reference is null, and the reference decides.
    scene.Frame(0.0f);
    EXPECT_EQ(DrawOrder::SpitOrder(field, 4.2f), 600);
}

}  // namespace
