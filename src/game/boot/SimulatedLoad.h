#pragma once
// The canned bar run of the loading screens: after an optional pause, one of the given curves,
// chosen at random, drives the bar from curve(0) to curve(1) over a fixed duration, so that a
// bar moves smoothly even when the real work finishes in a frame or reports no progress.
#include <functional>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

// A routine for the owner to start. Each frame set(curve(t)); t grows by frame time / duration;
// once t reaches 1, set(curve(1)) and stop. With no curves, a straight line from 0 to 1.
Platform::Routine CannedBarRun(std::vector<Platform::AnimationCurve> curves, float duration, float initialWait,
                               std::function<void(float)> set);

// The curves a screen uses when its document gives none: an ease-in-out, a quick start that
// slows down, and a slow start that catches up.
std::vector<Platform::AnimationCurve> DefaultLoadCurves();

}  // namespace Quillmere
