#include "engine/core/Random.h"

namespace engine {

Random::Random() : Random(std::random_device{}()) {}

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // Wide arithmetic so ranges spanning most of int do not overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    std::uniform_int_distribution<std::uint64_t> distribution(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(a) +
                            static_cast<std::int64_t>(distribution(engine_)));
}

float Random::Value() {
    // 24 random bits over 2^24 − 1 reach both 0 and 1 exactly.
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(engine_() >> 40) / static_cast<float>(kMax);
}

float Random::Range(float a, float b) {
    if (!(b > a)) {
        return a;
    }
    const float value = a + (b - a) * Value();
    return value > b ? b : value;
}

}  // namespace engine
