/*
 * Builds a time-mirrored copy of a curve, key by key.
 */
#include "game/ui/InverseCurve.h"

namespace VeskPack::Help {

Platform::AnimationCurve InverseCurve::Get(const Platform::AnimationCurve& curve) {
    std::vector<Platform::Keyframe> keys;
    keys.reserve(curve.Keys().size());
    // Running time backwards flips slopes: a key at 0.2 with slope 3 lands at 0.8 with slope -3.
    for (const Platform::Keyframe& k : curve.Keys()) keys.push_back({1 - k.time, k.value, -k.inTangent, -k.outTangent});
    return Platform::AnimationCurve(std::move(keys));
}

}  // namespace VeskPack::Help
