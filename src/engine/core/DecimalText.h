#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The double a whole text spells in the C locale's decimal form ("-1.5", "2e-3", "7"): no
/// leading blanks, no leading '+', no hexadecimal, nothing after the number. None for any other
/// text or for a magnitude beyond double's range or, but for zero, below its normal range. Same
/// answer with every standard library: those without a floating-point std::from_chars (libc++
/// before 20, as on phones) read it through a stream in the classic locale instead, so the user's
/// locale never turns '.' into ','.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace engine
