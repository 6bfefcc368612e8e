#include "engine/core/DecimalText.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <system_error>
#include <version>

#if !(defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L)
#include <locale>
#include <sstream>
#include <string>
#endif

namespace engine {

namespace {

// What both readers below would take differently if let through: a stream skips blanks and
// takes '+', "inf", "nan" and (in some libraries) hexadecimal; from_chars takes "inf" and "nan".
bool LooksDecimal(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const char first = text.front();
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    const bool sign = first == '-' && text.size() > 1;
    if (!digitOrPoint && !sign) {
        return false;
    }
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
    if (!LooksDecimal(text)) {
        return std::nullopt;
    }
    double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
#else
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    stream >> value;
    // The whole text must be the number: a stream stops quietly at the first character it cannot
    // use, which peek() then shows.
    if (stream.fail() || stream.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
#endif
    // Streams refuse magnitudes below double's normal range where from_chars takes them: refused
    // by both, so the answer does not depend on the library.
    if (!std::isfinite(value) || (value != 0.0 && std::fabs(value) < DBL_MIN)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
