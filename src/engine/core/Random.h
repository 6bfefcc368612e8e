#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The seedable uniform random source of a scene. Same seed, same sequence.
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

    /// An integer from a to b − 1; a when b ≤ a.
    int Range(int a, int b);
    /// A float from a to b, both ends included; a when b ≤ a.
    float Range(float a, float b);
    /// A float from 0 to 1 inclusive.
    float Value();

private:
    std::uint64_t seed_ = 0;
    std::mt19937_64 engine_;
};

}  // namespace engine
