/*
 * Evaluates a colour gradient from two separate key lists, one for colour and one for opacity.
 * SetKeys, which the constructor also uses, clamps and sorts both lists, and Evaluate relies on
 * that order for its binary search. Sample does the lookup for either list, with white or full
 * opacity standing in for an empty one.
 */
#include "platform/anim/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Keys outside 0..1 or without a finite time are clamped so evaluation never sees NaN times.
template <class Key>
void Normalize(std::vector<Key>& keys) {
    for (Key& k : keys) k.time = std::isfinite(k.time) ? Mathf::Clamp01(k.time) : 0.0f;
    // A stable sort keeps keys with equal times in the order given, so two keys at one time form a
    // hard step with a predictable direction.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Blends the values of sorted keys at t; value(key) reads what is blended (a colour or an alpha).
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get value) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return value(keys.front());
    if (t >= keys.back().time) return value(keys.back());
    // The checks above leave t strictly between the first and last times, so next is neither the
    // first key nor the end, and next - 1 is valid.
    auto next = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float time) { return k.time < time; });
    if (mode == GradientMode::Fixed) return value(*next);
    const Key& prev = *(next - 1);
    float span = next->time - prev.time;
    // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25, a quarter of the way to the next value.
    float f = span > 0 ? (t - prev.time) / span : 1.0f;
    return value(prev) + (value(*next) - value(prev)) * f;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> newColorKeys, std::vector<GradientAlphaKey> newAlphaKeys) {
    Normalize(newColorKeys);
    Normalize(newAlphaKeys);
    colorKeys = std::move(newColorKeys);
    alphaKeys = std::move(newAlphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    Color rgb = Sample(colorKeys, t, mode, Color::White(), [](const GradientColorKey& k) { return k.color; });
    float alpha = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return rgb.WithAlpha(alpha);
}

}  // namespace Platform
