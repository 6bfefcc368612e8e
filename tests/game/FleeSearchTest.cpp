/*
 * Checks that the fast and the plain flee search lead a start field away from one threat, or from
 * a list of them, along the expected routes. A route is compared as row and column pairs and
 * leaves out the start itself. The searches hand back pointers into the FieldMap, so the map must
 * outlive the route. The table cases cover limits and grid edges; the single tests add blocked
 * fields, an occupied start and sums beyond the int range.
 */
#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/pathfinding/PlainFieldSearch.h"
#include "support/RouteCells.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using game::FieldInfo;
using game::FieldMap;
using game::FieldSearch;
using testsupport::Cells;
using testsupport::CellsOf;

// A flight on an empty 7 × 7 grid; one threat uses the one-threat search, a list the other.
struct FleeCase {
    const char* name;
    std::pair<int, int> start;
    std::vector<std::pair<int, int>> threats;
    bool several;
    // With one threat the limit is a distance from that threat; with a list the expected routes
    // stop once that much cost is walked from the start. A straight step costs 10, a diagonal one
    // 14. For start [3, 3], threat [3, 2] and limit 30, [4, 4] is 24 away and [5, 5] is 38, so the
    // flight ends there; the list form takes three straight steps, 10 + 10 + 10.
    int limit;
    Cells route;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// shown as raw bytes.
void PrintTo(const FleeCase& c, std::ostream* os) {
    *os << c.name;
}

class FleeRoutes : public ::testing::TestWithParam<FleeCase> {};

TEST_P(FleeRoutes, LeadAwayAsDescribed) {
    const FleeCase& c = GetParam();
    for (bool usePlain : {false, true}) {
        SCOPED_TRACE(usePlain ? "plain" : "fast");
        // Each search gets its own map, because a search leaves its costs behind in the fields.
        FieldMap map(7, 7);
        FieldInfo& start = map.At(c.start.first, c.start.second);
        std::vector<FieldInfo*> threats;
        for (auto [row, column] : c.threats) {
            threats.push_back(&map.At(row, column));
        }
        std::vector<FieldInfo*> route;
        if (usePlain) {
            plain::PlainFieldSearch search(map.Grid());
            // front() needs an entry, so a case with an empty threat list must set several.
            route = c.several ? search.FindFleeingPath(&start, threats, c.limit)
                              : search.FindFleeingPath(&start, threats.front(), c.limit);
        } else {
            FieldSearch search;
            route = c.several
                        ? search.FindFleeingPath(map.Grid(), start, threats, c.limit)
                        : search.FindFleeingPath(map.Grid(), start, *threats.front(), c.limit);
        }
        EXPECT_EQ(CellsOf(route), c.route);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, FleeRoutes,
    ::testing::Values(
        FleeCase{"OneThreatLeftLimit30", {3, 3}, {{3, 2}}, false, 30, {{4, 4}, {5, 5}}},
        FleeCase{"OneThreatLeftLimit40", {3, 3}, {{3, 2}}, false, 40, {{4, 4}, {5, 5}, {6, 6}}},
        FleeCase{"OneThreatAlongTheRightEdge",
                 {3, 6},
                 {{3, 5}},
                 false,
                 40,
                 {{4, 6}, {5, 6}, {6, 5}, {6, 4}, {6, 3}, {6, 2}}},
        FleeCase{"OneThreatUpLeft", {3, 3}, {{2, 2}}, false, 40, {{4, 4}, {5, 5}}},
        FleeCase{"SeveralOneEntry", {3, 3}, {{3, 2}}, true, 30, {{3, 4}, {3, 5}, {3, 6}}},
        FleeCase{
            "SeveralLeftAndRight", {3, 3}, {{3, 2}, {3, 4}}, true, 30, {{4, 4}, {5, 5}, {6, 6}}},
        FleeCase{"SeveralUpLeftAndUpRight", {3, 3}, {{2, 2}, {2, 4}}, true, 20, {{4, 3}, {5, 3}}},
        FleeCase{"OneThreatLimitZero", {3, 3}, {{3, 2}}, false, 0, {}},
        FleeCase{"SeveralLimitZero", {3, 3}, {{3, 2}}, true, 0, {}},
        FleeCase{"SeveralNegativeLimit", {3, 3}, {{3, 2}}, true, -10, {}},
        FleeCase{"StartAlreadyFarEnough", {0, 0}, {{6, 6}}, false, 40, {}},
        FleeCase{"SeveralEmptyList", {3, 3}, {}, true, 20, {{3, 4}, {3, 5}}}),
    [](const ::testing::TestParamInfo<FleeCase>& testInfo) {
        // The name becomes part of the test's name, so it must be unique in the table and use only
        // characters GoogleTest accepts.
        return std::string(testInfo.param.name);
    });

TEST(FleeSearch, EnclosedStartGivesAnEmptyRoute) {
    FieldMap map(5, 5);
    for (auto [row, column] :
         Cells{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}) {
        map.At(row, column).occupied = true;
    }
    FieldSearch search;
    // The threat is 28 away, short of 40, so the start is not far enough already and the ring of
    // occupied fields is what leaves the route empty.
    EXPECT_TRUE(search.FindFleeingPath(map.Grid(), map.At(2, 2), map.At(0, 0), 40).empty());
    EXPECT_TRUE(search.FindFleeingPath(map.Grid(), map.At(2, 2), {&map.At(0, 0)}, 40).empty());
    EXPECT_EQ(search.LastExpansionCount(), 1);
}

TEST(FleeSearch, SmallReachableAreaEndsAtTheLastExpandedField) {
    // Only [0, 0] to [0, 2] are open; nothing lies 50 away, so the flight ends where the open
    // list ran out.
    FieldMap map(3, 3);
    for (int column = 0; column < 3; ++column) {
        map.At(1, column).occupied = true;
    }
    FieldSearch search;
    // The farthest open field, [0, 2], is 28 from the threat, so the limit of 50 cannot end the
    // search.
    const auto route = search.FindFleeingPath(map.Grid(), map.At(0, 0), map.At(2, 0), 50);
    FieldMap copy(3, 3);
    for (int column = 0; column < 3; ++column) {
        copy.At(1, column).occupied = true;
    }
    plain::PlainFieldSearch plainSearch(copy.Grid());
    const auto plainRoute = plainSearch.FindFleeingPath(&copy.At(0, 0), &copy.At(2, 0), 50);
    EXPECT_EQ(CellsOf(route), CellsOf(plainRoute));
    EXPECT_EQ(CellsOf(route), (Cells{{0, 1}, {0, 2}}));
    EXPECT_EQ(search.LastExpansionCount(), 3);
}

TEST(FleeSearch, ThreatFieldIsNotBlockedAndScoresZero) {
    // Fleeing with a far limit from a threat next door: the threat's own field is open to the
    // search and gets the estimate 0.
    FieldMap map(1, 3);
    FieldSearch search;
    // No field of this corridor is more than 20 from the threat, so the limit of 100 is out of
    // reach and all three fields are expanded, the threat's own included.
    search.FindFleeingPath(map.Grid(), map.At(0, 1), map.At(0, 0), 100);
    EXPECT_EQ(map.At(0, 0).hCost, 0);
    EXPECT_EQ(search.ParentOf(map.At(0, 0)), &map.At(0, 1));
    EXPECT_EQ(search.LastExpansionCount(), 3);
}

// Being occupied keeps a field from being entered, but the start is not entered. The threat stands
// on the start itself, and limit 20 gives two straight steps.
TEST(FleeSearch, OccupiedStartIsStillExpanded) {
    FieldMap map(1, 5);
    map.At(0, 0).occupied = true;
    FieldSearch search;
    const auto route = search.FindFleeingPath(map.Grid(), map.At(0, 0), {&map.At(0, 0)}, 20);
    EXPECT_EQ(CellsOf(route), (Cells{{0, 1}, {0, 2}}));
}

// Many threats on one field of a long corridor, the start 1,000 fields away: the summed distance
// of a step away from them lies just below, at or beyond the int range. A narrow sum wraps there
// and sends the flight back towards the threats.
struct WideSumCase {
    const char* name;
    int threatCount;
    Cells route;
};

TEST(FleeSearch, SummedDistanceOfManyThreatsDoesNotOverflow) {
    const WideSumCase cases[] = {
        // 214,748 × 10,010 passes 2^31 − 1 only on the step away.
        {"StepAwayPassesTheIntRange", 214'748, {{0, 1001}, {0, 1002}, {0, 1003}}},
        {"EveryStepPassesTheIntRange", 400'000, {{0, 1001}, {0, 1002}, {0, 1003}}},
        {"WellInsideTheIntRange", 1'000, {{0, 1001}, {0, 1002}, {0, 1003}}},
    };
    for (const WideSumCase& c : cases) {
        SCOPED_TRACE(c.name);
        FieldMap map(1, 1100);
        // The list repeats one pointer, and each repeat adds its distance again. With 214,748
        // entries the step back to column 999 sums to 2,145,332,520, which still fits an int,
        // while the step away gives 2,149,627,480, which does not.
        const std::vector<FieldInfo*> threats(static_cast<std::size_t>(c.threatCount),
                                              &map.At(0, 0));
        FieldSearch search;
        EXPECT_EQ(CellsOf(search.FindFleeingPath(map.Grid(), map.At(0, 1000), threats, 30)),
                  c.route);
        plain::PlainFieldSearch plainSearch(map.Grid());
        EXPECT_EQ(CellsOf(plainSearch.FindFleeingPath(&map.At(0, 1000), threats, 30)), c.route);
    }
}

}  // namespace
