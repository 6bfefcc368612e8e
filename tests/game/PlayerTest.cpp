/*
 * Drives the hero of an empty generated level frame by frame and checks its template, facing, walk
 * flags, item sound request, field tracking and draw order. Each test gets a fresh level from the
 * fixture, changes the hero's state or position and steps the host before reading the result,
 * because the hero reacts during a frame and not at the assignment. Checks made before any step
 * look at what generating the level left behind.
 */
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scene/HeroTemplate.h"
#include "game/actors/Player.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "support/LevelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::FieldInfo;
using game::Player;
using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;

class PlayerTest : public ::testing::Test {
protected:
    LevelFixture fixture;
    // Borrowed from the generated level, so it is null until SetUp has run Generate.
    Player* player = nullptr;

    void SetUp() override {
        fixture.Generate(EmptyLevelValues());
        player = fixture.level.player;
    }
    engine::Vec2 Position() const { return player->Object().transform.Position().XY(); }
    bool WalkingRight() const { return player->playerRightAnim->GetBool("walkingRight"); }
    bool WalkingLeft() const { return player->playerLeftAnim->GetBool("walkingLeft"); }
    // Exactly one body may be shown. With both active or both hidden neither this nor FacingLeft
    // holds, so a half-finished turn fails whichever of them is expected.
    bool FacingRight() const {
        return player->playerRight->ActiveSelf() && !player->playerLeft->ActiveSelf();
    }
    bool FacingLeft() const {
        return player->playerLeft->ActiveSelf() && !player->playerRight->ActiveSelf();
    }
    // One frame of a joystick move towards offset from the hero, or of standing still.
    void Move(engine::Vec2 offset) {
        player->isMoving = true;
        // The target is set from where the hero stands now, so the sign of offset.x alone tells
        // which side it lies on, however far earlier moves have carried the hero. isMoving stays
        // set until Stop.
        player->target = Position() + offset;
        fixture.host.Step();
    }
    void Stop() {
        // The old target is left in place, so the walk has to end on this flag alone.
        player->isMoving = false;
        fixture.host.Step();
    }
};

TEST_F(PlayerTest, TemplateHasTheBodiesHandHeadAndStrikeZoneWhereTheGameExpectsThem) {
    const engine::GameObject& root = player->Object();
    EXPECT_EQ(root.tag, "Player");
    EXPECT_NE(root.GetComponent<engine::RigidBody2D>(), nullptr);
    EXPECT_EQ(player->playerrb, root.GetComponent<engine::RigidBody2D>());
    EXPECT_EQ(root.Child(0), player->playerLeft);
    EXPECT_EQ(root.Child(1), player->playerRight);
    for (const engine::GameObject* body : {player->playerLeft, player->playerRight}) {
        const engine::GameObject* hand = body->Child(game::HeroTemplate::kHand);
        ASSERT_EQ(hand->ChildCount(), 2);
        EXPECT_FALSE(hand->Child(0)->ActiveSelf());  // sword
        EXPECT_FALSE(hand->Child(1)->ActiveSelf());  // bone
        EXPECT_NE(body->Child(game::HeroTemplate::kHead)
                      ->Child(0)
                      ->GetComponent<engine::SpriteRenderer>(),
                  nullptr);
        // The strike zone is taken to be the last child; a part added behind it in the template
        // would be checked here in its stead.
        const engine::GameObject* strike = body->Child(body->ChildCount() - 1);
        EXPECT_FALSE(strike->ActiveSelf());
        EXPECT_EQ(strike->GetComponent<engine::SpriteRenderer>(), nullptr);
        EXPECT_TRUE(strike->GetComponent<engine::Collider2D>()->isTrigger);
    }
}

