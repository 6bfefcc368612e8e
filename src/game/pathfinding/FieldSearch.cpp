#include "game/pathfinding/FieldSearch.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <utility>

namespace game {
namespace {

// The octile distance between two cells by row and column.
inline int Distance(int rowA, int columnA, int rowB, int columnB) {
    const int dx = std::abs(columnA - columnB);
    const int dy = std::abs(rowA - rowB);
    return std::abs(dx - dy) * FieldSearch::kMoveStraightCost +
           std::min(dx, dy) * FieldSearch::kMoveDiagonalCost;
}

// The route search: estimate towards the target, lowest f first.
struct TowardsTarget {
    static constexpr bool kBuckets = true;
    static constexpr bool kKeyFallsWithG = true;  // f = g + a fixed estimate
    int targetRow;
    int targetColumn;
    std::int64_t Estimate(int row, int column, int /*tentative*/) const {
        return Distance(row, column, targetRow, targetColumn);
    }
    static std::int64_t Key(int g, std::int64_t h) { return g + h; }
    bool Stop(int row, int column) const { return row == targetRow && column == targetColumn; }
};

// Flight from one threat: estimate is the distance from it, highest first.
struct AwayFromOne {
    static constexpr bool kBuckets = false;
    static constexpr bool kKeyFallsWithG = false;  // −h, fixed per field
    int threatRow;
    int threatColumn;
    int limit;
    std::int64_t Estimate(int row, int column, int /*tentative*/) const {
        return Distance(row, column, threatRow, threatColumn);
    }
    static std::int64_t Key(int /*g*/, std::int64_t h) { return -h; }
    bool Stop(int row, int column) const {
        return Distance(row, column, threatRow, threatColumn) >= limit;
    }
};

// Flight from several threats: summed distance less the cost so far, highest first; stops at a
// distance from the start. The sum is 64 bits wide: many threats on a large map pass the int range
// (the distances themselves stay far below it).
struct AwayFromSeveral {
    static constexpr bool kBuckets = false;
    static constexpr bool kKeyFallsWithG = true;  // −(sum − g)
    const std::vector<FieldInfo*>& threats;
    int startRow;
    int startColumn;
    int limit;
    std::int64_t Estimate(int row, int column, int tentative) const {
        std::int64_t sum = 0;
        for (const FieldInfo* threat : threats) {
            sum += Distance(row, column, threat->heightIndex, threat->widthIndex);
        }
        return sum - tentative;
    }
    static std::int64_t Key(int /*g*/, std::int64_t h) { return -h; }
    bool Stop(int row, int column) const {
        return Distance(row, column, startRow, startColumn) >= limit;
    }
};

}  // namespace

int FieldSearch::CalculateDistanceCost(const FieldInfo& a, const FieldInfo& b) {
    return Distance(a.heightIndex, a.widthIndex, b.heightIndex, b.widthIndex);
}

bool FieldSearch::FindPath(const Grid& grid, FieldInfo& start, FieldInfo& target, Path& finalPath) {
    const Outcome outcome = Run(grid, start, TowardsTarget{target.heightIndex, target.widthIndex});
    if (!outcome.stopped) {
        return false;
    }
    BuildPath(start.heightIndex * columns_ + start.widthIndex, outcome.last, finalPath);
    return true;
}

FieldSearch::Path FieldSearch::FindFleeingPath(const Grid& grid, FieldInfo& start,
                                               const FieldInfo& threat, int fleeingPathSize) {
    const Outcome outcome =
        Run(grid, start, AwayFromOne{threat.heightIndex, threat.widthIndex, fleeingPathSize});
    Path path;
    BuildPath(start.heightIndex * columns_ + start.widthIndex, outcome.last, path);
    return path;
}

FieldSearch::Path FieldSearch::FindFleeingPath(const Grid& grid, FieldInfo& start,
                                               const std::vector<FieldInfo*>& threats,
                                               int fleeingPathFromMoreThanOneEnemySize) {
    assert(std::find(threats.begin(), threats.end(), nullptr) == threats.end());
    const Outcome outcome = Run(grid, start,
                                AwayFromSeveral{threats, start.heightIndex, start.widthIndex,
                                                fleeingPathFromMoreThanOneEnemySize});
    Path path;
    BuildPath(start.heightIndex * columns_ + start.widthIndex, outcome.last, path);
    return path;
}

const FieldSearch::CellRecord* FieldSearch::RecordOf(const FieldInfo& field) const {
    if (field.heightIndex < 0 || field.heightIndex >= rows_ || field.widthIndex < 0 ||
        field.widthIndex >= columns_) {
        return nullptr;
    }
    const CellRecord& record =
        records_[static_cast<std::size_t>(field.heightIndex * columns_ + field.widthIndex)];
    return record.generation == generation_ && record.entry != kBlocked ? &record : nullptr;
}

int FieldSearch::GCostOf(const FieldInfo& field) const {
    const CellRecord* record = RecordOf(field);
    return record != nullptr ? record->g : INT_MAX;
}

FieldInfo* FieldSearch::ParentOf(const FieldInfo& field) const {
    const CellRecord* record = RecordOf(field);
    return record != nullptr ? field.parent : nullptr;
}

inline void FieldSearch::OpenHeap::Push(const OpenEntry& entry) {
    entries_.push_back(entry);
    std::push_heap(entries_.begin(), entries_.end(), After);
}

inline bool FieldSearch::OpenHeap::Pop(OpenEntry& first) {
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

void FieldSearch::OpenBuckets::Clear(std::int64_t lowestKey, std::size_t cellCount) {
    for (std::uint32_t used = used_; used != 0; used &= used - 1) {
        const int slot = std::countr_zero(used);
        head_[static_cast<std::size_t>(slot)] = -1;
        tail_[static_cast<std::size_t>(slot)] = -1;
        improved_[static_cast<std::size_t>(slot)].clear();
    }
    used_ = 0;
    if (next_.size() < cellCount) {
        next_.resize(cellCount);
    }
    lowestKey_ = lowestKey;
    count_ = 0;
}

// Inlined: the push is a few stores, well below the cost of a call.
[[gnu::always_inline]] inline void FieldSearch::OpenBuckets::PushNew(std::int64_t key,
                                                                     std::int32_t cell) {
    assert(key >= lowestKey_ && key - lowestKey_ <= kMaxStepRise);
    const std::size_t slot = Slot(key);
    next_[static_cast<std::size_t>(cell)] = -1;
    if (tail_[slot] < 0) {
        head_[slot] = cell;
    } else {
        next_[static_cast<std::size_t>(tail_[slot])] = cell;
    }
    tail_[slot] = cell;
    used_ |= std::uint32_t{1} << slot;
    ++count_;
}

inline void FieldSearch::OpenBuckets::PushImproved(const OpenEntry& entry) {
    assert(entry.key >= lowestKey_ && entry.key - lowestKey_ <= kMaxStepRise);
    const std::size_t slot = Slot(entry.key);
    std::vector<OpenEntry>& improved = improved_[slot];
    improved.push_back(entry);
    std::push_heap(improved.begin(), improved.end(), LaterSequence<OpenEntry, OpenEntry>);
    used_ |= std::uint32_t{1} << slot;
    ++count_;
}

inline bool FieldSearch::OpenBuckets::Pop(const CellRecord* records, OpenEntry& first) {
    for (; count_ != 0; ++lowestKey_) {
        const std::size_t slot = Slot(lowestKey_);
        // A queued cell already expanded through an improved entry is stale: drop it here.
        std::int32_t head = head_[slot];
        while (head >= 0 && records[head].entry == kExpanded) {
            head = next_[static_cast<std::size_t>(head)];
            --count_;
        }
        head_[slot] = head;
        if (head < 0) {
            tail_[slot] = -1;
        }
        std::vector<OpenEntry>& improved = improved_[slot];
        if (head < 0 && improved.empty()) {
            continue;
        }
        if (!improved.empty() && (head < 0 || improved.front().sequence < records[head].entry)) {
            std::pop_heap(improved.begin(), improved.end(), LaterSequence<OpenEntry, OpenEntry>);
            first = improved.back();
            improved.pop_back();
        } else {
            first = {lowestKey_, records[head].entry, head};
            head_[slot] = next_[static_cast<std::size_t>(head)];
            if (head_[slot] < 0) {
                tail_[slot] = -1;
            }
        }
        --count_;
        assert(first.key == lowestKey_);
        return true;
    }
    return false;
}

template <class Policy>
FieldSearch::Outcome FieldSearch::Run(const Grid& grid, FieldInfo& start, const Policy& policy) {
    rows_ = grid.Rows();
    columns_ = grid.Columns();
    cells_ = grid.Cells().data();
    const std::size_t cellCount =
        static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
    if (records_.size() < cellCount) {
        records_.resize(cellCount);
    }
    assert(grid.Contains(start.heightIndex, start.widthIndex) &&
           grid(start.heightIndex, start.widthIndex) == &start);
    if (reads_ == OccupancyReads::kFields ||
        (reads_ == OccupancyReads::kChosen &&
         cellCount < static_cast<std::size_t>(kCopiedOccupancyFrom))) {
        return Search<false>(start, policy);
    }
    if (reads_ == OccupancyReads::kChosen && !crowded_) {
        const Outcome outcome = Search<false>(start, policy);
        crowded_ = IsCrowded();
        return outcome;
    }
    if (occupancyOf_ != cells_ || occupancyRows_ != rows_ || occupancyColumns_ != columns_) {
        CopyOccupancy();
    }
    if (touched_.size() < cellCount) {
        touched_.resize(cellCount);
    }
    const Outcome outcome = Search<true>(start, policy);
    if (WriteBackIfCopyHolds(policy)) {
        crowded_ = IsCrowded();
        return outcome;
    }
    // The grid changed since the copy was made: renew the copy for the searches to come, and make
    // this search again on the fields themselves.
    CopyOccupancy();
    const Outcome again = Search<false>(start, policy);
    crowded_ = IsCrowded();
    return again;
}

bool FieldSearch::IsCrowded() const {
    // Every cell looked at is either found occupied or enters the open list with a sequence. Below
    // some 8,000 looks the fields reached (136 bytes each) stay in a core's own cache anyway.
    const std::int64_t looks = std::int64_t{blockedCount_} + sequence_;
    return looks >= 8 * 1024 && std::int64_t{blockedCount_} * 8 >= looks;
}

void FieldSearch::CopyOccupancy() {
    const std::size_t cellCount =
        static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
    occupancy_.resize(cellCount);
    for (std::size_t cell = 0; cell < cellCount; ++cell) {
        occupancy_[cell] = cells_[cell]->occupied ? 1 : 0;
    }
    occupancyOf_ = cells_;
    occupancyRows_ = rows_;
    occupancyColumns_ = columns_;
}

namespace {

// How many cells ahead the streamed passes ask for the fields (and twice as far for the grid's
// pointers to them): enough misses under way to hide the memory's latency.
constexpr std::size_t kAhead = 32;

}  // namespace

// The cells are checked and written in the order the search first looked at them, and the pass
// stops at the first that disagrees. Up to that look the search went exactly as it goes on the
// fields themselves, so the search made again reaches every field written here and writes it
// anew: nothing needs to be put back.
template <class Policy>
bool FieldSearch::WriteBackIfCopyHolds(const Policy& policy) const {
    for (std::size_t i = 0; i < touchedCount_; ++i) {
        if (i + 2 * kAhead < touchedCount_) {
            const std::size_t cell = static_cast<std::size_t>(touched_[i + 2 * kAhead]);
            __builtin_prefetch(&cells_[cell]);
            __builtin_prefetch(&records_[cell]);
        }
        if (i + kAhead < touchedCount_) {
            FieldInfo* ahead = cells_[touched_[i + kAhead]];
            __builtin_prefetch(&ahead->occupied, 1);
            __builtin_prefetch(&ahead->parent, 1);
        }
        const std::int32_t cell = touched_[i];
        FieldInfo& field = *cells_[cell];
        if (field.occupied != (occupancy_[static_cast<std::size_t>(cell)] != 0)) {
            return false;
        }
        if (field.occupied) {
            continue;
        }
        const CellRecord& record = records_[static_cast<std::size_t>(cell)];
        field.hCost = policy.Estimate(cell / columns_, cell % columns_, record.g);
        field.gCost = record.g;
        field.parent = cells_[record.parent];
    }
    return true;
}

template <bool kCopied, class Policy>
FieldSearch::Outcome FieldSearch::Search(FieldInfo& start, const Policy& policy) {
    const std::size_t cellCount =
        static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_);
    if (++generation_ == 0) {
        // Once in four billion searches the numbers start again: no record may look current.
        for (CellRecord& record : records_) {
            record.generation = 0;
        }
        generation_ = 1;
    }
    if constexpr (Policy::kBuckets) {
        buckets_.Clear(policy.Estimate(start.heightIndex, start.widthIndex, 0), cellCount);
    } else {
        heap_.Clear();
    }
    sequence_ = 0;
    blockedCount_ = 0;
    expanded_ = 0;

    // The start is expanded first without being chosen, so it never needs an open entry; its
    // hCost keeps whatever an earlier search left, exactly as in the plain formulation.
    touchedCount_ = 0;
    int row = start.heightIndex;
    int column = start.widthIndex;
    int current = row * columns_ + column;
    records_[static_cast<std::size_t>(current)] = {generation_, kExpanded, 0, -1};
    start.gCost = 0;
    start.parent = nullptr;
    for (;;) {
        // A field is never its own neighbour, so closing it before its expansion changes nothing.
        CellRecord& here = records_[static_cast<std::size_t>(current)];
        here.entry = kExpanded;
        ++expanded_;
        const bool up = row > 0;
        const bool down = row + 1 < rows_;
        const bool left = column > 0;
        const bool right = column + 1 < columns_;
        // Unrolled over the fixed order, so that each step's bound test and offset are constants.
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (
                [&] {
                    constexpr NeighbourStep step = kNeighbourOrder[I];
                    if ((step.rowStep < 0 && !up) || (step.rowStep > 0 && !down) ||
                        (step.columnStep < 0 && !left) || (step.columnStep > 0 && !right)) {
                        return;
                    }
                    Consider<kCopied>(current, row + step.rowStep, column + step.columnStep,
                                      current + step.rowStep * columns_ + step.columnStep,
                                      step.cost, policy);
                }(),
                ...);
        }
        (std::make_index_sequence<kNeighbourOrder.size()>{});
        if (policy.Stop(row, column)) {
            return {current, true};
        }
        const int next = PopFirst<Policy>();
        if (next < 0) {
            return {current, false};
        }
        current = next;
        row = next / columns_;
        column = next % columns_;
    }
}

