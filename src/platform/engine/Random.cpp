/*
 * Expands one seed into four state words that Next() advances; the integer and float draws all
 * derive from it.
 */
#include "platform/engine/Random.h"

namespace Platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
// k must be 1 to 63, since shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // The four outputs differ, which rules out the all-zero state Next() could never leave.
    for (auto& v : s) v = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened because the span can overflow int; (-2, 3) gives 5, so results run -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// Keeps the top 24 bits; 0xFFFFFF yields exactly 1.
float Random::Value() { return static_cast<float>((Next() >> 40) / double((1ULL << 24) - 1)); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Platform
