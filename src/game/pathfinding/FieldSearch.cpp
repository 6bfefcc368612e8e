#include "game/pathfinding/FieldSearch.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <climits>
#include <cstdlib>

namespace game {
namespace {

// One numbering for every instance and grid, so two instances searching the same fields can never
// mistake each other's values for their own. 64 bits never wrap.
std::atomic<std::uint64_t> nextGeneration{1};

// The route search: estimate towards the target, lowest f first.
struct TowardsTarget {
    const FieldInfo& target;
    int Estimate(const FieldInfo& field, int /*tentative*/) const {
        return FieldSearch::CalculateDistanceCost(field, target);
    }
    static int Key(int g, int h) { return g + h; }
    bool Stop(const FieldInfo& expanded) const { return &expanded == &target; }
};

// Flight from one threat: estimate is the distance from it, highest first.
struct AwayFromOne {
    const FieldInfo& threat;
    int limit;
    int Estimate(const FieldInfo& field, int /*tentative*/) const {
        return FieldSearch::CalculateDistanceCost(field, threat);
    }
    static int Key(int /*g*/, int h) { return -h; }
    bool Stop(const FieldInfo& expanded) const {
        return FieldSearch::CalculateDistanceCost(expanded, threat) >= limit;
    }
};

// Flight from several threats: summed distance less the cost so far, highest first; stops at a
// distance from the start.
struct AwayFromSeveral {
    const std::vector<FieldInfo*>& threats;
    const FieldInfo& start;
    int limit;
    int Estimate(const FieldInfo& field, int tentative) const {
        int sum = 0;
        for (const FieldInfo* threat : threats) {
            sum += FieldSearch::CalculateDistanceCost(field, *threat);
        }
        return sum - tentative;
    }
    static int Key(int /*g*/, int h) { return -h; }
    bool Stop(const FieldInfo& expanded) const {
        return FieldSearch::CalculateDistanceCost(expanded, start) >= limit;
    }
};

}  // namespace

int FieldSearch::CalculateDistanceCost(const FieldInfo& a, const FieldInfo& b) {
    const int dx = std::abs(a.widthIndex - b.widthIndex);
    const int dy = std::abs(a.heightIndex - b.heightIndex);
    return std::abs(dx - dy) * kMoveStraightCost + std::min(dx, dy) * kMoveDiagonalCost;
}

bool FieldSearch::FindPath(const Grid& grid, FieldInfo& start, FieldInfo& target, Path& finalPath) {
    const Outcome outcome = Run(grid, start, TowardsTarget{target});
    if (!outcome.stopped) {
        return false;
    }
    finalPath = BuildPath(start, target);
    return true;
}

FieldSearch::Path FieldSearch::FindFleeingPath(const Grid& grid, FieldInfo& start,
                                               const FieldInfo& threat, int fleeingPathSize) {
    const Outcome outcome = Run(grid, start, AwayFromOne{threat, fleeingPathSize});
    return BuildPath(start, *outcome.last);
}

FieldSearch::Path FieldSearch::FindFleeingPath(const Grid& grid, FieldInfo& start,
                                               const std::vector<FieldInfo*>& threats,
                                               int fleeingPathFromMoreThanOneEnemySize) {
    assert(std::find(threats.begin(), threats.end(), nullptr) == threats.end());
    const Outcome outcome =
        Run(grid, start, AwayFromSeveral{threats, start, fleeingPathFromMoreThanOneEnemySize});
    return BuildPath(start, *outcome.last);
}

int FieldSearch::GCostOf(const FieldInfo& field) const {
    return field.searchGeneration == generation_ ? field.gCost : INT_MAX;
}

FieldInfo* FieldSearch::ParentOf(const FieldInfo& field) const {
    return field.searchGeneration == generation_ ? field.parent : nullptr;
}

template <class Policy>
FieldSearch::Outcome FieldSearch::Run(const Grid& grid, FieldInfo& start, const Policy& policy) {
    generation_ = nextGeneration.fetch_add(1, std::memory_order_relaxed);
    open_.clear();
    sequence_ = 0;
    expanded_ = 0;

    // The start is expanded first without being chosen, so it never needs a heap entry; its hCost
    // keeps whatever an earlier search left, exactly as in the plain formulation.
    start.searchGeneration = generation_;
    start.gCost = 0;
    start.parent = nullptr;
    FieldInfo* current = &start;
    for (;;) {
        // A field is never its own neighbour, so closing it before its expansion changes nothing.
        current->searchSlot = FieldInfo::kClosedSlot;
        ++expanded_;
        Expand(grid, *current, policy);
        if (policy.Stop(*current)) {
            return {current, true};
        }
        if (open_.empty()) {
            return {current, false};
        }
        current = &PopFirst();
    }
}

template <class Policy>
void FieldSearch::Expand(const Grid& grid, FieldInfo& field, const Policy& policy) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    const int w = field.widthIndex;
    const int h = field.heightIndex;
    assert(grid.Contains(h, w) && grid(h, w) == &field);
    FieldInfo* const* here = grid.Cells().data() + static_cast<std::ptrdiff_t>(h) * columns + w;
    const std::ptrdiff_t down = columns;

