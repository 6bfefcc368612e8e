/*
 * Finds routes towards a target or away from threats by expanding one field at a time: the current
 * field's neighbours get better costs and parents, it moves from the open list to the closed set,
 * and the next field is picked from what is still open. Costs and parents are kept in the grid's
 * own fields, so a search overwrites what the previous one left there. The two flee searches share
 * one loop and differ in how they score a neighbour and when they stop.
 */
#pragma once

// The path and flee searches exactly as the game describes them, written plainly: an insertion-
// ordered open list scanned from the front, a hash set of expanded fields, and a reset of every
// field before each search. It is the reference the fast searches are compared with, in the tests
// and in the benchmark; nothing in the game calls it. It spells its step costs out rather than
// sharing FieldSearch's, so a wrong constant there shows up as a difference here.

#include "game/grid/Array2D.h"
#include "game/grid/FieldInfo.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace plain {

using game::FieldInfo;
using Grid = game::Array2D<FieldInfo*>;
using FieldList = std::vector<FieldInfo*>;
using FieldSet = std::unordered_set<FieldInfo*>;

// Cost of the cheapest route on an empty grid: diagonals cover the shorter axis and straight steps
// the rest. With dx 5 and dy 2 that is 3 * 10 + 2 * 14 = 58. For adjacent fields it gives 10 or
// 14, so the evaluation steps use it as the step cost too.
inline int CalculateDistanceCost(const FieldInfo& a, const FieldInfo& b) {
    const int dx = std::abs(a.widthIndex - b.widthIndex);
    const int dy = std::abs(a.heightIndex - b.heightIndex);
    return std::abs(dx - dy) * 10 + std::min(dx, dy) * 14;
}

class PlainFieldSearch {
public:
    explicit PlainFieldSearch(const Grid& grid) : grid_(grid) {}

    /// Fields expanded by the last search.
    int expanded = 0;

    // Leaves finalPath untouched when it returns false. If start is also the target, the first
    // round closes it and the path comes back empty. Any other target that is occupied is never
    // opened, so the search runs until the open list is empty and fails.
    bool FindPath(FieldInfo* start, FieldInfo* target, FieldList& finalPath) {
        FieldList openList;
        openList.reserve(720);
        FieldSet closedList;
        Reset();
        expanded = 0;
        // Has to come after Reset, which sets this field to INT_MAX as well; adding a step cost to
        // that would overflow.
        start->gCost = 0;
        openList.push_back(start);
        FieldInfo* current = start;
        for (;;) {
            if (openList.empty()) {
                break;
            }
            ++expanded;
            EvaluateNeighborsOfFieldToCheck(current, openList, closedList, target);
            // Erasing in place keeps the remaining fields in insertion order, which decides ties
            // in the next pick. The find succeeds because current is either start or was picked
            // from this list.
            openList.erase(std::find(openList.begin(), openList.end(), current));
            closedList.insert(current);
            // Tested once target has been expanded, not when it is first seen, so a cheaper route
            // found in between can still replace its parent.
            if (closedList.count(target) != 0) {
                CreatePath(finalPath, start, target);
                return true;
            }
            if (openList.empty()) {
                break;
            }
            current = SearchFieldWithLowestFAndNearestTargetInOpenList(openList);
        }
        return false;
    }

    // fleeingPathSize is a cost, not a number of fields: 50 is reached five straight steps from
    // the threat. A start already that far away gives an empty path.
    FieldList FindFleeingPath(FieldInfo* start, FieldInfo* threat, int fleeingPathSize) {
        return Flee(
            start,
            [&](FieldInfo* current, FieldList& openList, FieldSet& closedList) {
                EvaluateNeighborsOfFieldToCheck(current, openList, closedList, threat);
            },
            [&](FieldInfo* current) {
                return CalculateDistanceCost(*current, *threat) >= fleeingPathSize;
            });
    }

    FieldList FindFleeingPath(FieldInfo* start, const FieldList& threats, int limit) {
        return Flee(
            start,
            [&](FieldInfo* current, FieldList& openList, FieldSet& closedList) {
                // The threats only steer the choice of fields here; the stop test below measures
                // from start instead.
                EvaluateNeighboursOfFieldToEvaluate(current, openList, closedList, threats);
            },
            [&](FieldInfo* current) { return CalculateDistanceCost(*current, *start) >= limit; });
    }

private:
    // If the open list runs out before stopTest holds, the path leads to the field expanded last,
    // which need not be the farthest one. A start with no free neighbour gives an empty path.
    template <class Evaluate, class StopTest>
    FieldList Flee(FieldInfo* start, Evaluate evaluate, StopTest stopTest) {
        FieldList result;
        FieldList openList;
        openList.reserve(720);
        FieldSet closedList;
        Reset();
        expanded = 0;
        start->gCost = 0;
        openList.push_back(start);
        FieldInfo* current = start;
        for (;;) {
            if (openList.empty()) {
                break;
            }
            ++expanded;
            evaluate(current, openList, closedList);
            openList.erase(std::find(openList.begin(), openList.end(), current));
            closedList.insert(current);
            if (stopTest(current)) {
                break;
            }
            if (openList.empty()) {
                break;
            }
            current = SearchFieldWithHighestH(openList);
        }
        CreatePath(result, start, current);
        return result;
    }

