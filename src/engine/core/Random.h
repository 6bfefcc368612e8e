#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// The seedable uniform random source of a scene. Same seed, same sequence, on every platform and
/// with every standard library: the generator and the mappings below are the engine's own, fixed
/// bit for bit, because a seed names a level and levels are shared between phones and desktops.
///
/// Generator: xoshiro256** (Blackman and Vigna), its 256-bit state filled from the seed by four
/// SplitMix64 steps. Any seed gives a usable state: SplitMix64 never yields four zero words in a
/// row, the one state xoshiro cannot leave.
///
/// Changing any of this changes the level every seed gives.
class Random {
public:
    /// Starts from a seed drawn from the system when none is given.
    Random();
    /// Starts from a fixed seed.
    explicit Random(std::uint64_t seed);

    /// Restarts the sequence from seed.
    void Seed(std::uint64_t seed);
    /// The seed the current sequence started from.
    std::uint64_t CurrentSeed() const { return seed_; }

    /// The generator's next 64 bits as they stand.
    std::uint64_t Bits();
    /// An integer from a to b − 1, each equally likely; a when b ≤ a. Lemire's multiply-and-shift
    /// of the top 32 bits of a draw, redrawing the few products that would favour some values.
    /// Each redraw happens with chance at most 1/2 and the redraws stop after 64 (a chance below
    /// 2^-64), taking the last product then.
    int Range(int a, int b);
    /// A float from a to b, both ends included: a + (b − a) × Value(), never above b; a when
    /// b ≤ a or either end is not a number.
    float Range(float a, float b);
    /// A float from 0 to 1, both ends included: the top 24 bits of a draw over 2^24 − 1, so the
    /// 2^24 values are evenly spaced and exact in a float.
    float Value();

private:
    std::uint64_t seed_ = 0;
    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
