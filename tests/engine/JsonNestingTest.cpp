#include "engine/core/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonNesting, CountsBracketsOutsideStringsAndStopsPastTheLimit) {
    const struct {
        std::string text;
        int limit;
        int depth;
    } cases[] = {
        {"3", 8, 0},
        {"[]", 8, 1},
        {R"({"a": [1, {"b": []}]})", 8, 4},
        {R"([[], [[]], []])", 8, 3},
        // Brackets in strings, escaped quotes and escaped backslashes are text.
        {R"({"a": "[[[{{{"})", 8, 1},
        {R"({"a": "\"[[["})", 8, 1},
        {R"({"a": "\\", "b": [[]]})", 8, 3},
        // Unbalanced closers never make the depth negative.
        {"]]][", 8, 1},
        // Past the limit the count stops at limit + 1, however deep the text goes.
        {std::string(100'000, '['), 8, 9},
        {std::string(9, '{'), 8, 9},
        {std::string(8, '{'), 8, 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::JsonNestingDepth(c.text, c.limit), c.depth) << c.text.substr(0, 40);
    }
}

}  // namespace
