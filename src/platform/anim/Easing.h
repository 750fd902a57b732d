#pragma once
// The usual easing formulas, chosen by an enum so documents can name them ("InOutQuad").
// Tweens and interpolations feed a progress of 0..1 and get the eased progress back.
#include <optional>
#include <string_view>

namespace Platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,            // overshoot slightly past 0 or 1
    InElastic, OutElastic, InOutElastic,  // oscillate past 0 or 1
    InBounce, OutBounce, InOutBounce,
};

class Easing {
public:
    // Eased progress for t in 0..1 (t is clamped); every ease maps 0 to 0 and 1 to 1.
    static float Evaluate(Ease ease, float t);
    // The bare formula at any t, neither clamped nor pinned (2 gives 4 for InQuad).
    static float Formula(Ease ease, float t);

    static std::string_view Name(Ease ease);  // "InOutQuad"
    // The ease with this name, ignoring letter case; empty when there is none.
    static std::optional<Ease> FromName(std::string_view name);
    // As FromName, but logs a warning naming the text and falls back when the name is unknown.
    static Ease FromNameOr(std::string_view name, Ease fallback);
};

}  // namespace Platform
