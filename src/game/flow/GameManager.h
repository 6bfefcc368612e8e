#pragma once

#include "engine/core/Behaviour.h"
#include "game/pathfinding/FieldSearch.h"

#include <unordered_set>
#include <vector>

namespace game {

class FieldInfo;
class TheTerrain;

/// The one shared game-state object of the scene, reached through `instance`; it carries the grid
/// searches.
///
/// The searches work on the terrain's grid (`terrain->allFieldInfos`) and keep their working values
/// in the fields, so they must never interleave; each runs to its end within the call.
class GameManager : public engine::Behaviour {
public:
    /// The manager of the current scene: set on creation, cleared when that manager goes.
    static GameManager* instance;

    /// The level terrain, found on creation; the searches use its grid.
    TheTerrain* terrain = nullptr;
    /// Several-threat flight: stop at this distance cost from the start (scene value).
    int fleeingPathFromMoreThanOneEnemySize = 0;
    /// One-threat flight: stop at this distance cost from the threat (scene value).
    int fleeingPathSize = 0;
    /// Request to play the item-collected sound; raised by the pick-ups and by the hero when it
    /// takes the bone.
    bool itemCollected = false;
    /// The start button was pressed; the floating joystick and the actors wait for it.
    bool gameStarted = false;
    /// The sound-effects switch for the whole game; every part that plays an effect tests it.
    bool soundOn = true;
    /// Path cost of a straight step.
    static constexpr int moveStraightCost = FieldSearch::kMoveStraightCost;
    /// Path cost of a diagonal step.
    static constexpr int moveDiagonalCost = FieldSearch::kMoveDiagonalCost;

    /// Searches a shortest route from start to target. On success fills finalPath (first step
    /// first, ending with target, without start), logs "final path found" and returns true;
    /// otherwise logs "Final Path not found", returns false and leaves finalPath as it was (also
    /// when a field is null or the terrain has no grid).
    bool FindPath(FieldInfo* start, FieldInfo* target, std::vector<FieldInfo*>& finalPath);
    /// A new route away from one threat, ending at the first expanded field at least
    /// `fleeingPathSize` from it (or where the reachable fields ran out); logs its length. Empty
    /// when either field is null.
    std::vector<FieldInfo*> FindFleeingPath(FieldInfo* a_startFieldOfFleeingObject,
                                            FieldInfo* b_currFieldOfObjectToBeFledFrom);
    /// A new route away from every threat field (in list order, duplicates counting twice),
    /// ending at the first expanded field at least `fleeingPathFromMoreThanOneEnemySize` from the
    /// start; logs its length. Empty when the start or any threat is null.
    std::vector<FieldInfo*> FindFleeingPath(
        FieldInfo* a_startFieldOfFleeingObject,
        const std::vector<FieldInfo*>& listWithCurrFieldsOfEnemysToFleeFrom);

    /// 10 × |dx − dy| + 14 × min(dx, dy) for the column and row differences of a and b.
    int CalculateDistanceCost(const FieldInfo* a, const FieldInfo* b) const;

    // The single steps of the plain open-list search, public for callers that compose a search of
    // their own. They read and write the fields' values as they stand: such a caller first sets
    // every field's gCost to the largest int and its parent to none. FindPath and FindFleeingPath
    // do not need them.

    /// Updates each free, unexpanded neighbour of fieldToSearch that the route through it improves
    /// (hCost = distance to target), appending new ones to openList.
    void EvaluateNeighborsOfFieldToCheck(FieldInfo* fieldToSearch,
                                         std::vector<FieldInfo*>& openList,
                                         std::unordered_set<FieldInfo*>& closedList,
                                         FieldInfo* target);
    /// As EvaluateNeighborsOfFieldToCheck with hCost = the summed distance to every field of
    /// listWithFieldsToBeFledFrom less the route's cost.
    void EvaluateNeighboursOfFieldToEvaluate(
        FieldInfo* fieldToSearch, std::vector<FieldInfo*>& openList,
        std::unordered_set<FieldInfo*>& closedList,
        const std::vector<FieldInfo*>& listWithFieldsToBeFledFrom);
    /// The first field of the non-empty list with the lowest gCost + hCost.
    FieldInfo* SearchFieldWithLowestFAndNearestTargetInOpenList(
        const std::vector<FieldInfo*>& list) const;
    /// The first field of the non-empty list with the highest hCost.
    FieldInfo* SearchFieldWithHighestH(const std::vector<FieldInfo*>& list) const;
    /// Refills finalPath with the parents from targetField back to startField (exclusive),
    /// reversed; returns finalPath.
    std::vector<FieldInfo*>& CreateFinalPath(std::vector<FieldInfo*>& finalPath,
                                             FieldInfo* startField, FieldInfo* targetField) const;
    /// As CreateFinalPath, ending at lastField.
    std::vector<FieldInfo*>& CreateFleeingPath(std::vector<FieldInfo*>& finalPath,
                                               FieldInfo* startField, FieldInfo* lastField) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    const FieldSearch::Grid* Grid() const;
    template <class Visit>
    void ForEachNeighbour(const FieldInfo& field, Visit visit) const;

    FieldSearch search_;
};

}  // namespace game
