/*
 * Checks the two pure lookups behind a level number: its prestige tier and the terrain values it
 * sets. Expected rows use -1 for a value the level leaves alone, and ExpectRow turns that into a
 * demand for an empty optional. The sampled levels sit mostly at the first and last level of a
 * band or of a step within it, where an off-by-one error would show.
 */
#include "game/grid/LevelTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using game::LevelParameters;
using game::LevelTable;

TEST(PrestigeTier, FollowsTheBandEdges) {
    struct Case {
        int level;
        int tier;
    };
    // Neighbouring entries pair the last level of a band with the first of the next, such as 79 in
    // tier 5 and 80 in tier 6. INT_MIN and INT_MAX show that the tier stays within 0 to 17 for
    // extreme input.
    const Case cases[] = {
        {INT_MIN, 0}, {-5, 0},    {0, 0},        {1, 1},    {4, 1},    {5, 2},    {9, 2},
        {10, 3},      {19, 3},    {20, 4},       {39, 4},   {40, 5},   {79, 5},   {80, 6},
        {99, 6},      {100, 7},   {149, 7},      {150, 8},  {199, 8},  {200, 9},  {299, 9},
        {300, 10},    {399, 10},  {400, 11},     {499, 11}, {500, 12}, {599, 12}, {600, 13},
        {699, 13},    {700, 14},  {799, 14},     {800, 15}, {899, 15}, {900, 16}, {999, 16},
        {1000, 17},   {5000, 17}, {INT_MAX, 17},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTable::PrestigeTierOf(c.level), c.tier) << "level " << c.level;
    }
}

// One expected row: -1 where the level writes nothing.
struct Row {
    // Rows are filled by position, so reordering these members would silently change the meaning
    // of the tables below.
    int level;
    int obstacles;
    int enemies;
    int objects;
    int glasses;
    int seconds;
};

void ExpectRow(const Row& row) {
    const LevelParameters p = LevelTable::ParametersOf(row.level);
    auto expectInt = [&](const std::optional<int>& value, int expected, const char* what) {
        // A negative expectation requires the optional to be empty; a stored 0 would fail too,
        // because 0 would overwrite the scene's value.
        if (expected < 0) {
            EXPECT_FALSE(value.has_value()) << what << " at level " << row.level;
        } else {
            // Comparing two optionals makes a missing value an ordinary mismatch, with no need to
            // unwrap it first.
            EXPECT_EQ(value, std::optional<int>(expected)) << what << " at level " << row.level;
        }
    };
    expectInt(p.countOfObstaclesToSpawnPerArea, row.obstacles, "obstacles");
    expectInt(p.countOfEnemysToSpawn, row.enemies, "enemies");
    expectInt(p.countOfObjsToSpawnPerArea, row.objects, "objects");
    expectInt(p.countOfRainbowGlassesToSpawn, row.glasses, "glasses");
    if (row.seconds < 0) {
        EXPECT_FALSE(p.StartTime.has_value()) << "time at level " << row.level;
    } else {
        // The times are small whole numbers, which a float holds exactly, so no tolerance is
        // needed.
        EXPECT_EQ(p.StartTime, std::optional<float>(static_cast<float>(row.seconds)))
            << "time at level " << row.level;
    }
}

TEST(LevelTable, WorkedExamples) {
    // The pairs 110 and 111, and 160 and 161, straddle a step inside a band: the first lowers only
    // the time, from 90 to 85, while the second also raises the glasses from 12 to 14.
    const Row rows[] = {
        {1, -1, -1, -1, -1, -1},  // the scene's values stand
        {9, 5, 2, -1, 5, -1},    {10, 6, 3, 2, 1, -1},      {110, 7, 4, 2, 12, 90},
        {111, 7, 4, 2, 12, 85},  {160, 8, 4, 2, 12, 60},    {161, 8, 4, 2, 14, 57},
        {250, 8, 5, 3, 6, 100},  {5000, 3, 12, 2, 18, 140},
    };
    for (const Row& row : rows) {
        ExpectRow(row);
    }
}

