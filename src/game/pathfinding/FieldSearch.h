#pragma once

#include "game/grid/Array2D.h"
#include "game/grid/FieldInfo.h"
#include "game/pathfinding/NeighbourOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

/// The grid searches: the shortest-route search (eight neighbours, straight step 10, diagonal
/// step 14, occupied fields block) and the greedy flee searches away from one or several threats.
///
/// Routes are exactly those of the plain open-list formulation: neighbours in `kNeighbourOrder`;
/// strict comparisons; the next field is
/// the one with the lowest f (flee: highest h), ties going to the field that entered the open
/// list first, and an improved field keeps its place. Here the open list is a binary heap keyed
/// (f or −h, entry sequence), which picks exactly that field: an improved field gets a fresh entry
/// with its lower key and its old sequence, and the entry it leaves behind is skipped when it comes
/// up.
///
/// The search decides from a dense record per grid cell of its own (16 bytes: the number of the
/// search that last touched the cell, its open-list entry, g and parent), numbered per search
/// instead of reset, so that a search touches little memory. It still writes the fields' working
/// values (`gCost`, `hCost`, `parent`) wherever the plain search writes them, so two searches over
/// the same fields must never interleave. One instance may serve any number of grids, one search
/// at a time; it keeps its records and open-list storage between calls.
///
/// On a grid of at least `kCopiedOccupancyFrom` cells the fields no longer fit the caches, and
/// where obstacles are many, reading each field's `occupied` as the search reaches it is most of
/// the search's time (each unforeseeable answer waits for its own read from memory). There the
/// search decides from a copy of the grid's occupancy, one byte per cell, kept between searches,
/// and afterwards checks every cell it decided from against the field's own `occupied`, in one
/// streamed pass that also writes the fields' working values (the plain search's last write to
/// each field decides them). A cell that disagrees (the grid changed since the copy was made)
/// renews the copy and the search runs again on the fields themselves, so a stale copy never
/// changes a result: only the cells a search looked at can influence it, and all of them are
/// checked. On open ground the reads are foreseeable, and in a small search the fields stay in
/// the cache: there the extra pass costs more than it saves, so the copy is used only after a
/// search that looked at some 8,000 cells or more and found at least an eighth of them occupied.
class FieldSearch {
public:
    /// Grids of this many cells and more may be searched on the copied occupancy.
    static constexpr int kCopiedOccupancyFrom = 64 * 1024;

    /// Where a search learns whether a field is occupied.
    enum class OccupancyReads {
        kChosen,  // by grid size and the size and obstacles of the last search, as above
        kFields,  // always the fields themselves
        kCopy,    // always the checked copy, on every grid
    };

    explicit FieldSearch(OccupancyReads reads = OccupancyReads::kChosen) : reads_(reads) {}

    /// The grid searched: [row, column] → field, every entry non-null and with matching indices.
    using Grid = Array2D<FieldInfo*>;
    /// A route: first step first, without the start field.
    using Path = std::vector<FieldInfo*>;

    /// Cost of a straight step.
    static constexpr int kMoveStraightCost = kStraightStepCost;
    /// Cost of a diagonal step.
    static constexpr int kMoveDiagonalCost = kDiagonalStepCost;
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
    /// The g cost the last search of this instance gave field (a field of that search's grid),
    /// reading an untouched field as the largest int (as if every field had been reset).
    int GCostOf(const FieldInfo& field) const;
    /// The parent the last search of this instance gave field, or null; as for GCostOf.
    FieldInfo* ParentOf(const FieldInfo& field) const;

private:
    /// The search's own bookkeeping for one grid cell; valid while generation is the search's.
    struct CellRecord {
        std::uint32_t generation = 0;
        std::int32_t entry = 0;  // first entry into the open list, or kExpanded, or kBlocked
        std::int32_t g = 0;
        std::int32_t parent = -1;  // cell of the field the best route arrives from
    };
    static_assert(sizeof(CellRecord) == 16);
    static constexpr std::int32_t kExpanded = -1;
    static constexpr std::int32_t kBlocked = -2;  // occupied, as read once in this search

    /// One entry of the open list: a cell, its key (f for the route search, −h for the flee
    /// searches, wide because the several-threat h sums many distances) and the order of its
    /// first entry into the open list.
    struct OpenEntry {
        std::int64_t key;
        std::int32_t sequence;
        std::int32_t cell;
    };
    /// The entry with the higher (key, sequence) comes later; as the standard heap's ordering,
    /// it puts the lowest pair on top. No two entries share a pair (an improved entry has a lower
    /// key than the one it leaves behind), so the pop order is fixed whatever the heap's layout.
    static bool After(const OpenEntry& a, const OpenEntry& b) {
        return a.key > b.key || (a.key == b.key && a.sequence > b.sequence);
    }

