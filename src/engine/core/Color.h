#pragma once

#include <cstdint>

namespace engine {

/// A colour with straight (not premultiplied) alpha; each channel from 0 to 1. Sprites and widgets
/// multiply their pictures by it, so white leaves a picture as drawn and alpha 0 hides it.
struct Color {
    /// Red, green, blue and alpha (0: transparent), each from 0 to 1.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    /// Opaque white.
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    /// The colour of 0xRRGGBB with the given alpha.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xFFu) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFFu) / 255.0f,
                static_cast<float>(rgb & 0xFFu) / 255.0f, alpha};
    }

    /// Channel-wise product (tinting a tinted picture).
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;

    /// A channel as a byte, clamped to [0, 255] and rounded.
    static constexpr std::uint8_t ToByte(float channel) {
        const float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
};

}  // namespace engine