TEST(LevelTable, BandsOfUnequalWidthAreExact) {
    // Steps inside a band need not be equally wide. From 20 to 39 the glasses change at 26, 32 and
    // 37, giving widths of 6, 6, 5 and 3 levels. From 200 on they grow by 2 every 21 levels, so
    // 284 is 200 plus four steps and has 2 + 8 = 10 glasses. The count can also fall at a band
    // edge, from 14 at level 39 to 2 at level 40.
    const Row rows[] = {
        {2, -1, -1, -1, 2, -1},    {3, -1, -1, -1, 3, -1},       {4, -1, -1, -1, 4, -1},
        {5, 5, 2, -1, 1, -1},      {19, 6, 3, 2, 10, -1},        {20, 7, 3, 2, 11, -1},
        {25, 7, 3, 2, 11, -1},     {26, 7, 3, 2, 12, -1},        {31, 7, 3, 2, 12, -1},
        {32, 7, 3, 2, 13, -1},     {36, 7, 3, 2, 13, -1},        {37, 7, 3, 2, 14, -1},
        {39, 7, 3, 2, 14, -1},     {40, 7, 4, 2, 2, -1},         {45, 7, 4, 2, 2, -1},
        {46, 7, 4, 2, 4, -1},      {69, 7, 4, 2, 10, -1},        {70, 7, 4, 2, 11, -1},
        {75, 7, 4, 2, 11, -1},     {76, 7, 4, 2, 12, -1},        {79, 7, 4, 2, 12, -1},
        {80, 7, 4, 2, 6, 110},     {85, 7, 4, 2, 6, 110},        {86, 7, 4, 2, 8, 100},
        {92, 7, 4, 2, 10, 95},     {98, 7, 4, 2, 12, 90},        {99, 7, 4, 2, 12, 90},
        {100, 7, 4, 2, 12, 90},    {122, 7, 4, 2, 12, 80},       {133, 7, 4, 2, 12, 75},
        {143, 7, 4, 2, 12, 75},    {144, 7, 4, 2, 12, 70},       {149, 7, 4, 2, 12, 70},
        {150, 8, 4, 2, 12, 60},    {172, 8, 4, 2, 16, 55},       {183, 8, 4, 2, 18, 52},
        {194, 8, 4, 2, 20, 50},    {199, 8, 4, 2, 20, 50},       {200, 8, 5, 3, 2, 100},
        {220, 8, 5, 3, 2, 100},    {221, 8, 5, 3, 4, 100},       {284, 8, 5, 3, 10, 100},
        {299, 8, 5, 3, 10, 100},   {300, 8, 6, 3, 8, 120},       {384, 8, 6, 3, 16, 120},
        {399, 8, 6, 3, 16, 120},   {400, 8, 6, 3, 10, 120},      {421, 8, 6, 3, 11, 115},
        {442, 8, 6, 3, 12, 110},   {463, 8, 6, 3, 13, 105},      {484, 8, 6, 3, 14, 100},
        {499, 8, 6, 3, 14, 100},   {500, 7, 7, 3, 9, 130},       {521, 7, 7, 3, 10, 130},
        {542, 7, 7, 3, 12, 130},   {563, 7, 7, 3, 14, 130},      {584, 7, 7, 3, 18, 130},
        {599, 7, 7, 3, 18, 130},   {600, 6, 8, 3, 4, 140},       {641, 6, 8, 3, 6, 140},
        {699, 6, 8, 3, 12, 140},   {700, 6, 9, 3, 2, 140},       {799, 6, 9, 3, 10, 140},
        {800, 5, 10, 4, 4, 140},   {884, 5, 10, 4, 12, 140},     {899, 5, 10, 4, 12, 140},
        {900, 4, 11, 5, 6, 140},   {984, 4, 11, 5, 14, 140},     {999, 4, 11, 5, 14, 140},
        {1000, 3, 12, 2, 18, 140}, {INT_MAX, 3, 12, 2, 18, 140},
    };
    for (const Row& row : rows) {
        ExpectRow(row);
    }
}

TEST(LevelTable, LevelsBelowOneWriteNothing) {
    // INT_MIN is included because subtracting a band start from it would overflow.
    for (int level : {0, -1, -400, INT_MIN}) {
        ExpectRow({level, -1, -1, -1, -1, -1});
    }
}

}  // namespace
