/*
 * Keeps keyframes sorted by time and evaluates the curve between them. Evaluate handles the short
 * cases, maps the time into the key range through WrapTime, finds the two keys around it by binary
 * search and blends them in EvaluateSegment. SetKeys and AddKey maintain the order that search
 * relies on.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace Platform {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Constant(t0, t1, v1);
    // The outer tangents stay 0 because no segment uses them. From (0, 0) to (2, 4) the slope is
    // 2, and at t = 1 the blend gives 0.5 + 2 - 0.5 = 2, on the straight line.
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Constant(t0, t1, v1);
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({{t0, value, 0, 0}});
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> newKeys) {
    // A key without a finite time cannot be placed on the curve; drop it rather than poison the search.
    auto bad = std::remove_if(newKeys.begin(), newKeys.end(),
                              [](const Keyframe& k) { return !std::isfinite(k.time); });
    if (bad != newKeys.end()) {
        Log::Warning("AnimationCurve: dropped " + std::to_string(newKeys.end() - bad) +
                     " key(s) with a non-finite time");
        newKeys.erase(bad, newKeys.end());
    }
    // A stable sort keeps keys that share a time in their given order, so the last of them begins
    // the following segment and the value jumps there.
    std::stable_sort(newKeys.begin(), newKeys.end(), ByTime);
    keys = std::move(newKeys);
}

int AnimationCurve::AddKey(Keyframe key) {
    if (!std::isfinite(key.time)) return -1;
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // only place to look for an equal time.
    auto at = std::lower_bound(keys.begin(), keys.end(), key, ByTime);
    if (at != keys.end() && at->time == key.time) return -1;
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= KeyCount()) return;
    keys.erase(keys.begin() + index);
}

float AnimationCurve::Length() const { return keys.empty() ? 0.0f : keys.back().time; }

float AnimationCurve::WrapTime(float t) const {
    // Needs at least one key; Evaluate returns before this call when there are none.
    float first = keys.front().time, last = keys.back().time;
    float span = last - first;
    if (span <= 0) return first;
    // A time inside the range takes Clamp, which leaves it unchanged. With keys from 1 to 3, t =
    // 3.5 is 2.5 past the first key: Loop gives 1.5 and PingPong gives 2.5.
    WrapMode mode = t < first ? preWrap : (t > last ? postWrap : WrapMode::Clamp);
    switch (mode) {
        case WrapMode::Loop: return first + Mathf::Repeat(t - first, span);
        case WrapMode::PingPong: return first + Mathf::PingPong(t - first, span);
        case WrapMode::Clamp: break;
    }
    return Mathf::Clamp(t, first, last);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float t) const {
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;  // a step
    float dt = b.time - a.time;
    // The caller picks keys with different times, so dt is above zero. Tangents are slopes per
    // unit of time, hence their scaling by dt below.
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || std::isnan(t)) return keys.front().value;
    t = WrapTime(t);
    // Must come before the search: at or past the last key there is no later key to dereference.
    if (t >= keys.back().time) return keys.back().value;
    if (t <= keys.front().time) return keys.front().value;
    // First key strictly after t: its segment has a positive length even when keys share a time.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.time; });
    return EvaluateSegment(*(next - 1), *next, t);
}

}  // namespace Platform
