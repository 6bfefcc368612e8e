#include "game/pathfinding/FieldSearch.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>

namespace game {
namespace {

// One numbering for every instance and grid, so two instances searching the same fields can never
// mistake each other's values for their own. 64 bits never wrap. The searches run on one thread.
std::uint64_t nextGeneration = 1;

// The route search: estimate towards the target, lowest f first.
struct TowardsTarget {
    static constexpr bool kBuckets = true;
    const FieldInfo& target;
    std::int64_t StartKey(const FieldInfo& start) const {
        return FieldSearch::CalculateDistanceCost(start, target);
    }
    std::int64_t Estimate(const FieldInfo& field, int /*tentative*/) const {
        return FieldSearch::CalculateDistanceCost(field, target);
    }
    static std::int64_t Key(int g, std::int64_t h) { return g + h; }
    bool Stop(const FieldInfo& expanded) const { return &expanded == &target; }
};

// Flight from one threat: estimate is the distance from it, highest first.
struct AwayFromOne {
    static constexpr bool kBuckets = false;
    const FieldInfo& threat;
    int limit;
    std::int64_t Estimate(const FieldInfo& field, int /*tentative*/) const {
        return FieldSearch::CalculateDistanceCost(field, threat);
    }
    static std::int64_t Key(int /*g*/, std::int64_t h) { return -h; }
    bool Stop(const FieldInfo& expanded) const {
        return FieldSearch::CalculateDistanceCost(expanded, threat) >= limit;
    }
};

// Flight from several threats: summed distance less the cost so far, highest first; stops at a
// distance from the start. The sum is 64 bits wide: many threats on a large map pass the int range
// (the distances themselves stay far below it).
struct AwayFromSeveral {
    static constexpr bool kBuckets = false;
    const std::vector<FieldInfo*>& threats;
    const FieldInfo& start;
    int limit;
    std::int64_t Estimate(const FieldInfo& field, int tentative) const {
        std::int64_t sum = 0;
        for (const FieldInfo* threat : threats) {
            sum += FieldSearch::CalculateDistanceCost(field, *threat);
        }
        return sum - tentative;
    }
    static std::int64_t Key(int /*g*/, std::int64_t h) { return -h; }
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
    generation_ = nextGeneration++;
    if constexpr (Policy::kBuckets) {
        buckets_.Clear(policy.StartKey(start));
    } else {
        heap_.Clear();
    }
    sequence_ = 0;
    expanded_ = 0;

