#pragma once
// The engine's seedable random source (splitmix64 + xoshiro256**), the same sequence on every
// machine for the same seed.
#include <cstdint>

namespace Platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] inclusive.
    float Range(float min, float max);
    float Value();  // [0, 1]

private:
    uint64_t s[4];
};

}  // namespace Platform
