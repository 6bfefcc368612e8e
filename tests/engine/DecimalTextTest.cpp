// Decimal numbers read the same way whatever the standard library: the preferences, the launch
// options and the SVG reader all go through this one reader.
#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using engine::ParseDecimal;

struct DecimalCase {
    std::string_view text;
    std::optional<double> expected;
};

const DecimalCase kCases[] = {
    {"0", 0.0},
    {"7", 7.0},
    {"-1.5", -1.5},
    {".25", 0.25},
    {"3.", 3.0},
    {"2e-3", 0.002},
    {"1E+2", 100.0},
    {"0.1", 0.1},
    {"2.5e-308", 2.5e-308},
    {"0e-999", 0.0},
    // Not a whole number in the C locale's form:
    {"", std::nullopt},
    {"-", std::nullopt},
    {"+5", std::nullopt},
    {" 5", std::nullopt},
    {"5 ", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5px", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e", std::nullopt},
    {"1e400", std::nullopt},
    {"1e-310", std::nullopt},  // below double's normal range, which not every library reads
    {"--1", std::nullopt},
};

TEST(DecimalText, ReadsWholeDecimalNumbersOnly) {
    for (const DecimalCase& c : kCases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
