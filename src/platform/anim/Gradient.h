#pragma once
// A colour gradient over 0..1: colour keys give red, green and blue, alpha keys give opacity,
// each blended on its own so fades and tints can be authored separately.
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct GradientColorKey {
    Color color;  // its alpha is ignored: opacity comes from the alpha keys
    float time = 0;
    constexpr bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    constexpr bool operator==(const GradientAlphaKey&) const = default;
};

enum class GradientMode {
    Blend,  // linear blend between neighbouring keys
    Fixed,  // each key's value holds from the previous key's time up to its own time
};

class Gradient {
public:
    Gradient() = default;  // white and opaque everywhere
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    Color Evaluate(float t) const;  // t is clamped to 0..1

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }

    GradientMode Mode() const { return mode; }
    void SetMode(GradientMode m) { mode = m; }

    bool operator==(const Gradient&) const = default;

private:
    std::vector<GradientColorKey> colorKeys;  // sorted by time; empty means white
    std::vector<GradientAlphaKey> alphaKeys;  // sorted by time; empty means opaque
    GradientMode mode = GradientMode::Blend;
};

}  // namespace Platform
