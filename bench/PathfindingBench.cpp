// The fast searches against the plain open-list searches they replace, on the game's 15 × 25
// grid and on large grids with random obstacles (there also with the fast search reading the
// fields' own occupancy instead of its copy). Every batch runs the same connected start and
// target pairs through both; the routes are checked to be identical before timing starts.

#include "game/grid/FieldMap.h"
#include "game/pathfinding/FieldSearch.h"

#include "game/pathfinding/PlainFieldSearch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using game::FieldInfo;
using game::FieldMap;
using game::FieldSearch;

// Row and column indices into the grid, counted from 0. Start and target lie in the same region,
// so a route exists, but they are drawn independently and may be the same field.
struct Query {
    int startRow, startColumn, targetRow, targetColumn;
};

// A grid with obstaclePercent random obstacles and queries between free fields of its largest
// connected region, all from a fixed seed.
struct Setup {
    // Held by pointer, so the fields keep their addresses when the Setup is moved into the cache.
    std::unique_ptr<FieldMap> map;
    std::vector<Query> queries;
};

// Numbers the connected regions of free fields by flood fill and returns one entry per cell, row
// by row: the region's id, or -1 for an obstacle. largest receives the id of the biggest region;
// on a tie the lower id wins, and with no free field it is 0, which then matches no cell.
std::vector<int> Regions(const FieldMap& map, int& largest) {
    const int rows = map.Rows();
    const int columns = map.Columns();
    std::vector<int> region(static_cast<std::size_t>(rows) * columns, -1);
    std::vector<int> sizes;
    // An explicit stack instead of recursion: on a 1024 × 1024 grid a region can hold up to
    // 1,048,576 cells, far too deep for nested calls.
    std::vector<int> stack;
    for (int cell = 0; cell < rows * columns; ++cell) {
        if (region[cell] >= 0 || map.At(cell / columns, cell % columns).occupied) {
            continue;
        }
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // A cell gets its id when it is pushed, not when it is popped. That way it enters the
        // stack once and is counted once in sizes.
        region[cell] = id;
        stack.push_back(cell);
        while (!stack.empty()) {
            const int here = stack.back();
            stack.pop_back();
            ++sizes[id];
            // Undoes row * columns + column. With 25 columns, cell 57 is row 2, column 7.
            const int r = here / columns;
            const int c = here % columns;
            // Visits all eight neighbours, diagonals included, even between two obstacles. The
            // cell itself (both offsets 0) is visited too but already has an id. This must not
            // connect more than the searches can walk, or SetupFor could draw a pair without a
            // route and abort.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr;
                    const int nc = c + dc;
                    if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) {
                        continue;
                    }
                    const int next = nr * columns + nc;
                    if (region[next] < 0 && !map.At(nr, nc).occupied) {
                        region[next] = id;
                        stack.push_back(next);
                    }
                }
            }
        }
    }
    largest = 0;
    for (int id = 1; id < static_cast<int>(sizes.size()); ++id) {
        if (sizes[id] > sizes[largest]) {
            largest = id;
        }
    }
    return region;
}

