#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// One SplitMix64 step: advances the counter and returns its mixed value.
constexpr std::uint64_t SplitMix64(std::uint64_t& counter) {
    counter += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Enough for a bounded draw to be unbiased but with chance below 2^-64 (each redraw ≤ 1/2).
constexpr int kMaxRedraws = 64;

}  // namespace

Random::Random()
    : Random((static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()) {}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t counter = seed;
    for (std::uint64_t& word : state_) {
        word = SplitMix64(counter);
    }
}

std::uint64_t Random::Bits() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // b − a is at most 2^32 − 1, so the span and a 32-bit draw times it fit in 64 bits.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t product = (Bits() >> 32) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        // 2^32 mod span low products would map one value more often than the others: redraw them.
        const std::uint64_t threshold = ((std::uint64_t{1} << 32) - span) % span;
        for (int redraw = 0; redraw < kMaxRedraws && (product & 0xFFFFFFFFull) < threshold;
             ++redraw) {
            product = (Bits() >> 32) * span;
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Value() {
    constexpr std::uint64_t kMax = (std::uint64_t{1} << 24) - 1;
    return static_cast<float>(Bits() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
    if (!(b > a)) {
        return a;
    }
    // Two statements, so no compiler fuses the multiply and the add into one rounding on some
    // machines and not on others (clang does within an expression where the CPU has FMA).
    const float offset = (b - a) * Value();
    const float value = a + offset;
    return value > b ? b : value;
}

}  // namespace engine
