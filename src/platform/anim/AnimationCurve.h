#pragma once
// A keyframed curve as designers author it: keys of (time, value, in-tangent, out-tangent)
// joined by cubic Hermite segments. Used for easing, fades and anything driven over time.
#include <vector>

namespace Platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key; infinite makes the segment before it a step
    float outTangent = 0;  // slope leaving the key; infinite makes the segment after it a step
    constexpr bool operator==(const Keyframe&) const = default;
};

// What the curve does before its first key (pre-wrap) and after its last key (post-wrap).
enum class WrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time; non-finite times dropped

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);     // straight line
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents: 3s^2 - 2s^3
    static AnimationCurve Constant(float t0, float t1, float value);

    // Value at time t: 0 with no keys, the key's value with one key, Hermite in between,
    // and the wrap modes outside the key range.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    int KeyCount() const { return static_cast<int>(keys.size()); }
    void SetKeys(std::vector<Keyframe> newKeys);
    int AddKey(Keyframe key);  // index of the new key, or -1 if a key already sits at that time
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void RemoveKey(int index);  // out-of-range indices are ignored

    float Length() const;  // time of the last key (0 with no keys)

    WrapMode PreWrapMode() const { return preWrap; }
    WrapMode PostWrapMode() const { return postWrap; }
    void SetPreWrapMode(WrapMode mode) { preWrap = mode; }
    void SetPostWrapMode(WrapMode mode) { postWrap = mode; }

    bool operator==(const AnimationCurve&) const = default;

private:
    float WrapTime(float t) const;
    float EvaluateSegment(const Keyframe& a, const Keyframe& b, float t) const;

    std::vector<Keyframe> keys;
    WrapMode preWrap = WrapMode::Clamp;
    WrapMode postWrap = WrapMode::Clamp;
};

}  // namespace Platform
