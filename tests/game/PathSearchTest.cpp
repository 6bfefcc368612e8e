/*
 * Checks the route search on small maps, either blank or drawn as text with # for an occupied
 * field. The worked examples run the fast search and the plain one over copies of the same map and
 * require the same route and the same number of expansions. The remaining tests pin the edges:
 * what happens to the caller's list on success and on failure, which fields are expanded, and
 * which values can be read afterwards. A route leaves out the start and ends with the target.
 */
#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/pathfinding/PlainFieldSearch.h"
#include "support/RouteCells.h"

#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>

namespace {

using game::FieldInfo;
using game::FieldMap;
using game::FieldSearch;
using testsupport::Cells;
using testsupport::CellsOf;

FieldMap MapOf(const std::string& text) {
    std::istringstream in(text);
    std::string error;
    auto map = FieldMap::Parse(in, error);
    EXPECT_TRUE(map.has_value()) << error;
    return std::move(*map);
}

TEST(DistanceCost, IsOctileAndSymmetric) {
    FieldMap map(7, 7);
    struct Case {
        int r1, c1, r2, c2, cost;
    };
    // A straight step costs 10 and a diagonal one 14, with as many diagonals as the shorter side
    // allows: [0, 0] to [1, 3] is one diagonal and two straight steps, 14 + 20 = 34.
    const Case cases[] = {
        {3, 3, 3, 4, 10}, {3, 3, 4, 4, 14}, {0, 0, 1, 3, 34},
        {0, 0, 6, 6, 84}, {2, 5, 2, 5, 0},  {6, 0, 0, 2, 68},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldSearch::CalculateDistanceCost(map.At(c.r1, c.c1), map.At(c.r2, c.c2)),
                  c.cost);
        EXPECT_EQ(FieldSearch::CalculateDistanceCost(map.At(c.r2, c.c2), map.At(c.r1, c.c1)),
                  c.cost);
    }
}

// The exact routes of the tie-breaking rules, checked on the fast search and on the plain one.
struct RouteCase {
    const char* name;
    const char* map;
    std::pair<int, int> start;
    std::pair<int, int> target;
    Cells route;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RouteCase; without it a failing case is printed as raw bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class PathRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(PathRoutes, FollowTheTieBreaks) {
    const RouteCase& c = GetParam();
    // A search writes working values into the fields, so each search gets a map of its own and
    // cannot read what the other left.
    FieldMap fast = MapOf(c.map);
    FieldMap reference = MapOf(c.map);
    FieldSearch search;
    FieldSearch::Path path;
    ASSERT_TRUE(search.FindPath(fast.Grid(), fast.At(c.start.first, c.start.second),
                                fast.At(c.target.first, c.target.second), path));
    EXPECT_EQ(CellsOf(path), c.route);

    plain::PlainFieldSearch plainSearch(reference.Grid());
    plain::FieldList plainPath;
    ASSERT_TRUE(plainSearch.FindPath(&reference.At(c.start.first, c.start.second),
                                     &reference.At(c.target.first, c.target.second), plainPath));
    EXPECT_EQ(CellsOf(plainPath), c.route);
    // Equal routes alone would not show extra work, so the fast search is also held to the plain
    // one's number of expansions.
    EXPECT_EQ(search.LastExpansionCount(), plainSearch.expanded);
}

constexpr const char* kEmpty5 = ".....\n.....\n.....\n.....\n.....\n";

// Where several routes cost the same, the case fixes which one wins. From [0, 0] to [2, 4] two
// straight and two diagonal steps cost 48 in whatever order they come, yet the straight ones must
// come first.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PathRoutes,
    ::testing::Values(
        RouteCase{
            "EmptyToRowTwoColumnFour", kEmpty5, {0, 0}, {2, 4}, {{0, 1}, {0, 2}, {1, 3}, {2, 4}}},
        RouteCase{
            "EmptyToRowFourColumnTwo", kEmpty5, {0, 0}, {4, 2}, {{1, 0}, {2, 0}, {3, 1}, {4, 2}}},
        RouteCase{"EmptyUpwards", kEmpty5, {4, 4}, {0, 2}, {{3, 4}, {2, 4}, {1, 3}, {0, 2}}},
        RouteCase{
            "DiagonalBetweenTwoOccupied", ".#.\n#..\n...\n", {0, 0}, {2, 2}, {{1, 1}, {2, 2}}},
        RouteCase{"AroundTheCentre", "...\n.#.\n...\n", {0, 0}, {2, 2}, {{0, 1}, {1, 2}, {2, 2}}},
        RouteCase{"AroundAWall",
                  ".#...\n.#...\n.#...\n.#...\n.....\n",
                  {0, 0},
                  {0, 2},
                  {{1, 0}, {2, 0}, {3, 0}, {4, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}}}),
    [](const ::testing::TestParamInfo<RouteCase>& testInfo) {
        return std::string(testInfo.param.name);
    });