TEST_F(PlayerTest, PartListsFollowTheBodyLayoutAndKeepTheTemplateOrders) {
    // Indices 0 to 7 are the body's own children, 8 and 9 the sword and the bone in the hand, and
    // 10 the first child of the head. Sword and bone share order 8; the other orders are all
    // different.
    const std::vector<int> orders{3, 2, 4, 5, 1, 9, 6, 0, 8, 8, 7};
    EXPECT_EQ(player->defaultDepthIndexOfPlayerLeft, orders);
    EXPECT_EQ(player->defaultDepthIndexOfPlayerRight, orders);
    ASSERT_EQ(player->allPartsOfPlayerRight.size(), orders.size());
    const engine::GameObject* right = player->playerRight;
    const engine::GameObject* hand = right->Child(game::HeroTemplate::kHand);
    EXPECT_EQ(&player->allPartsOfPlayerRight[0]->Object(), right->Child(0));
    EXPECT_EQ(&player->allPartsOfPlayerRight[7]->Object(), right->Child(7));
    EXPECT_EQ(&player->allPartsOfPlayerRight[8]->Object(), hand->Child(0));
    EXPECT_EQ(&player->allPartsOfPlayerRight[9]->Object(), hand->Child(1));
    EXPECT_EQ(&player->allPartsOfPlayerRight[10]->Object(),
              right->Child(game::HeroTemplate::kHead)->Child(0));
    EXPECT_EQ(&player->allPartsOfPlayerLeft[0]->Object(), player->playerLeft->Child(0));
}

TEST_F(PlayerTest, StartsFacingRightAndStandingStill) {
    EXPECT_TRUE(FacingRight());
    EXPECT_FALSE(WalkingRight());
    EXPECT_FALSE(WalkingLeft());
    EXPECT_FALSE(player->isMoving);
    // Frames that pass without isMoving must neither turn the hero nor start a walk.
    fixture.host.Step(3);
    EXPECT_TRUE(FacingRight());
    EXPECT_FALSE(WalkingRight());
}