// Returns the grid and queries for these arguments, building and checking them on first use. The
// key leaves out queryCount, so the first call for a grid fixes its number of queries; the
// registered cases use 64 on 15 × 25 and 4 on the large grids. The reference stays valid as later
// setups are added, because a std::map does not move its elements.
Setup& SetupFor(int rows, int columns, int obstaclePercent, int queryCount) {
    static std::map<std::tuple<int, int, int>, Setup> setups;
    const auto key = std::make_tuple(rows, columns, obstaclePercent);
    auto it = setups.find(key);
    if (it != setups.end()) {
        return it->second;
    }
    Setup setup;
    setup.map = std::make_unique<FieldMap>(rows, columns);
    // The seed depends only on the grid's shape and obstacle share: 15 × 25 at 20 percent gives
    // 118785 + 775 + 20 = 119580. The plain and the fast benchmarks therefore meet the same
    // obstacles in separate runs too.
    std::mt19937 rng(static_cast<unsigned>(rows * 7919 + columns * 31 + obstaclePercent));
    std::uniform_int_distribution<int> percent(0, 99);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Draws are 0 to 99, so at 20 percent the values 0 to 19 make an obstacle, and at 0
            // percent none does.
            setup.map->At(r, c).occupied = percent(rng) < obstaclePercent;
        }
    }
    int largest = 0;
    const std::vector<int> region = Regions(*setup.map, largest);
    std::vector<int> cells;
    for (int cell = 0; cell < rows * columns; ++cell) {
        // Obstacles carry -1 and so never match.
        if (region[cell] == largest) {
            cells.push_back(cell);
        }
    }
    // The upper bound is inclusive, hence the minus one. At least one free field is required here.
    std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
    for (int i = 0; i < queryCount; ++i) {
        const int a = cells[pick(rng)];
        const int b = cells[pick(rng)];
        setup.queries.push_back({a / columns, a % columns, b / columns, b % columns});
    }
    // Both searches (the fast one in both its ways of reading occupancy) must give the same
    // routes before they are timed.
    FieldMap& map = *setup.map;
    FieldSearch fast;
    FieldSearch onFields(FieldSearch::OccupancyReads::kFields);
    plain::PlainFieldSearch reference(map.Grid());
    for (const Query& q : setup.queries) {
        plain::FieldList plainPath;
        const bool plainFound = reference.FindPath(&map.At(q.startRow, q.startColumn),
                                                   &map.At(q.targetRow, q.targetColumn), plainPath);
        for (FieldSearch* search : {&fast, &onFields}) {
            FieldSearch::Path fastPath;
            const bool fastFound = search->FindPath(map.Grid(), map.At(q.startRow, q.startColumn),
                                                    map.At(q.targetRow, q.targetColumn), fastPath);
            // A missing route also counts as disagreement, since both ends come from one region.
            // Comparing the number of expanded fields as well makes sure that the timings compare
            // equal search work, not just equal results.
            if (!fastFound || !plainFound || fastPath != plainPath ||
                search->LastExpansionCount() != reference.expanded) {
                std::fprintf(stderr, "the searches disagree on a %d x %d grid\n", rows, columns);
                std::abort();
            }
        }
    }
    // Stored only after every query has passed the check, so a cached setup is not checked again.
    return setups.emplace(key, std::move(setup)).first->second;
}

// Arguments: rows, columns, obstacle percent, queries per batch.
void BM_PathPlain(benchmark::State& state) {
    // Building and checking the setup happens before the loop and is therefore not timed.
    Setup& setup = SetupFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    FieldMap& map = *setup.map;
    plain::PlainFieldSearch search(map.Grid());
    plain::FieldList path;
    long expanded = 0;
    for (auto _ : state) {
        for (const Query& q : setup.queries) {
            benchmark::DoNotOptimize(search.FindPath(&map.At(q.startRow, q.startColumn),
                                                     &map.At(q.targetRow, q.targetColumn), path));
            // expanded holds the count of the latest search alone, so it has to be added up after
            // each query.
            expanded += search.expanded;
        }
    }
    // One iteration is a whole batch, so the reported time covers all its queries while this
    // counter is per query.
    state.counters["expanded/query"] =
        benchmark::Counter(static_cast<double>(expanded) /
                           static_cast<double>(state.iterations() * setup.queries.size()));
}

