#pragma once

#include "game/pathfinding/FieldSearch.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace game {

class FieldInfo;

/// The single steps of the plain open-list search, for callers that compose a search of their own
/// over a grid. They read and write the fields' search values as they stand: such a caller first
/// sets every field's gCost to the largest int and its parent to none. FieldSearch does not use
/// them; the manager offers them under its own names.
struct SearchSteps {
    /// Updates each free, unexpanded neighbour of fieldToSearch that the route through it improves
    /// (hCost = distance to target), appending new ones to openList.
    static void EvaluateNeighborsOfFieldToCheck(const FieldSearch::Grid& grid,
                                                FieldInfo* fieldToSearch,
                                                std::vector<FieldInfo*>& openList,
                                                const std::unordered_set<FieldInfo*>& closedList,
                                                const FieldInfo* target);
    /// As EvaluateNeighborsOfFieldToCheck with hCost = the summed distance to every field of
    /// threats less the route's cost (summed wide: many threats on a large map pass the int
    /// range).
    static void EvaluateNeighboursOfFieldToEvaluate(
        const FieldSearch::Grid& grid, FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
        const std::unordered_set<FieldInfo*>& closedList, const std::vector<FieldInfo*>& threats);
    /// The first field of the non-empty list with the lowest gCost + hCost.
    static FieldInfo* SearchFieldWithLowestFAndNearestTargetInOpenList(
        const std::vector<FieldInfo*>& list);
    /// The first field of the non-empty list with the highest hCost.
    static FieldInfo* SearchFieldWithHighestH(const std::vector<FieldInfo*>& list);
    /// Refills finalPath with the parents from lastField back to startField (exclusive),
    /// reversed; returns finalPath.
    static std::vector<FieldInfo*>& CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                                    const FieldInfo* startField,
                                                    FieldInfo* lastField);
};

}  // namespace game
