#pragma once
// Mirrors a curve in time on 0..1: the slide-out of a panel is its slide-in played backwards.
#include "platform/anim/AnimationCurve.h"

namespace VeskPack::Help {

class InverseCurve {
public:
    // A new curve with each key at time 1 - time, the same value and both tangents negated
    // (exact for keys whose in- and out-tangents are equal).
    static Platform::AnimationCurve Get(const Platform::AnimationCurve& curve);
};

}  // namespace VeskPack::Help
