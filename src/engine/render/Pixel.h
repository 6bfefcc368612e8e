#pragma once

#include <cstdint>

namespace engine {

/// Four bytes of one pixel as read back from a picture.
struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Pixel&) const = default;
};

}  // namespace engine
