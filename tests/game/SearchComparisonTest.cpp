#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"
#include "game/pathfinding/PlainFieldSearch.h"
#include "support/RouteCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

namespace {

using game::FieldInfo;
using game::FieldMap;
using game::FieldSearch;
using testsupport::CellsOf;

// Runs the same query sequence through the fast searches and the plain ones on two copies of a
// random grid, and checks after every query that routes, results, expansion counts and every
// field's working values agree. Obstacles come and go between queries, as the corridor opening
// does, and three fast instances take turns on the same fields: one reading the fields' own
// occupancy (as on the game's grid) and two working on copied occupancy (as on large grids), each
// with its own copy, which the changed obstacles leave out of date.
class SearchComparison : public ::testing::Test {
protected:
    std::mt19937 rng{20240611};

    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void CompareOn(int rows, int columns, int obstaclePercent, int queries) {
        using Reads = FieldSearch::OccupancyReads;
        FieldSearch searches[3]{FieldSearch(Reads::kFields), FieldSearch(Reads::kCopy),
                                FieldSearch(Reads::kCopy)};
        CompareOn(rows, columns, obstaclePercent, queries, searches);
    }

    template <std::size_t kSearches>
    void CompareOn(int rows, int columns, int obstaclePercent, int queries,
                   FieldSearch (&searches)[kSearches]) {
        FieldMap fast(rows, columns);
        FieldMap reference(rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool occupied = Draw(100) < obstaclePercent;
                fast.At(row, column).occupied = occupied;
                reference.At(row, column).occupied = occupied;
            }
        }
        plain::PlainFieldSearch plainSearch(reference.Grid());

        for (int query = 0; query < queries; ++query) {
            const int kind = Draw(4);
            FieldSearch& search = searches[Draw(static_cast<int>(kSearches))];
            const int startRow = Draw(rows);
            const int startColumn = Draw(columns);
            FieldInfo& fastStart = fast.At(startRow, startColumn);
            FieldInfo& plainStart = reference.At(startRow, startColumn);
            SCOPED_TRACE(::testing::Message() << rows << "x" << columns << " " << obstaclePercent
                                              << "% query " << query << " kind " << kind);
            if (kind <= 1) {
                const int row = Draw(rows);
                const int column = Draw(columns);
                std::vector<FieldInfo*> fastPath{&fast.At(0, 0)};
                std::vector<FieldInfo*> plainPath{&reference.At(0, 0)};
                const bool fastFound =
                    search.FindPath(fast.Grid(), fastStart, fast.At(row, column), fastPath);
                const bool plainFound =
                    plainSearch.FindPath(&plainStart, &reference.At(row, column), plainPath);
                ASSERT_EQ(fastFound, plainFound);
                ASSERT_EQ(CellsOf(fastPath), CellsOf(plainPath));
            } else if (kind == 2) {
                const int row = Draw(rows);
                const int column = Draw(columns);
                const int limit = Draw(120) - 10;
                const auto fastRoute =
                    search.FindFleeingPath(fast.Grid(), fastStart, fast.At(row, column), limit);
                const auto plainRoute =
                    plainSearch.FindFleeingPath(&plainStart, &reference.At(row, column), limit);
                ASSERT_EQ(CellsOf(fastRoute), CellsOf(plainRoute));
            } else {
                std::vector<FieldInfo*> fastThreats;
                std::vector<FieldInfo*> plainThreats;
                for (int count = Draw(5); count > 0; --count) {
                    const int row = Draw(rows);
                    const int column = Draw(columns);
                    fastThreats.push_back(&fast.At(row, column));
                    plainThreats.push_back(&reference.At(row, column));
                    if (Draw(4) == 0) {  // the same threat twice counts twice
                        fastThreats.push_back(fastThreats.back());
                        plainThreats.push_back(plainThreats.back());
                    }
                }
                const int limit = Draw(120) - 10;
                const auto fastRoute =
                    search.FindFleeingPath(fast.Grid(), fastStart, fastThreats, limit);
                const auto plainRoute =
                    plainSearch.FindFleeingPath(&plainStart, plainThreats, limit);
                ASSERT_EQ(CellsOf(fastRoute), CellsOf(plainRoute));
            }
            ASSERT_EQ(search.LastExpansionCount(), plainSearch.expanded);
            ExpectSameWorkingValues(fast, reference, search);

            if (Draw(3) == 0) {  // an obstacle appears or goes away
                const int row = Draw(rows);
                const int column = Draw(columns);
                const bool occupied = !fast.At(row, column).occupied;
                fast.At(row, column).occupied = occupied;
                reference.At(row, column).occupied = occupied;
            }
        }
    }

