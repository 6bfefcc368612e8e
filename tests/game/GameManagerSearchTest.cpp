/*
 * Tests the path and flee searches as reached through the game manager, on a small grid generated
 * for each test. It checks routes, messages, missing inputs and the rules for choosing between
 * equal fields. It also rebuilds the whole path search from the manager's public single steps and
 * compares the routes with those of FindPath. Both ways write their costs into the same shared
 * fields, so a search made from single steps has to reset them first.
 */
#include "engine/core/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/grid/FieldInfo.h"
#include "game/grid/TheTerrain.h"
#include "game/run/RunState.h"
#include "support/LevelFixture.h"
#include "support/RouteCells.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>
#include <vector>

namespace {

using game::FieldInfo;
using game::GameManager;
using testsupport::Cells;
using testsupport::CellsOf;
using testsupport::EmptyLevelValues;
using testsupport::LevelFixture;

// A manager over an empty 5 × 5 grid.
class GameManagerSearch : public ::testing::Test {
protected:
    LevelFixture fixture;
    GameManager* manager = nullptr;

    void SetUp() override {
        game::SceneValues values = EmptyLevelValues();
        // One unit of terrain width or height spans five fields, so rows and columns run from 0 to
        // 4.
        values.terrain.width = 1;
        values.terrain.height = 1;
        fixture.Generate(values);
        manager = fixture.level.gameManager;
        // Drops what generating the level has logged, so the counts cover only the test's own
        // calls.
        fixture.GetScene().Logger().ClearCaptured();
    }
    FieldInfo* F(int row, int column) { return &fixture.Field(row, column); }
    int Logged(const char* text) { return fixture.GetScene().Logger().CountContaining(text); }

    // The search put together from the manager's single steps, as the plain formulation does.
    bool StepwisePath(FieldInfo* start, FieldInfo* target, std::vector<FieldInfo*>& path) {
        for (FieldInfo* field : fixture.level.terrain->allFieldInfos.Cells()) {
            // INT_MAX marks a field as not reached, so the first route to it is cheaper. Costs
            // left from an earlier search on the same grid would otherwise hide new routes.
            field->gCost = INT_MAX;
            field->parent = nullptr;
        }
        std::vector<FieldInfo*> open{start};
        std::unordered_set<FieldInfo*> closed;
        start->gCost = 0;
        FieldInfo* current = start;
        for (;;) {
            manager->EvaluateNeighborsOfFieldToCheck(current, open, closed, target);
            // The field is sure to be found: the start is seeded into the list and later ones are
            // picked from it. Erasing at end() would be undefined.
            open.erase(std::find(open.begin(), open.end(), current));
            closed.insert(current);
            if (closed.count(target) != 0) {
                manager->CreateFinalPath(path, start, target);
                return true;
            }
            // Has to come before the choice below, which needs at least one open field.
            if (open.empty()) {
                return false;
            }
            current = manager->SearchFieldWithLowestFAndNearestTargetInOpenList(open);
        }
    }
};

TEST_F(GameManagerSearch, RegistersItselfAndFindsTheTerrain) {
    EXPECT_EQ(GameManager::Of(fixture.GetScene()), manager);
    EXPECT_EQ(manager->terrain, fixture.level.terrain);
    EXPECT_EQ(fixture.GetScene().Clock().TimeScale(), 1.0f);
    fixture.GetScene().Destroy(manager->Object());
    // The manager is still registered until the frame that carries out the destruction.
    fixture.host.Step();
    EXPECT_EQ(GameManager::Of(fixture.GetScene()), nullptr);
}

TEST_F(GameManagerSearch, PathSearchWritesItsMessages) {
    std::vector<FieldInfo*> path;
    EXPECT_TRUE(manager->FindPath(F(0, 0), F(2, 4), path));
    EXPECT_EQ(CellsOf(path), (Cells{{0, 1}, {0, 2}, {1, 3}, {2, 4}}));
    EXPECT_EQ(Logged("final path found"), 1);

    F(4, 4)->occupied = true;
    // Seeded with a field to show that a failed search leaves the caller's path alone, while a
    // search from a field to itself succeeds and empties it.
    std::vector<FieldInfo*> kept{F(1, 1)};
    EXPECT_FALSE(manager->FindPath(F(0, 0), F(4, 4), kept));
    EXPECT_EQ(CellsOf(kept), (Cells{{1, 1}}));
    EXPECT_EQ(Logged("Final Path not found"), 1);

    EXPECT_TRUE(manager->FindPath(F(3, 3), F(3, 3), kept));
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(Logged("final path found"), 2);
}

TEST_F(GameManagerSearch, MissingFieldsStopTheSearch) {
    std::vector<FieldInfo*> kept{F(1, 1)};
    EXPECT_FALSE(manager->FindPath(nullptr, F(1, 1), kept));
    EXPECT_FALSE(manager->FindPath(F(1, 1), nullptr, kept));
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_TRUE(manager->FindFleeingPath(nullptr, F(1, 1)).empty());
    // A single null among the threats ends the whole search; it is not skipped in favour of the
    // valid one.
    EXPECT_TRUE(
        manager->FindFleeingPath(F(2, 2), std::vector<FieldInfo*>{F(1, 1), nullptr}).empty());
    manager->terrain = nullptr;
    EXPECT_FALSE(manager->FindPath(F(0, 0), F(1, 1), kept));
    EXPECT_TRUE(manager->FindFleeingPath(F(0, 0), F(1, 1)).empty());
}

TEST_F(GameManagerSearch, FleeSearchesUseTheScenesLimitsAndLogTheLength) {
    manager->fleeingPathSize = 30;
    manager->fleeingPathFromMoreThanOneEnemySize = 20;
    // With limit 30, [3, 3] is 24 from the threat and [4, 4] is 38, so the flight ends there. The
    // list form below uses its own limit of 20, which is two straight steps.
    EXPECT_EQ(CellsOf(manager->FindFleeingPath(F(2, 2), F(2, 1))), (Cells{{3, 3}, {4, 4}}));
    EXPECT_EQ(CellsOf(manager->FindFleeingPath(F(2, 2), std::vector<FieldInfo*>{F(1, 1), F(1, 3)})),
              (Cells{{3, 2}, {4, 2}}));
    // A reference, so back() further down also sees the line logged by the last search. Each flee
    // search ends by logging its route's length.
    const auto& lines = fixture.GetScene().Logger().Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "2");
    EXPECT_EQ(lines.back().text, "2");
    manager->fleeingPathSize = 0;
    EXPECT_TRUE(manager->FindFleeingPath(F(2, 2), F(2, 1)).empty());
    EXPECT_EQ(lines.back().text, "0");
}