// BM_PathFast as the game builds its searches, BM_PathFastOnFields reading every field's own
// occupancy even on the large grids.
void PathFast(benchmark::State& state, FieldSearch::OccupancyReads reads) {
    // Shares the cached setup with BM_PathPlain for the same arguments, so both should report the
    // same expanded/query.
    Setup& setup = SetupFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)), static_cast<int>(state.range(3)));
    FieldMap& map = *setup.map;
    FieldSearch search(reads);
    FieldSearch::Path path;
    long expanded = 0;
    for (auto _ : state) {
        for (const Query& q : setup.queries) {
            benchmark::DoNotOptimize(search.FindPath(map.Grid(), map.At(q.startRow, q.startColumn),
                                                     map.At(q.targetRow, q.targetColumn), path));
            expanded += search.LastExpansionCount();
        }
    }
    state.counters["expanded/query"] =
        benchmark::Counter(static_cast<double>(expanded) /
                           static_cast<double>(state.iterations() * setup.queries.size()));
}

void BM_PathFast(benchmark::State& state) {
    PathFast(state, FieldSearch::OccupancyReads::kChosen);
}

void BM_PathFastOnFields(benchmark::State& state) {
    PathFast(state, FieldSearch::OccupancyReads::kFields);
}

void GameGrid(benchmark::internal::Benchmark* b) {
    for (int percent : {0, 20, 35}) {
        b->Args({15, 25, percent, 64});
    }
    b->Unit(benchmark::kMicrosecond);
}

// Registers six cases, two sides times three obstacle shares, with 4 queries per batch.
void LargeGrids(benchmark::internal::Benchmark* b) {
    for (int side : {512, 1024}) {
        for (int percent : {0, 20, 35}) {
            b->Args({side, side, percent, 4});
        }
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PathPlain)->Apply(GameGrid);
BENCHMARK(BM_PathFast)->Apply(GameGrid);
// Fixed at 3 iterations, which makes 12 plain searches per case; for the other registrations the
// library picks the count itself.
BENCHMARK(BM_PathPlain)->Apply(LargeGrids)->Iterations(3);
BENCHMARK(BM_PathFast)->Apply(LargeGrids);
BENCHMARK(BM_PathFastOnFields)->Apply(LargeGrids);

// The flight of an enemy from the hero and of the dog from two enemies on the game's grid.
void FleeQueries(benchmark::State& state, bool fast, bool several) {
    // The same cached grid and 64 pairs as the path benchmarks use at this obstacle share. A
    // query's target serves as the threat here.
    Setup& setup = SetupFor(15, 25, static_cast<int>(state.range(0)), 64);
    FieldMap& map = *setup.map;
    FieldSearch search;
    plain::PlainFieldSearch reference(map.Grid());
    for (auto _ : state) {
        for (const Query& q : setup.queries) {
            FieldInfo& start = map.At(q.startRow, q.startColumn);
            FieldInfo& threat = map.At(q.targetRow, q.targetColumn);
            if (several) {
                // The second threat stands in the start's row and the first threat's column: start
                // (2, 3) and threat (10, 20) give (2, 20). It may be an obstacle, and it equals
                // the first threat when both share a row. The vector is built inside the timed
                // loop for both searches alike.
                std::vector<FieldInfo*> threats{&threat, &map.At(q.startRow, q.targetColumn)};
                benchmark::DoNotOptimize(
                    fast ? search.FindFleeingPath(map.Grid(), start, threats, 40)
                         : reference.FindFleeingPath(&start, threats, 40));
            } else {
                benchmark::DoNotOptimize(fast
                                             ? search.FindFleeingPath(map.Grid(), start, threat, 40)
                                             : reference.FindFleeingPath(&start, &threat, 40));
            }
        }
    }
}

void BM_FleeOnePlain(benchmark::State& state) {
    FleeQueries(state, false, false);
}
void BM_FleeOneFast(benchmark::State& state) {
    FleeQueries(state, true, false);
}
void BM_FleeSeveralPlain(benchmark::State& state) {
    FleeQueries(state, false, true);
}
void BM_FleeSeveralFast(benchmark::State& state) {
    FleeQueries(state, true, true);
}

// The argument is the obstacle percentage.
BENCHMARK(BM_FleeOnePlain)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FleeOneFast)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FleeSeveralPlain)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FleeSeveralFast)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