    static void ExpectSameWorkingValues(const FieldMap& fast, const FieldMap& reference,
                                        const FieldSearch& search) {
        for (int row = 0; row < fast.Rows(); ++row) {
            for (int column = 0; column < fast.Columns(); ++column) {
                const FieldInfo& f = fast.At(row, column);
                const FieldInfo& p = reference.At(row, column);
                ASSERT_EQ(f.hCost, p.hCost) << "hCost at " << row << "," << column;
                // The fields themselves carry the values wherever the plain search wrote them.
                if (p.gCost != INT_MAX) {
                    ASSERT_EQ(f.gCost, p.gCost) << "field gCost at " << row << "," << column;
                    ASSERT_EQ(f.parent == nullptr, p.parent == nullptr);
                    if (f.parent != nullptr) {
                        ASSERT_EQ(f.parent->heightIndex, p.parent->heightIndex);
                        ASSERT_EQ(f.parent->widthIndex, p.parent->widthIndex);
                    }
                }
                ASSERT_EQ(search.GCostOf(f), p.gCost) << "gCost at " << row << "," << column;
                const FieldInfo* fastParent = search.ParentOf(f);
                ASSERT_EQ(fastParent == nullptr, p.parent == nullptr);
                if (fastParent != nullptr) {
                    ASSERT_EQ(fastParent->heightIndex, p.parent->heightIndex);
                    ASSERT_EQ(fastParent->widthIndex, p.parent->widthIndex);
                }
            }
        }
    }
};

TEST_F(SearchComparison, SmallRandomGridsAgreeQueryByQuery) {
    for (int grid = 0; grid < 400; ++grid) {
        const int rows = 1 + Draw(16);
        const int columns = 1 + Draw(26);
        const int percent = Draw(5) * 12;  // 0, 12, 24, 36, 48 %
        CompareOn(rows, columns, percent, 25);
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(SearchComparison, GameSizedGridsAgreeOverLongSequences) {
    for (int percent : {0, 20, 35, 50}) {
        for (int grid = 0; grid < 10; ++grid) {
            CompareOn(15, 25, percent, 60);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// Thin, single-row and single-column grids and dense mazes: the edges of the neighbour steps and
// long detours.
TEST_F(SearchComparison, ThinAndCrowdedGridsAgree) {
    const int shapes[][2] = {{1, 40}, {40, 1}, {2, 33}, {33, 2}, {3, 3}, {7, 120}};
    for (const auto& shape : shapes) {
        for (int percent : {0, 15, 30, 45, 60}) {
            for (int grid = 0; grid < 8; ++grid) {
                CompareOn(shape[0], shape[1], percent, 20);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

TEST_F(SearchComparison, LargerGridsAgree) {
    for (int percent : {0, 20, 35}) {
        CompareOn(60, 80, percent, 30);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// A grid above kCopiedOccupancyFrom, crowded enough that an instance built without arguments turns
// to the copied occupancy after its first search: it must still agree with the plain search query
// by query.
TEST_F(SearchComparison, GridsAboveTheCopyThresholdAgree) {
    static_assert(260 * 260 >= FieldSearch::kCopiedOccupancyFrom);
    FieldSearch searches[1];
    CompareOn(260, 260, 30, 8, searches);
}

// Changes made between two searches of one instance: an obstacle on the route just found, one
// taken away next to it, and a whole new grid of the same shape in place of the old one (its
// storage may well be the old one's). The copied occupancy is out of date each time; the routes
// must be those of the fields as they are.
TEST(CopiedOccupancy, FollowsTheFieldsAfterEveryChange) {
    using Reads = FieldSearch::OccupancyReads;
    for (const Reads reads : {Reads::kCopy, Reads::kFields, Reads::kChosen}) {
        SCOPED_TRACE(static_cast<int>(reads));
        FieldSearch search(reads);
        auto map = std::make_unique<FieldMap>(9, 9);
        FieldSearch::Path path;
        ASSERT_TRUE(search.FindPath(map->Grid(), map->At(4, 0), map->At(4, 8), path));
        ASSERT_EQ(path.size(), 8u);
        EXPECT_EQ(path[3], &map->At(4, 4));

        // A wall across the middle column but for its top field.
        for (int row = 1; row < 9; ++row) {
            map->At(row, 4).occupied = true;
        }
        ASSERT_TRUE(search.FindPath(map->Grid(), map->At(4, 0), map->At(4, 8), path));
        EXPECT_NE(std::find(path.begin(), path.end(), &map->At(0, 4)), path.end());
        for (const FieldInfo* field : path) {
            EXPECT_FALSE(field->occupied);
        }

        // The gap closes and another opens at the bottom.
        map->At(0, 4).occupied = true;
        map->At(8, 4).occupied = false;
        ASSERT_TRUE(search.FindPath(map->Grid(), map->At(4, 0), map->At(4, 8), path));
        EXPECT_NE(std::find(path.begin(), path.end(), &map->At(8, 4)), path.end());

        // Walled off entirely: no route, and the fields say so rather than an older copy.
        map->At(8, 4).occupied = true;
        EXPECT_FALSE(search.FindPath(map->Grid(), map->At(4, 0), map->At(4, 8), path));

        // A new free grid of the same shape replaces the walled one.
        map.reset();
        map = std::make_unique<FieldMap>(9, 9);
        ASSERT_TRUE(search.FindPath(map->Grid(), map->At(4, 0), map->At(4, 8), path));
        EXPECT_EQ(path.size(), 8u);
        EXPECT_EQ(search.GCostOf(map->At(4, 8)), 80);
        EXPECT_EQ(map->At(4, 8).gCost, 80);
        EXPECT_EQ(map->At(4, 8).parent, &map->At(4, 7));
    }
}

}  // namespace