    // hCost can stay stale: it is written before a neighbour is opened, and start is expanded
    // without being compared.
    void Reset() {
        for (int row = 0; row < grid_.Rows(); ++row) {
            for (int column = 0; column < grid_.Columns(); ++column) {
                grid_(row, column)->gCost = INT_MAX;
                grid_(row, column)->parent = nullptr;
            }
        }
    }

    // The order of these calls is the order in which new fields join the open list, so changing it
    // changes which of several equal routes wins. A diagonal is offered even when both straight
    // fields beside it are occupied.
    template <class Update>
    void ForEachNeighbour(FieldInfo* field, Update update) {
        const int w = field->widthIndex;
        const int h = field->heightIndex;
        const int rows = grid_.Rows();
        const int columns = grid_.Columns();
        if (w < columns - 1)
            update(grid_(h, w + 1));
        if (w >= 1)
            update(grid_(h, w - 1));
        if (h < rows - 1 && w < columns - 1)
            update(grid_(h + 1, w + 1));
        if (w >= 1 && h < rows - 1)
            update(grid_(h + 1, w - 1));
        if (h >= 1 && w < columns - 1)
            update(grid_(h - 1, w + 1));
        if (h >= 1 && w >= 1)
            update(grid_(h - 1, w - 1));
        if (h < rows - 1)
            update(grid_(h + 1, w));
        if (h >= 1)
            update(grid_(h - 1, w));
    }

    void EvaluateNeighborsOfFieldToCheck(FieldInfo* fieldToSearch, FieldList& openList,
                                         FieldSet& closedList, FieldInfo* target) {
        ForEachNeighbour(fieldToSearch, [&](FieldInfo* n) {
            if (n->occupied || closedList.count(n) != 0) {
                return;
            }
            const int tentative = fieldToSearch->gCost + CalculateDistanceCost(*fieldToSearch, *n);
            // An equal cost is refused too, so the parent found first stays.
            if (tentative >= n->gCost) {
                return;
            }
            n->hCost = CalculateDistanceCost(*n, *target);
            n->gCost = tentative;
            n->parent = fieldToSearch;
            // A field that is already open keeps its place in the list and only its values change.
            if (std::find(openList.begin(), openList.end(), n) == openList.end()) {
                openList.push_back(n);
            }
        });
    }

    void EvaluateNeighboursOfFieldToEvaluate(FieldInfo* fieldToSearch, FieldList& openList,
                                             FieldSet& closedList, const FieldList& threats) {
        ForEachNeighbour(fieldToSearch, [&](FieldInfo* n) {
            if (n->occupied || closedList.count(n) != 0) {
                return;
            }
            const int tentative = fieldToSearch->gCost + CalculateDistanceCost(*fieldToSearch, *n);
            if (tentative >= n->gCost) {
                return;
            }
            long long sum = 0;
            for (FieldInfo* threat : threats) {
                sum += CalculateDistanceCost(*n, *threat);
            }
            // Distances of 58 and 30 with a route cost of 24 give 88 - 24 = 64. Without threats
            // this is minus the route cost, so the cheapest field is picked first.
            n->hCost = sum - tentative;
            n->parent = fieldToSearch;
            n->gCost = tentative;
            if (std::find(openList.begin(), openList.end(), n) == openList.end()) {
                openList.push_back(n);
            }
        });
    }

    static FieldInfo* SearchFieldWithLowestFAndNearestTargetInOpenList(const FieldList& list) {
        FieldInfo* best = list.front();
        for (std::size_t i = 1; i < list.size(); ++i) {
            // Strictly less, so a tie stays with the earlier entry whatever its distance to the
            // target: totals 34, 28, 28 pick the second.
            if (list[i]->hCost + list[i]->gCost < best->hCost + best->gCost) {
                best = list[i];
            }
        }
        return best;
    }

    static FieldInfo* SearchFieldWithHighestH(const FieldList& list) {
        FieldInfo* best = list.front();
        for (std::size_t i = 1; i < list.size(); ++i) {
            if (list[i]->hCost > best->hCost) {
                best = list[i];
            }
        }
        return best;
    }

    // Excludes startField and includes lastField, so the path is empty when both are the same.
    static void CreatePath(FieldList& finalPath, FieldInfo* startField, FieldInfo* lastField) {
        finalPath.clear();
        for (FieldInfo* field = lastField; field != startField; field = field->parent) {
            finalPath.push_back(field);
        }
        std::reverse(finalPath.begin(), finalPath.end());
    }

    const Grid& grid_;
};

}  // namespace plain
