#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"
#include "support/PlainFieldSearch.h"
#include "support/RouteCells.h"

#include <gtest/gtest.h>

#include <climits>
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
// does, and two fast instances take turns on the same fields.
class SearchComparison : public ::testing::Test {
protected:
    std::mt19937 rng{20240611};

    int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void CompareOn(int rows, int columns, int obstaclePercent, int queries) {
        FieldMap fast(rows, columns);
        FieldMap reference(rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool occupied = Draw(100) < obstaclePercent;
                fast.At(row, column).occupied = occupied;
                reference.At(row, column).occupied = occupied;
            }
        }
        FieldSearch searches[2];
        plain::PlainFieldSearch plainSearch(reference.Grid());

        for (int query = 0; query < queries; ++query) {
            const int kind = Draw(4);
            FieldSearch& search = searches[Draw(2)];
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

}  // namespace