TEST_F(GameManagerSearch, SingleStepsMakeTheSameRoutesAsFindPath) {
    // Leaves [4, 1] as the only gap in column 1. Each query starts and ends on different sides, so
    // each route has to squeeze through it.
    const Cells wall{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    for (const auto& [row, column] : wall) {
        F(row, column)->occupied = true;
    }
    struct Query {
        int r1, c1, r2, c2;
    };
    for (const Query& q :
         {Query{0, 0, 0, 2}, Query{4, 4, 0, 0}, Query{0, 0, 4, 4}, Query{2, 2, 2, 0}}) {
        std::vector<FieldInfo*> fast;
        std::vector<FieldInfo*> stepwise;
        ASSERT_TRUE(manager->FindPath(F(q.r1, q.c1), F(q.r2, q.c2), fast));
        ASSERT_TRUE(StepwisePath(F(q.r1, q.c1), F(q.r2, q.c2), stepwise));
        // Compares the fields and not just the cost, so both ways must settle ties alike.
        EXPECT_EQ(CellsOf(fast), CellsOf(stepwise));
    }
}

TEST_F(GameManagerSearch, ChoicesTakeTheFirstOfEquals) {
    FieldInfo* a = F(0, 0);
    FieldInfo* b = F(0, 1);
    FieldInfo* c = F(0, 2);
    a->gCost = 10;
    a->hCost = 20;
    b->gCost = 20;
    b->hCost = 10;
    c->gCost = 0;
    c->hCost = 30;
    // gCost plus hCost is 30 for all three, and the first in the list wins. A smaller hCost does
    // not break the tie: b has 10 against 20 for a, yet a is chosen.
    EXPECT_EQ(manager->SearchFieldWithLowestFAndNearestTargetInOpenList({a, b, c}), a);
    EXPECT_EQ(manager->SearchFieldWithLowestFAndNearestTargetInOpenList({b, c, a}), b);
    EXPECT_EQ(manager->SearchFieldWithHighestH({c, a, b}), c);
    b->hCost = 30;
    EXPECT_EQ(manager->SearchFieldWithHighestH({c, b}), c);
    EXPECT_EQ(manager->SearchFieldWithHighestH({a, b, c}), b);
    // One diagonal and two straight steps: 14 + 10 + 10.
    EXPECT_EQ(manager->CalculateDistanceCost(F(0, 0), F(1, 3)), 34);
}

TEST_F(GameManagerSearch, SeveralThreatEvaluationSumsEveryThreatLessTheCost) {
    for (FieldInfo* field : fixture.level.terrain->allFieldInfos.Cells()) {
        field->gCost = INT_MAX;
        field->parent = nullptr;
    }
    std::vector<FieldInfo*> open{F(2, 2)};
    std::unordered_set<FieldInfo*> closed;
    F(2, 2)->gCost = 0;
    // The threat on [2, 1] is listed twice and is counted twice in the sum.
    manager->EvaluateNeighboursOfFieldToEvaluate(F(2, 2), open, closed,
                                                 {F(2, 1), F(2, 1), F(0, 0)});
    // Right neighbour [2, 3]: 20 + 20 + 38 − 10; neighbours are appended in their fixed order.
    EXPECT_EQ(F(2, 3)->hCost, 68);
    EXPECT_EQ(F(2, 3)->parent, F(2, 2));
    // The start and its eight neighbours: evaluating a field does not take it out of the open
    // list, which is left to the caller.
    ASSERT_EQ(open.size(), 9u);
    EXPECT_EQ(open[1], F(2, 3));
    EXPECT_EQ(open[2], F(2, 1));
    EXPECT_EQ(open[3], F(3, 3));
}

}  // namespace
