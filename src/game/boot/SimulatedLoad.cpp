/*
 * Plays a made-up progress curve into a setter, frame by frame, and supplies three default curves.
 * It knows nothing of real loading: the owner passes the setter and must stop the routine before
 * whatever the setter uses goes away.
 */
#include "game/boot/SimulatedLoad.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace Quillmere {

std::vector<Platform::AnimationCurve> DefaultLoadCurves() {
    using Platform::AnimationCurve;
    using Platform::Keyframe;
    std::vector<AnimationCurve> curves;
    curves.push_back(AnimationCurve::EaseInOut(0, 0, 1, 1));
    curves.push_back(AnimationCurve({Keyframe{0, 0, 2.2f, 2.2f}, Keyframe{0.5f, 0.8f, 0.6f, 0.6f}, Keyframe{1, 1, 0.2f, 0.2f}}));
    curves.push_back(AnimationCurve({Keyframe{0, 0, 0.3f, 0.3f}, Keyframe{0.6f, 0.3f, 1, 1}, Keyframe{1, 1, 2.5f, 2.5f}}));
    return curves;
}

// The curves come by value because the routine keeps a pointer into them across its waits.
Platform::Routine CannedBarRun(std::vector<Platform::AnimationCurve> curves, float duration, float initialWait,
                               std::function<void(float)> set) {
    if (initialWait > 0) co_await Platform::WaitSeconds(initialWait);
    Platform::AnimationCurve line = Platform::AnimationCurve::Linear(0, 0, 1, 1);
    const Platform::AnimationCurve* curve = &line;
    if (!curves.empty()) curve = &curves[static_cast<size_t>(Platform::Engine::Get().GetRandom().Range(0, static_cast<int>(curves.size())))];
    float t = 0;
    // With a duration of 2 seconds and frames of 0.1, t grows by 0.05 a frame, about 20 steps in
    // all.
    while (t < 1) {
        set(std::clamp(curve->Evaluate(t), 0.0f, 1.0f));
        // A zero or negative duration ends the run at once rather than never.
        t += duration > 0 ? Platform::Time::DeltaTime() / duration : 1;
        co_await Platform::WaitFrames(1);
    }
    set(std::clamp(curve->Evaluate(1), 0.0f, 1.0f));
}

}  // namespace Quillmere
