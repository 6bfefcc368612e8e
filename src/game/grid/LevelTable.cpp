/*
 * Looks up a level's prestige tier, spawn counts and time in one constant table. A tier's number
 * is its row's position plus one, so the row order is part of the result. ParametersOf finds the
 * row, then takes fixed counts from it directly and the glasses and time from bands inside it. A
 * count without an entry comes back as an empty optional, and the level system then leaves the
 * terrain's own count alone.
 */
#include "game/grid/LevelTable.h"

#include <climits>
#include <vector>

namespace game {
namespace {

// No value in the table is negative, so −1 can mark "nothing" and 0 stays free as a real count.
constexpr int kNone = -1;

// A value for the levels first to last, both included.
struct Band {
    int first;
    int last;
    int value;
};

// One tier: its levels and what they write (kNone: nothing). glassesBelowLevel, when not kNone,
// makes the glass count level − glassesBelowLevel instead of a band.
struct TierRow {
    int first;
    int last;
    int obstacles;
    int enemies;
    int objects;
    std::vector<Band> glasses;
    // With 4 in the second tier, levels 5 to 9 get 1 to 5 glasses; with 9 in the third, levels 10
    // to 19 get 1 to 10.
    int glassesBelowLevel;
    std::vector<Band> times;
};

// The rows run upwards without gap or overlap from 1 to INT_MAX, so every level from 1 on has
// exactly one tier. Inserting a row renumbers the tiers after it, and with them the prestige box
// and preview chosen by tier. Level 1 has no glass band and writes nothing. Because the rows hold
// vectors, the table is filled during static initialisation; initialisers in other source files
// must not query it, as they may run first.
const TierRow kTiers[LevelTable::kTierCount] = {
    {1, 4, kNone, kNone, kNone, {{2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, kNone, {}},
    {5, 9, 5, 2, kNone, {}, 4, {}},
    {10, 19, 6, 3, 2, {}, 9, {}},
    {20, 39, 7, 3, 2, {{20, 25, 11}, {26, 31, 12}, {32, 36, 13}, {37, 39, 14}}, kNone, {}},
    {40,
     79,
     7,
     4,
     2,
     {{40, 45, 2}, {46, 51, 4}, {52, 57, 6}, {58, 63, 8}, {64, 69, 10}, {70, 75, 11}, {76, 79, 12}},
     kNone,
     {}},
    {80,
     99,
     7,
     4,
     2,
     {{80, 85, 6}, {86, 91, 8}, {92, 97, 10}, {98, 99, 12}},
     kNone,
     {{80, 85, 110}, {86, 91, 100}, {92, 97, 95}, {98, 99, 90}}},
    {100,
     149,
     7,
     4,
     2,
     {{100, 149, 12}},
     kNone,
     {{100, 110, 90}, {111, 121, 85}, {122, 132, 80}, {133, 143, 75}, {144, 149, 70}}},
    {150,
     199,
     8,
     4,
     2,
     {{150, 160, 12}, {161, 171, 14}, {172, 182, 16}, {183, 193, 18}, {194, 199, 20}},
     kNone,
     {{150, 160, 60}, {161, 171, 57}, {172, 182, 55}, {183, 193, 52}, {194, 199, 50}}},
    {200,
     299,
     8,
     5,
     3,
     {{200, 220, 2}, {221, 241, 4}, {242, 262, 6}, {263, 283, 8}, {284, 299, 10}},
     kNone,
     {{200, 299, 100}}},
    {300,
     399,
     8,
     6,
     3,
     {{300, 320, 8}, {321, 341, 10}, {342, 362, 12}, {363, 383, 14}, {384, 399, 16}},
     kNone,
     {{300, 399, 120}}},
    {400,
     499,
     8,
     6,
     3,
     {{400, 420, 10}, {421, 441, 11}, {442, 462, 12}, {463, 483, 13}, {484, 499, 14}},
     kNone,
     {{400, 420, 120}, {421, 441, 115}, {442, 462, 110}, {463, 483, 105}, {484, 499, 100}}},
    {500,
     599,
     7,
     7,
     3,
     {{500, 520, 9}, {521, 541, 10}, {542, 562, 12}, {563, 583, 14}, {584, 599, 18}},
     kNone,
     {{500, 599, 130}}},
    {600,
     699,
     6,
     8,
     3,
     {{600, 620, 4}, {621, 641, 6}, {642, 662, 8}, {663, 683, 10}, {684, 699, 12}},
     kNone,
     {{600, 699, 140}}},
    {700,
     799,
     6,
     9,
     3,
     {{700, 720, 2}, {721, 741, 4}, {742, 762, 6}, {763, 783, 8}, {784, 799, 10}},
     kNone,
     {{700, 799, 140}}},
    {800,
     899,
     5,
     10,
     4,
     {{800, 820, 4}, {821, 841, 6}, {842, 862, 8}, {863, 883, 10}, {884, 899, 12}},
     kNone,
     {{800, 899, 140}}},
    {900,
     999,
     4,
     11,
     5,
     {{900, 920, 6}, {921, 941, 8}, {942, 962, 10}, {963, 983, 12}, {984, 999, 14}},
     kNone,
     {{900, 999, 140}}},
    {1000, INT_MAX, 3, 12, 2, {{1000, INT_MAX, 18}}, kNone, {{1000, INT_MAX, 140}}},
};

// Null only for levels below 1, since the last row reaches INT_MAX. The pointer refers to the
// static table, so callers do not own it.
const TierRow* RowOf(int level) {
    for (const TierRow& row : kTiers) {
        if (level >= row.first && level <= row.last) {
            return &row;
        }
    }
    return nullptr;
}

// Keeps the −1 marker inside this file; otherwise it would be written into the terrain as a count.
std::optional<int> Given(int value) {
    return value == kNone ? std::nullopt : std::optional<int>(value);
}

// Both ends of a band count: in the fifth tier level 45 still gives 2 glasses and level 46 gives
// 4. An empty list gives nothing.
std::optional<int> BandValue(const std::vector<Band>& bands, int level) {
    for (const Band& band : bands) {
        if (level >= band.first && level <= band.last) {
            return band.value;
        }
    }
    return std::nullopt;
}

}  // namespace

// Level 100 matches the row at index 6 and so is tier 7. The result 0 means a level below 1, which
// callers must handle before using tier − 1 as an index.
int LevelTable::PrestigeTierOf(int level) {
    for (int tier = 0; tier < kTierCount; ++tier) {
        if (level >= kTiers[tier].first && level <= kTiers[tier].last) {
            return tier + 1;
        }
    }
    return 0;
}

// Level 95, for example, falls in the row 80 to 99: 7 obstacles, 4 enemies, 2 objects, 10 glasses
// from the band 92 to 97, and a time of 95.
LevelParameters LevelTable::ParametersOf(int level) {
    LevelParameters parameters;
    const TierRow* row = RowOf(level);
    if (row == nullptr) {
        return parameters;
    }
    parameters.countOfObstaclesToSpawnPerArea = Given(row->obstacles);
    parameters.countOfEnemysToSpawn = Given(row->enemies);
    parameters.countOfObjsToSpawnPerArea = Given(row->objects);
    // The offset wins over the bands; rows that use it leave their band list empty.
    parameters.countOfRainbowGlassesToSpawn =
        row->glassesBelowLevel != kNone ? std::optional<int>(level - row->glassesBelowLevel)
                                        : BandValue(row->glasses, level);
    // Tiers 1 to 5 have no time bands, so StartTime is not assigned for them.
    if (const std::optional<int> seconds = BandValue(row->times, level)) {
        parameters.StartTime = static_cast<float>(*seconds);
    }
    return parameters;
}

}  // namespace game