    // The start is expanded first without being chosen, so it never needs an open entry; its
    // hCost keeps whatever an earlier search left, exactly as in the plain formulation.
    start.searchGeneration = generation_;
    start.gCost = 0;
    start.parent = nullptr;
    FieldInfo* current = &start;
    for (;;) {
        // A field is never its own neighbour, so closing it before its expansion changes nothing.
        current->searchEntry = FieldInfo::kExpanded;
        ++expanded_;
        Expand(grid, *current, policy);
        if (policy.Stop(*current)) {
            return {current, true};
        }
        FieldInfo* next = PopFirst<Policy>();
        if (next == nullptr) {
            return {current, false};
        }
        current = next;
    }
}

template <class Policy>
FieldInfo* FieldSearch::PopFirst() {
    OpenEntry first;
    for (;;) {
        const bool any = Policy::kBuckets ? buckets_.Pop(first) : heap_.Pop(first);
        if (!any) {
            return nullptr;
        }
        // An entry is stale once its field was expanded through a newer, better entry.
        if (first.field->searchEntry != FieldInfo::kExpanded) {
            return first.field;
        }
    }
}

template <class Policy>
void FieldSearch::Expand(const Grid& grid, FieldInfo& field, const Policy& policy) {
    ForEachNeighbour(grid, field, [&](FieldInfo& neighbour, int stepCost) {
        Consider(field, neighbour, stepCost, policy);
    });
}

template <class Policy>
void FieldSearch::Consider(FieldInfo& from, FieldInfo& neighbour, int stepCost,
                           const Policy& policy) {
    if (neighbour.occupied) {
        return;
    }
    const bool touched = neighbour.searchGeneration == generation_;
    if (touched && neighbour.searchEntry == FieldInfo::kExpanded) {
        return;
    }
    const int tentative = from.gCost + stepCost;
    if (touched && tentative >= neighbour.gCost) {
        return;
    }
    const std::int64_t oldKey = touched ? Policy::Key(neighbour.gCost, neighbour.hCost) : 0;
    neighbour.hCost = policy.Estimate(neighbour, tentative);
    neighbour.gCost = tentative;
    neighbour.parent = &from;
    const std::int64_t key = Policy::Key(tentative, neighbour.hCost);
    if (!touched) {
        neighbour.searchGeneration = generation_;
        neighbour.searchEntry = sequence_++;
        const OpenEntry entry{key, neighbour.searchEntry, &neighbour};
        if constexpr (Policy::kBuckets) {
            buckets_.PushNew(entry);
        } else {
            heap_.Push(entry);
        }
    } else if (key != oldKey) {
        // Keys only ever fall: a lower g lowers f, and raises the several-threat h. The new entry
        // keeps the field's place among equal keys; the old one is skipped when it comes up.
        assert(key < oldKey);
        const OpenEntry entry{key, neighbour.searchEntry, &neighbour};
        if constexpr (Policy::kBuckets) {
            buckets_.PushImproved(entry);
        } else {
            heap_.Push(entry);
        }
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

void FieldSearch::OpenHeap::Push(const OpenEntry& entry) {
    entries_.push_back(entry);
    std::push_heap(entries_.begin(), entries_.end(), After);
}

bool FieldSearch::OpenHeap::Pop(OpenEntry& first) {
    if (entries_.empty()) {
        return false;
    }
    std::pop_heap(entries_.begin(), entries_.end(), After);
    first = entries_.back();
    entries_.pop_back();
    return true;
}

namespace {

// Improved entries of one bucket share its key: the lowest sequence comes first.
bool LaterSequence(const auto& a, const auto& b) {
    return a.sequence > b.sequence;
}

}  // namespace

void FieldSearch::OpenBuckets::Clear(std::int64_t lowestKey) {
    for (Bucket& bucket : ring_) {
        bucket.entered.clear();
        bucket.head = 0;
        bucket.improved.clear();
    }
    lowestKey_ = lowestKey;
    count_ = 0;
}

void FieldSearch::OpenBuckets::PushNew(const OpenEntry& entry) {
    assert(entry.key >= lowestKey_ && entry.key - lowestKey_ <= kMaxStepRise);
    Bucket& bucket = At(entry.key);
    assert(bucket.entered.empty() || bucket.entered.back().sequence < entry.sequence);
    bucket.entered.push_back(entry);
    ++count_;
}

void FieldSearch::OpenBuckets::PushImproved(const OpenEntry& entry) {
    assert(entry.key >= lowestKey_ && entry.key - lowestKey_ <= kMaxStepRise);
    Bucket& bucket = At(entry.key);
    bucket.improved.push_back(entry);
    std::push_heap(bucket.improved.begin(), bucket.improved.end(),
                   LaterSequence<OpenEntry, OpenEntry>);
    ++count_;
}

bool FieldSearch::OpenBuckets::Pop(OpenEntry& first) {
    if (count_ == 0) {
        return false;
    }
    for (;; ++lowestKey_) {
        Bucket& bucket = At(lowestKey_);
        if (bucket.Empty()) {
            continue;
        }
        const bool fromImproved =
            !bucket.improved.empty() &&
            (bucket.head == bucket.entered.size() ||
             bucket.improved.front().sequence < bucket.entered[bucket.head].sequence);
        if (fromImproved) {
            std::pop_heap(bucket.improved.begin(), bucket.improved.end(),
                          LaterSequence<OpenEntry, OpenEntry>);
            first = bucket.improved.back();
            bucket.improved.pop_back();
        } else {
            first = bucket.entered[bucket.head++];
        }
        if (bucket.Empty()) {
            bucket.entered.clear();
            bucket.head = 0;
        }
        --count_;
        assert(first.key == lowestKey_);
        return true;
    }
}

}  // namespace game
