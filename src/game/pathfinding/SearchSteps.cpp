/*
 * Relaxes a field's neighbours, picks the next field to expand and reads the finished route back
 * through the parents. Both evaluation steps run one template and hand it only their way of
 * computing hCost. The caller drives the loop and owns both lists: nothing here takes an expanded
 * field out of openList or puts it into closedList, so the caller does both between an evaluation
 * and the next pick.
 */
#include "game/pathfinding/SearchSteps.h"

#include "game/grid/FieldInfo.h"
#include "game/pathfinding/NeighbourOrder.h"

#include <algorithm>
#include <cassert>

namespace game {
namespace {

// The one body of both evaluation steps: estimate(neighbour, tentative) gives its hCost.
template <class Estimate>
void EvaluateNeighbours(const FieldSearch::Grid& grid, FieldInfo* fieldToSearch,
                        std::vector<FieldInfo*>& openList,
                        const std::unordered_set<FieldInfo*>& closedList, Estimate estimate) {
    assert(fieldToSearch != nullptr);
    ForEachNeighbour(grid, *fieldToSearch, [&](FieldInfo& n, int stepCost) {
        if (n.occupied || closedList.count(&n) != 0) {
            return;
        }
        // fieldToSearch needs a real route cost by now, 0 for the start; the largest int would
        // overflow here.
        const int tentative = fieldToSearch->gCost + stepCost;
        // Only a strictly cheaper route passes, so among equal ones the first found keeps its
        // parent.
        if (tentative >= n.gCost) {
            return;
        }
        n.hCost = estimate(n, tentative);
        n.gCost = tentative;
        n.parent = fieldToSearch;
        // An improved field may be open already; a second entry would survive the removal of the
        // first and be expanded again.
        if (std::find(openList.begin(), openList.end(), &n) == openList.end()) {
            openList.push_back(&n);
        }
    });
}

}  // namespace

void SearchSteps::EvaluateNeighborsOfFieldToCheck(const FieldSearch::Grid& grid,
                                                  FieldInfo* fieldToSearch,
                                                  std::vector<FieldInfo*>& openList,
                                                  const std::unordered_set<FieldInfo*>& closedList,
                                                  const FieldInfo* target) {
    assert(target != nullptr);
    EvaluateNeighbours(grid, fieldToSearch, openList, closedList,
                       [&](const FieldInfo& n, int /*tentative*/) -> std::int64_t {
                           // The route's cost is left out because the lowest-F pick adds gCost
                           // itself.
                           return FieldSearch::CalculateDistanceCost(n, *target);
                       });
}

void SearchSteps::EvaluateNeighboursOfFieldToEvaluate(
    const FieldSearch::Grid& grid, FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
    const std::unordered_set<FieldInfo*>& closedList, const std::vector<FieldInfo*>& threats) {
    EvaluateNeighbours(grid, fieldToSearch, openList, closedList,
                       [&](const FieldInfo& n, int tentative) {
                           std::int64_t sum = 0;
                           for (const FieldInfo* threat : threats) {
                               sum += FieldSearch::CalculateDistanceCost(n, *threat);
                           }
                           // The cost is taken off here because the highest-H pick looks at hCost
                           // alone: a sum of 88 reached at cost 24 scores 64.
                           return sum - tentative;
                       });
}

FieldInfo* SearchSteps::SearchFieldWithLowestFAndNearestTargetInOpenList(
    const std::vector<FieldInfo*>& list) {
    assert(!list.empty());
    FieldInfo* best = list.front();
    for (FieldInfo* e : list) {
        // Strict comparison keeps the earliest of equal entries, so the order of list decides
        // ties.
        if (e->hCost + e->gCost < best->hCost + best->gCost) {
            best = e;
        }
    }
    return best;
}

FieldInfo* SearchSteps::SearchFieldWithHighestH(const std::vector<FieldInfo*>& list) {
    assert(!list.empty());
    FieldInfo* best = list.front();
    for (FieldInfo* e : list) {
        if (e->hCost > best->hCost) {
            best = e;
        }
    }
    return best;
}

// lastField must lead back to startField through its parents; a chain that ends first trips the
// assertion. If both are the same field, finalPath ends up empty.
std::vector<FieldInfo*>& SearchSteps::CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                                      const FieldInfo* startField,
                                                      FieldInfo* lastField) {
    finalPath.clear();
    for (FieldInfo* field = lastField; field != startField; field = field->parent) {
        assert(field != nullptr);
        finalPath.push_back(field);
    }
    std::reverse(finalPath.begin(), finalPath.end());
    return finalPath;
}

}  // namespace game
