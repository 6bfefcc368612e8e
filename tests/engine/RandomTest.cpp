// The scene's random source gives the same numbers on every platform and standard library: the
// generator's first outputs and the mappings' results for fixed seeds are pinned here, worked out
// by hand from the published algorithms (SplitMix64 seeding, xoshiro256**, Lemire's bounded
// integers, 24-bit floats). A change to any of them changes every level a seed names.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Random;

struct FirstBits {
    std::uint64_t seed;
    std::vector<std::uint64_t> bits;
};

TEST(Random, GeneratorGivesTheKnownFirstOutputs) {
    const FirstBits cases[] = {
        {0, {0x99ec5f36cb75f2b4, 0xbf6e1f784956452a, 0x1a5f849d4933e6e0, 0x6aa594f1262d2d2c}},
        {77, {0x7075f9263cea6413, 0x3a18ddc129890628, 0x94ce2caa75f79b2e, 0xf5a78dd5e5d6f62d}},
        {UINT64_MAX,
         {0x8f5520d52a7ead08, 0xc476a018caa1802d, 0x81de31c0d260469e, 0xbf658d7e065f3c2f}},
    };
    for (const FirstBits& c : cases) {
        Random random(c.seed);
        for (const std::uint64_t expected : c.bits) {
            EXPECT_EQ(random.Bits(), expected) << "seed " << c.seed;
        }
        EXPECT_EQ(random.CurrentSeed(), c.seed);
    }
}

struct FirstInts {
    const char* name;
    int a;
    int b;
    std::vector<int> values;  // from seed 77
};

TEST(Random, BoundedIntegersGiveTheKnownFirstValues) {
    const FirstInts cases[] = {
        {"small span", 0, 10, {4, 2, 5, 9, 4, 1, 0, 6, 5, 4, 9, 1}},
        {"negative ends", -5, 3, {-2, -4, -1, 2, -2, -4, -5, 0}},
        {"widest span", INT_MIN, INT_MAX, {-260703963, -1172775488, 349056169, 1973915092}},
        // Half of all draws are redrawn over this span: the first, fourth and sixth here.
        {"span 2^31 + 1",
         INT_MIN,
         1,
         {-1660129568, -899213739, -1124675104, -2001105737, -739536330, -962104961}},
    };
    for (const FirstInts& c : cases) {
        Random random(77);
        for (const int expected : c.values) {
            EXPECT_EQ(random.Range(c.a, c.b), expected) << c.name;
        }
    }
}

TEST(Random, FloatsAreTheTopTwentyFourBitsOfADraw) {
    Random random(1);
    constexpr float kSteps = 16777215.0f;  // 2^24 − 1
    for (const std::uint32_t top : {11793071u, 8731477u, 9631895u, 6565404u}) {
        EXPECT_EQ(random.Value(), static_cast<float>(top) / kSteps);
    }
    // Each call takes one draw, whatever it maps the draw to.
    Random mixed(77);
    EXPECT_EQ(mixed.Range(0, 10), 4);
    EXPECT_EQ(mixed.Value(), 3807453.0f / kSteps);
    EXPECT_EQ(mixed.Range(3, 4), 3);
    EXPECT_EQ(mixed.Range(-100, 100), 91);
}

struct IntBounds {
    int a;
    int b;
    int low;   // smallest value allowed
    int high;  // largest value allowed
};

TEST(Random, BoundedIntegersStayInsideTheirEnds) {
    const IntBounds cases[] = {
        {0, 1, 0, 0},
        {0, 2, 0, 1},
        {-3, 4, -3, 3},
        {5, 5, 5, 5},  // empty: a
        {7, 2, 7, 7},  // reversed: a
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (const IntBounds& c : cases) {
        Random random(2024);
        bool sawLow = false;
        bool sawHigh = false;
        for (int i = 0; i < 400; ++i) {
            const int value = random.Range(c.a, c.b);
            ASSERT_GE(value, c.low) << c.a << ".." << c.b;
            ASSERT_LE(value, c.high) << c.a << ".." << c.b;
            sawLow |= value == c.low;
            sawHigh |= value == c.high;
        }
        // Small spans reach both ends in 400 draws; the widest cannot be expected to.
        if (static_cast<long long>(c.high) - c.low < 8) {
            EXPECT_TRUE(sawLow && sawHigh) << c.a << ".." << c.b;
        }
    }
}

TEST(Random, FloatsStayInsideTheirEnds) {
    struct FloatBounds {
        float a;
        float b;
    };
    const FloatBounds cases[] = {
        {0.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0000001f}, {-1e30f, 1e30f}, {3.0f, 3.0f},
    };
    for (const FloatBounds& c : cases) {
        Random random(5);
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(c.a, c.b);
            ASSERT_GE(value, c.a) << c.a << ".." << c.b;
            ASSERT_LE(value, c.b) << c.a << ".." << c.b;
        }
    }
    Random random(5);
    EXPECT_EQ(random.Range(2.0f, 1.0f), 2.0f);  // reversed: a
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(random.Range(0.0f, nan), 0.0f);
}

TEST(Random, SeedRestartsTheSequence) {
    Random random(9);
    const std::uint64_t first = random.Bits();
    random.Bits();
    random.Seed(9);
    EXPECT_EQ(random.Bits(), first);
    random.Seed(10);
    EXPECT_NE(random.Bits(), first);
}

}  // namespace
