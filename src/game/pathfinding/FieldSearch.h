#pragma once

#include "game/grid/Array2D.h"
#include "game/grid/FieldInfo.h"

#include <cstdint>
#include <vector>

namespace game {

/// The grid searches: the shortest-route search (eight neighbours, straight step 10, diagonal
/// step 14, occupied fields block) and the greedy flee searches away from one or several threats.
///
/// Routes are exactly those of the plain open-list formulation: neighbours in the order right,
/// left, down-right, down-left, up-right, up-left, down, up; strict comparisons; the next field is
/// the one with the lowest f (flee: highest h), ties going to the field that entered the open
/// list first, and an improved field keeps its place. Here the open list is a binary heap keyed
/// (f or −h, entry sequence), which picks exactly that field, and each field carries the number of
/// the search that last touched it instead of being reset.
///
/// The working values live in the fields (`gCost`, `hCost`, `parent`), so two searches over the
/// same fields must never interleave. One instance may serve any number of grids, one search at a
/// time; it keeps its heap storage between calls.
class FieldSearch {
public:
    /// The grid searched: [row, column] → field, every entry non-null and with matching indices.
    using Grid = Array2D<FieldInfo*>;
    /// A route: first step first, without the start field.
    using Path = std::vector<FieldInfo*>;

    /// Cost of a straight step.
    static constexpr int kMoveStraightCost = 10;
    /// Cost of a diagonal step.
    static constexpr int kMoveDiagonalCost = 14;
    /// The octile distance 10 × |dx − dy| + 14 × min(dx, dy) between the fields' grid indices.
    static int CalculateDistanceCost(const FieldInfo& a, const FieldInfo& b);

    /// Searches a shortest route from start to target over grid. On success fills finalPath
    /// (cleared first; empty when start is target) and returns true; otherwise returns false and
    /// leaves finalPath as it was. start is expanded even when occupied.
    bool FindPath(const Grid& grid, FieldInfo& start, FieldInfo& target, Path& finalPath);
    /// Flees from one threat: expands the open field farthest from threat until an expanded field
    /// lies at least fleeingPathSize from it (or nothing is left), and returns the route to that
    /// last expanded field (empty when it is start).
    Path FindFleeingPath(const Grid& grid, FieldInfo& start, const FieldInfo& threat,
                         int fleeingPathSize);
    /// Flees from several threats: expands the open field with the highest h = (sum of distances
    /// to every threat, in list order, duplicates counting twice) − cost so far, until an expanded
    /// field lies at least fleeingPathFromMoreThanOneEnemySize from start (or nothing is left);
    /// returns the route to that last expanded field. Every entry of threats must be non-null.
    Path FindFleeingPath(const Grid& grid, FieldInfo& start, const std::vector<FieldInfo*>& threats,
                         int fleeingPathFromMoreThanOneEnemySize);

    /// Number of fields the last search expanded (the start counts).
    int LastExpansionCount() const { return expanded_; }
    /// The g cost the last search of this instance left on field, reading an untouched field as
    /// the largest int (as if every field had been reset). Only while no other instance searched
    /// the same fields since.
    int GCostOf(const FieldInfo& field) const;
    /// The parent the last search of this instance left on field, or null; as for GCostOf.
    FieldInfo* ParentOf(const FieldInfo& field) const;

private:
    struct OpenEntry {
        int key;                 // f for the route search, −h for the flee searches
        std::uint32_t sequence;  // order of first entry into the open list
        FieldInfo* field;
    };
    struct Outcome {
        FieldInfo* last;  // the field expanded last
        bool stopped;     // the stop test passed on it
    };

    template <class Policy>
    Outcome Run(const Grid& grid, FieldInfo& start, const Policy& policy);
    template <class Policy>
    void Expand(const Grid& grid, FieldInfo& field, const Policy& policy);
    template <class Policy>
    void Consider(FieldInfo& from, FieldInfo& neighbour, int stepCost, const Policy& policy);
    static Path BuildPath(const FieldInfo& start, FieldInfo& last);

    static bool Before(const OpenEntry& a, const OpenEntry& b) {
        return a.key < b.key || (a.key == b.key && a.sequence < b.sequence);
    }
    void Push(FieldInfo& field, int key);
    void Improve(FieldInfo& field, int key);
    FieldInfo& PopFirst();
    void SiftUp(int slot);
    void SiftDown(int slot);
    void Place(int slot, const OpenEntry& entry);

    std::vector<OpenEntry> open_;
    std::uint64_t generation_ = 0;
    std::uint32_t sequence_ = 0;
    int expanded_ = 0;
};

}  // namespace game