template <class Policy>
[[gnu::always_inline]] inline int FieldSearch::PopFirst() {
    OpenEntry first;
    for (;;) {
        const bool any = Policy::kBuckets ? buckets_.Pop(records_.data(), first) : heap_.Pop(first);
        if (!any) {
            return -1;
        }
        // An entry is stale once its cell was expanded through a newer, better entry.
        if (records_[static_cast<std::size_t>(first.cell)].entry != kExpanded) {
            return first.cell;
        }
    }
}

// Inlined into the expansion loop: out of line, the call is most of a small search.
template <bool kCopied, class Policy>
[[gnu::always_inline]] inline void FieldSearch::Consider(int from, int row, int column,
                                                         int neighbour, int stepCost,
                                                         const Policy& policy) {
    CellRecord& record = records_[static_cast<std::size_t>(neighbour)];
    const bool touched = record.generation == generation_;
    if (touched && record.entry < 0) {
        return;  // expanded, or found occupied earlier in this search
    }
    const int tentative = records_[static_cast<std::size_t>(from)].g + stepCost;
    if (touched && tentative >= record.g) {
        return;
    }
    if (!touched) {
        bool occupied;
        if constexpr (kCopied) {
            occupied = occupancy_[static_cast<std::size_t>(neighbour)] != 0;
            touched_[touchedCount_++] = neighbour;
        } else {
            occupied = cells_[neighbour]->occupied;
        }
        if (occupied) {
            // Nothing changes the grid during a search: the next look at this cell needs only its
            // record.
            record = {generation_, kBlocked, 0, -1};
            ++blockedCount_;
            return;
        }
    }
#ifndef NDEBUG
    const std::int64_t oldKey =
        touched ? Policy::Key(record.g, policy.Estimate(row, column, record.g)) : 0;
#endif
    const std::int64_t h = policy.Estimate(row, column, tentative);
    if constexpr (!kCopied) {
        FieldInfo& field = *cells_[neighbour];
        field.hCost = h;
        field.gCost = tentative;
        field.parent = cells_[from];
    }
    record.g = tentative;
    record.parent = from;
    const std::int64_t key = Policy::Key(tentative, h);
    if (!touched) {
        record.generation = generation_;
        record.entry = sequence_++;
        if constexpr (Policy::kBuckets) {
            buckets_.PushNew(key, neighbour);
        } else {
            heap_.Push({key, record.entry, neighbour});
        }
    } else if constexpr (Policy::kKeyFallsWithG) {
        // A lower g lowers the key, as the policy says; so the old key (the estimate of the last
        // improvement plus its g) need not be computed. The new entry keeps the field's place
        // among equal keys; the old one is skipped when it comes up.
        assert(key < oldKey);
        const OpenEntry entry{key, record.entry, neighbour};
        if constexpr (Policy::kBuckets) {
            buckets_.PushImproved(entry);
        } else {
            heap_.Push(entry);
        }
    } else {
        assert(key == oldKey);  // the field keeps its entry
    }
}

void FieldSearch::BuildPath(int start, int last, Path& path) const {
    path.clear();
    for (int cell = last; cell != start; cell = records_[static_cast<std::size_t>(cell)].parent) {
        assert(cell >= 0);
        path.push_back(cells_[cell]);
    }
    std::reverse(path.begin(), path.end());
}

}  // namespace game