TEST_F(PlayerTest, FacingFollowsTheSideOfTheTarget) {
    struct Case {
        const char* what;
        engine::Vec2 first;
        engine::Vec2 second;
        bool right;
    };
    // The first move gives a known facing, whatever the case before left behind, and the second is
    // the one under test. Only x decides: a target straight up or down has x 0 and counts as right
    // even after facing left, while {-1, 0.5} counts as left.
    const Case cases[] = {
        {"up after facing left", {-1.0f, 0.0f}, {0.0f, 1.0f}, true},
        {"down after facing left", {-1.0f, 0.0f}, {0.0f, -1.0f}, true},
        {"left after right", {1.0f, 0.0f}, {-1.0f, 0.5f}, false},
        {"right after left", {-1.0f, 0.0f}, {1.0f, -0.5f}, true},
        {"left twice", {-1.0f, 1.0f}, {-1.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Move(c.first);
        Move(c.second);
        EXPECT_EQ(FacingRight(), c.right);
        EXPECT_EQ(FacingLeft(), !c.right);
        EXPECT_EQ(WalkingRight(), c.right);
        EXPECT_EQ(WalkingLeft(), !c.right);
    }
}

TEST_F(PlayerTest, TurningLeftClearsTheRightWalkBeforeHidingItInTheSameFrame) {
    Move({1.0f, 0.0f});
    ASSERT_TRUE(WalkingRight());
    // One Move is one frame, so clearing the flag and swapping the bodies must both happen within
    // it. The flag is read from the animator of the body that is now hidden; if the turn had
    // skipped it, it would still be true here.
    Move({-1.0f, 0.0f});
    EXPECT_FALSE(player->playerRight->ActiveSelf());
    EXPECT_FALSE(WalkingRight());
    EXPECT_TRUE(player->playerLeft->ActiveSelf());
    EXPECT_TRUE(WalkingLeft());
}

TEST_F(PlayerTest, StoppingKeepsTheFacingAndEndsTheWalk) {
    Move({-1.0f, 0.0f});
    Stop();
    EXPECT_TRUE(FacingLeft());
    EXPECT_FALSE(WalkingLeft());
    Move({1.0f, 0.0f});
    Stop();
    EXPECT_TRUE(FacingRight());
    EXPECT_FALSE(WalkingRight());
}

TEST_F(PlayerTest, BoneSoundIsRequestedOnce) {
    game::GameManager& manager = *fixture.level.gameManager;
    // Held still, the manager leaves the request standing for the test to read.
    manager.SetEnabled(false);
    player->boneCollected = true;
    fixture.host.Step();
    EXPECT_TRUE(player->itemSoundPlayed);
    EXPECT_TRUE(manager.Run().itemCollected);
    // boneCollected stays true, so clearing the request and stepping on shows that it is raised
    // once and not again in each frame that follows.
    manager.Run().itemCollected = false;  // the manager plays it and clears the request
    fixture.host.Step(3);
    EXPECT_FALSE(manager.Run().itemCollected);
}

TEST_F(PlayerTest, ProbesTrackTheFieldAndKeepItOffTheGrid) {
    FieldInfo& start = fixture.Field(7, 12);
    // This test has not stepped yet: the fields are already known when Generate returns.
    EXPECT_EQ(player->currFieldOfPlayer, &start);
    EXPECT_EQ(player->fromDetectorDetectedField, &start);
    FieldInfo& next = fixture.Field(7, 13);
    player->Object().transform.SetPosition({next.fieldWorldPos.x, next.fieldWorldPos.y, 0.0f});
    fixture.host.Step();
    EXPECT_EQ(player->currFieldOfPlayer, &next);
    EXPECT_EQ(player->lastCurrFieldOfPlayer, &next);
    EXPECT_EQ(player->fromDetectorDetectedField, &next);
    // No field lies this far out. The three pointers must keep the last field found instead of
    // turning null, and five frames show that it does not fade after the first.
    player->Object().transform.SetPosition({100.0f, 100.0f, 0.0f});
    fixture.host.Step(5);
    EXPECT_EQ(player->currFieldOfPlayer, &next);
    EXPECT_EQ(player->lastCurrFieldOfPlayer, &next);
    EXPECT_EQ(player->fromDetectorDetectedField, &next);
}

TEST_F(PlayerTest, BothBodiesAreSortedEveryFrameAndShiftAboveTheFieldCentre) {
    const FieldInfo& field = fixture.Field(7, 12);
    // A part's order is the field's order plus its place in the body, less the shift. Part 0 has
    // place 3, so it gets orderInLayer + 3 on the centre and orderInLayer + 3 - startOrderInLayer
    // above it. The loop counts over the left list and indexes the right one as well, so both need
    // the same length.
    auto expectOrders = [&](int shift) {
        for (std::size_t i = 0; i < player->allPartsOfPlayerLeft.size(); ++i) {
            EXPECT_EQ(player->allPartsOfPlayerLeft[i]->sortingOrder,
                      field.orderInLayer + player->defaultDepthIndexOfPlayerLeft[i] - shift);
            EXPECT_EQ(player->allPartsOfPlayerRight[i]->sortingOrder,
                      field.orderInLayer + player->defaultDepthIndexOfPlayerRight[i] - shift);
        }
    };
    // On the centre itself: no shift, and the hidden left body is sorted like the right one.
    expectOrders(0);
    const int startOrder = fixture.level.terrain->startOrderInLayer;
    player->Object().transform.SetPosition(
        {field.fieldWorldPos.x, field.fieldWorldPos.y + 0.2f, 0.0f});
    fixture.host.Step();
    // The expected orders are built on this field's orderInLayer. Had the move of 0.2 reached the
    // next field, the check below would compare against the wrong base, so the test ends here in
    // that case.
    ASSERT_EQ(player->fromDetectorDetectedField, &field);
    expectOrders(startOrder);
    // Below the centre counts like the centre itself. Coming straight from the shifted position
    // also shows that the shift is worked out anew and not added up from frame to frame.
    player->Object().transform.SetPosition(
        {field.fieldWorldPos.x, field.fieldWorldPos.y - 0.2f, 0.0f});
    fixture.host.Step();
    expectOrders(0);
}

}  // namespace
