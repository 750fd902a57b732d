#pragma once
// Frame-stepped interpolation of a number, a 3-vector or a colour along a curve. Each routine
// reports start + (end - start) * curve(t) with t = 0 at once, then once per frame with t grown by
// the scaled frame time times speed (1/seconds), and the exact end value on the first frame t
// reaches 1, followed by endFeedback. The mix is not clamped: a curve above 1 overshoots the end.
// A time scale of 0 freezes t. The caller starts the routine on its own component, so stopping
// that component's routines halts the interpolation where it is (no end value, no endFeedback).
#include <functional>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace VeskPack::Help {

class Lerper {
public:
    using EndFeedback = std::function<void()>;

    // The float and colour forms need a feedback; without one they log an error and end at once.
    static Platform::Routine LerpFloatIE(float startVal, float endVal, float speed, Platform::AnimationCurve curve,
                                         std::function<void(float)> feedback, EndFeedback endFeedback = {});
    // A missing feedback is skipped; all three components share the curve value.
    static Platform::Routine LerpVector3IE(Platform::Vec3 startVal, Platform::Vec3 endVal, float speed,
                                           Platform::AnimationCurve curve, std::function<void(Platform::Vec3)> feedback,
                                           EndFeedback endFeedback = {});
    static Platform::Routine LerpColorIE(Platform::Color startVal, Platform::Color endVal, float speed,
                                         Platform::AnimationCurve curve, std::function<void(Platform::Color)> feedback,
                                         EndFeedback endFeedback = {});

    // Stops the routine in `routine` on the owner, starts a new LerpVector3IE there and keeps its handle.
    static void LerpVector3(Platform::RoutineHandle& routine, Platform::Component& owner, Platform::Vec3 startVal,
                            Platform::Vec3 endVal, float speed, Platform::AnimationCurve curve,
                            std::function<void(Platform::Vec3)> feedback, EndFeedback endFeedback = {});
};

}  // namespace VeskPack::Help