TEST(PathSearch, StartEqualToTargetGivesAnEmptyRoute) {
    FieldMap map(5, 5);
    FieldSearch search;
    // The list starts with a stray field, so that an empty result proves the search cleared it.
    FieldSearch::Path path{&map.At(4, 4)};
    EXPECT_TRUE(search.FindPath(map.Grid(), map.At(2, 2), map.At(2, 2), path));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(search.LastExpansionCount(), 1);
}

TEST(PathSearch, OccupiedTargetFailsAfterExpandingEverythingReachableAndKeepsTheList) {
    FieldMap map = MapOf("...\n...\n..#\n");
    FieldSearch search;
    FieldSearch::Path path{&map.At(1, 1)};
    EXPECT_FALSE(search.FindPath(map.Grid(), map.At(0, 0), map.At(2, 2), path));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path.front(), &map.At(1, 1));
    // Nine fields less the occupied one leave eight, and all of them are expanded before the
    // search gives up.
    EXPECT_EQ(search.LastExpansionCount(), 8);
}

TEST(PathSearch, EnclosedTargetFails) {
    // The centre is free, but the ring around it has to close the corners too, because a diagonal
    // step may pass between two occupied fields.
    FieldMap map = MapOf(".....\n.###.\n.#.#.\n.###.\n.....\n");
    FieldSearch search;
    FieldSearch::Path path;
    EXPECT_FALSE(search.FindPath(map.Grid(), map.At(0, 0), map.At(2, 2), path));
    EXPECT_TRUE(path.empty());
}

TEST(PathSearch, OccupiedStartIsStillExpanded) {
    FieldMap map = MapOf("#..\n...\n...\n");
    FieldSearch search;
    FieldSearch::Path path;
    EXPECT_TRUE(search.FindPath(map.Grid(), map.At(0, 0), map.At(0, 2), path));
    EXPECT_EQ(CellsOf(path), (Cells{{0, 1}, {0, 2}}));
}

TEST(PathSearch, NeverWrapsAroundTheEdges) {
    // [0, 4] is walled in; only a step over the right edge into the next row (or back over the
    // left edge) would join it to the rest.
    FieldMap map = MapOf("...##\n...##\n.....\n");
    FieldSearch search;
    FieldSearch::Path path;
    EXPECT_FALSE(search.FindPath(map.Grid(), map.At(0, 4), map.At(2, 0), path));
    // The three neighbours of [0, 4] are occupied, so the start is the only expansion. One step
    // past the right edge would land on [1, 0], which is free, and the count would grow.
    EXPECT_EQ(search.LastExpansionCount(), 1);
    EXPECT_FALSE(search.FindPath(map.Grid(), map.At(1, 0), map.At(0, 4), path));
    EXPECT_FALSE(search.FindPath(map.Grid(), map.At(2, 0), map.At(0, 4), path));
}

TEST(PathSearch, LeavesTheWorkingValuesInTheFields) {
    FieldMap map(5, 5);
    FieldSearch search;
    FieldSearch::Path path;
    ASSERT_TRUE(search.FindPath(map.Grid(), map.At(0, 0), map.At(2, 4), path));
    FieldInfo& target = map.At(2, 4);
    // Two straight and two diagonal steps: 20 + 28 = 48. At the target nothing remains to be
    // estimated, so hCost is 0 and fCost equals the cost so far.
    EXPECT_EQ(search.GCostOf(target), 48);
    EXPECT_EQ(target.hCost, 0);
    EXPECT_EQ(target.fCost(), 48);
    EXPECT_EQ(search.ParentOf(target), &map.At(1, 3));
    EXPECT_EQ(search.GCostOf(map.At(0, 0)), 0);
    EXPECT_EQ(search.ParentOf(map.At(0, 0)), nullptr);
    // A field the search never reached reads as reset.
    EXPECT_EQ(search.GCostOf(map.At(4, 0)), INT_MAX);
    EXPECT_EQ(search.ParentOf(map.At(4, 0)), nullptr);
}

}  // namespace
