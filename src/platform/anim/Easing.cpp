/*
 * Maps a progress value to an eased one through a formula chosen by enum, and converts between the
 * enum and its names. Evaluate is the guarded entry: it clamps, pins both ends and then calls
 * Formula, which does the bare arithmetic. The in-out forms squeeze the "in" shape into the first
 * half and the "out" shape into the second. Name and FromName share one table indexed by enum
 * value, and FromNameOr adds a logged fallback for names read from text.
 */
#include "platform/anim/Easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace Platform {

namespace {

// Order must match the Ease enum, since the index is the enum value. The assertion below checks
// only the count, so two swapped entries would still compile.
constexpr std::array<std::string_view, 31> names = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(names.size() == static_cast<size_t>(Ease::InOutBounce) + 1, "one name per ease");

constexpr float back1 = 1.70158f;           // the classic 10% overshoot
constexpr float back2 = back1 * 1.525f;     // the same overshoot for the in-out form
constexpr float elastic1 = 2 * Pi / 3;      // period of the in and out elastic
constexpr float elastic2 = 2 * Pi / 4.5f;   // period of the in-out elastic

float InPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPower(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// The two halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Four parabolas joined end to end: each branch shifts t to the centre of its own arc and adds
// that arc's lowest height. At t = 0.5 the second branch applies: t becomes about -0.0455, and
// 0.015625 + 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // NaN becomes 0 first, so it cannot pass through the clamp into the formulas.
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    // The exponential and elastic forms only approach their ends; pin them so every ease is exact there.
    if (t == 0.0f || t == 1.0f) return t;
    return Formula(ease, t);
}

float Easing::Formula(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        // At t = 0 this gives 2^-10, about 0.001, rather than 0, which is why Evaluate pins the
        // ends.
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // The root is real only for t in -1..1; the other circular forms have similar limits,
        // which matter to direct callers of Formula.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        // The negative square term wins early on, so the curve first dips below 0: t = 0.5 gives
        // about 0.338 - 0.425 = -0.088.
        case Ease::InBack: return (back1 + 1) * t * t * t - back1 * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (back1 + 1) * u * u * u + back1 * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4 * t * t * ((back2 + 1) * 2 * t - back2)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((back2 + 1) * (2 * t - 2) + back2) + 2) / 2;
        // The power of two is an envelope that grows towards 1 while the sine swings inside it. At
        // t = 1 the sine's argument is -Pi / 2, so the result is 1.
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * elastic1);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * elastic1) + 1;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * elastic2)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * elastic2)) / 2 + 1;
        // The "in" bounce is the "out" bounce turned around in both axes: t = 0.5 gives 1 -
        // 0.765625 = 0.234375.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only for a value outside the enum; it acts as Linear, matching the name that Name
    // gives such a value.
    return t;
}

std::string_view Easing::Name(Ease ease) {
    // A negative enum value turns into a huge index here, so the single upper bound check covers
    // both sides.
    auto index = static_cast<size_t>(ease);
    return index < names.size() ? names[index] : std::string_view("Linear");
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (SameIgnoringCase(names[i], name)) return static_cast<Ease>(i);
    return std::nullopt;
}

Ease Easing::FromNameOr(std::string_view name, Ease fallback) {
    if (auto ease = FromName(name)) return *ease;
    Log::Warning("Easing: unknown ease \"" + std::string(name) + "\", using " + std::string(Name(fallback)));
    return fallback;
}

}  // namespace Platform
