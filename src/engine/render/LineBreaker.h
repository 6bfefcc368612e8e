#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Breaks text into lines for drawing: at every "\n", and, given a width, between words so each
/// line stays within it. A word wider than the width on its own breaks between its letters (whole
/// UTF-8 characters, at least one per line). Spaces at a break are dropped; others are kept.
class LineBreaker {
public:
    /// Width in pixels of a piece of text as it would be drawn.
    using Measure = std::function<int(std::string_view)>;

    /// The lines of text; width 0 or less breaks only at "\n". An empty text is one empty line.
    static std::vector<std::string> Break(std::string_view text, int width, const Measure& measure);
};

}  // namespace engine