    /// The open list of the flee searches: a binary heap.
    class OpenHeap {
    public:
        void Clear() { entries_.clear(); }
        void Push(const OpenEntry& entry);
        /// The first entry; false when the heap is empty.
        bool Pop(OpenEntry& first);

    private:
        std::vector<OpenEntry> entries_;
    };

    /// The open list of the route search: with a consistent estimate every open f lies within
    /// kMaxStepRise of the lowest and the lowest never falls, so one bucket per f value in a ring
    /// holds them all. Within a bucket, cells entered in sequence order wait in a queue linked
    /// through the cells (a cell enters once per search) and improved cells (which keep their old
    /// sequence) in a small heap.
    class OpenBuckets {
    public:
        OpenBuckets() {
            head_.fill(-1);
            tail_.fill(-1);
        }
        /// Empties the ring for a grid of cellCount cells; no key below lowestKey will be pushed.
        void Clear(std::int64_t lowestKey, std::size_t cellCount);
        /// A cell entering the open list with key: its sequence is the highest so far.
        void PushNew(std::int64_t key, std::int32_t cell);
        /// An improved cell with its lower key and its old sequence.
        void PushImproved(const OpenEntry& entry);
        /// The first entry by (key, sequence), reading the sequences of queued cells from
        /// records; queued cells expanded meanwhile are dropped. False when the ring is empty.
        bool Pop(const CellRecord* records, OpenEntry& first);

    private:
        static constexpr int kMaxStepRise = 2 * kMoveDiagonalCost;
        static constexpr int kRing = 32;  // a power of two above kMaxStepRise
        static_assert(kRing > kMaxStepRise);
        static std::size_t Slot(std::int64_t key) {
            return static_cast<std::size_t>(key) & (kRing - 1);
        }

        std::array<std::int32_t, kRing> head_;  // first queued cell of each bucket, or -1
        std::array<std::int32_t, kRing> tail_;  // last queued cell, or -1
        std::vector<std::int32_t> next_;        // per cell: the cell queued after it, or -1
        std::array<std::vector<OpenEntry>, kRing> improved_;  // heaps by sequence
        std::uint32_t used_ = 0;  // bit per slot that may hold entries: only those are cleared
        std::int64_t lowestKey_ = 0;
        std::size_t count_ = 0;
    };

    struct Outcome {
        int last;      // the cell expanded last
        bool stopped;  // the stop test passed on it
    };

    template <class Policy>
    Outcome Run(const Grid& grid, FieldInfo& start, const Policy& policy);
    /// One search; kCopied: occupancy from occupancy_, the fields written afterwards.
    template <bool kCopied, class Policy>
    Outcome Search(FieldInfo& start, const Policy& policy);
    template <bool kCopied, class Policy>
    void Consider(int from, int row, int column, int neighbour, int stepCost, const Policy& policy);
    /// Copies the occupancy of the grid under search into occupancy_.
    void CopyOccupancy();
    /// True when the last search was one for the copied occupancy (see the class comment).
    bool IsCrowded() const;
    /// Writes the working values of the last search into the fields it reached, checking on the
    /// way that every cell it looked at has the occupancy it was decided from; false, with only
    /// part of the fields written, when one has not.
    template <class Policy>
    bool WriteBackIfCopyHolds(const Policy& policy) const;
    /// Fills path with the route from start's cell to last's, first step first.
    void BuildPath(int start, int last, Path& path) const;
    /// The next open cell of the current search, skipping entries left behind by improvements;
    /// -1 when none is left.
    template <class Policy>
    int PopFirst();
    /// The record of field's cell in the last search's grid, or null outside it.
    const CellRecord* RecordOf(const FieldInfo& field) const;

    OpenHeap heap_;
    OpenBuckets buckets_;
    std::vector<CellRecord> records_;
    OccupancyReads reads_;
    bool crowded_ = false;           // the last search was large and met many occupied fields
    std::int32_t blockedCount_ = 0;  // cells found occupied by the search under way
    // The copied occupancy, by cell, and the grid and shape it was copied from; any of its bytes
    // may be out of date, which the check after each search finds.
    std::vector<std::uint8_t> occupancy_;
    FieldInfo* const* occupancyOf_ = nullptr;
    int occupancyRows_ = 0;
    int occupancyColumns_ = 0;
    // The cells a search on the copied occupancy looked at first (the start aside), in order;
    // sized to the grid, of which the first touchedCount_ are this search's.
    std::vector<std::int32_t> touched_;
    std::size_t touchedCount_ = 0;
    FieldInfo* const* cells_ = nullptr;  // the grid of the search under way or last made
    int rows_ = 0;
    int columns_ = 0;
    std::uint32_t generation_ = 0;
    std::int32_t sequence_ = 0;
    int expanded_ = 0;
};

}  // namespace game