    // The fixed neighbour order: right, left, down-right, down-left, up-right, up-left, down, up.
    if (w < columns - 1) {
        Consider(field, *here[1], kMoveStraightCost, policy);
    }
    if (w >= 1) {
        Consider(field, *here[-1], kMoveStraightCost, policy);
    }
    if (h < rows - 1 && w < columns - 1) {
        Consider(field, *here[down + 1], kMoveDiagonalCost, policy);
    }
    if (w >= 1 && h < rows - 1) {
        Consider(field, *here[down - 1], kMoveDiagonalCost, policy);
    }
    if (h >= 1 && w < columns - 1) {
        Consider(field, *here[-down + 1], kMoveDiagonalCost, policy);
    }
    if (h >= 1 && w >= 1) {
        Consider(field, *here[-down - 1], kMoveDiagonalCost, policy);
    }
    if (h < rows - 1) {
        Consider(field, *here[down], kMoveStraightCost, policy);
    }
    if (h >= 1) {
        Consider(field, *here[-down], kMoveStraightCost, policy);
    }
}

template <class Policy>
void FieldSearch::Consider(FieldInfo& from, FieldInfo& neighbour, int stepCost,
                           const Policy& policy) {
    if (neighbour.occupied) {
        return;
    }
    const bool touched = neighbour.searchGeneration == generation_;
    if (touched && neighbour.searchSlot == FieldInfo::kClosedSlot) {
        return;
    }
    const int tentative = from.gCost + stepCost;
    if (touched && tentative >= neighbour.gCost) {
        return;
    }
    neighbour.hCost = policy.Estimate(neighbour, tentative);
    neighbour.gCost = tentative;
    neighbour.parent = &from;
    const int key = Policy::Key(tentative, neighbour.hCost);
    if (touched) {
        Improve(neighbour, key);
    } else {
        neighbour.searchGeneration = generation_;
        Push(neighbour, key);
    }
}

FieldSearch::Path FieldSearch::BuildPath(const FieldInfo& start, FieldInfo& last) {
    Path path;
    for (FieldInfo* field = &last; field != &start; field = field->parent) {
        assert(field != nullptr);
        path.push_back(field);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void FieldSearch::Push(FieldInfo& field, int key) {
    open_.push_back({key, sequence_++, &field});
    field.searchSlot = static_cast<int>(open_.size()) - 1;
    SiftUp(field.searchSlot);
}

void FieldSearch::Improve(FieldInfo& field, int key) {
    OpenEntry& entry = open_[static_cast<std::size_t>(field.searchSlot)];
    // Keys only ever fall: a lower g lowers f, and raises the several-threat h.
    assert(key <= entry.key);
    entry.key = key;
    SiftUp(field.searchSlot);
}

FieldInfo& FieldSearch::PopFirst() {
    FieldInfo& first = *open_.front().field;
    const OpenEntry last = open_.back();
    open_.pop_back();
    if (!open_.empty()) {
        Place(0, last);
        SiftDown(0);
    }
    return first;
}

void FieldSearch::SiftUp(int slot) {
    const OpenEntry entry = open_[static_cast<std::size_t>(slot)];
    while (slot > 0) {
        const int parentSlot = (slot - 1) / 2;
        if (!Before(entry, open_[static_cast<std::size_t>(parentSlot)])) {
            break;
        }
        Place(slot, open_[static_cast<std::size_t>(parentSlot)]);
        slot = parentSlot;
    }
    Place(slot, entry);
}

void FieldSearch::SiftDown(int slot) {
    const int count = static_cast<int>(open_.size());
    const OpenEntry entry = open_[static_cast<std::size_t>(slot)];
    for (;;) {
        int child = 2 * slot + 1;
        if (child >= count) {
            break;
        }
        if (child + 1 < count && Before(open_[static_cast<std::size_t>(child) + 1],
                                        open_[static_cast<std::size_t>(child)])) {
            ++child;
        }
        if (!Before(open_[static_cast<std::size_t>(child)], entry)) {
            break;
        }
        Place(slot, open_[static_cast<std::size_t>(child)]);
        slot = child;
    }
    Place(slot, entry);
}

void FieldSearch::Place(int slot, const OpenEntry& entry) {
    open_[static_cast<std::size_t>(slot)] = entry;
    entry.field->searchSlot = slot;
}

}  // namespace game
