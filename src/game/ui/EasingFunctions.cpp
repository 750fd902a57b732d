/*
 * Forwards each named easing to the engine's formula of the matching shape, so no arithmetic lives
 * here.
 */
#include "game/ui/EasingFunctions.h"

#include "platform/anim/Easing.h"

namespace VeskPack::Help {
using Platform::Ease;
using Platform::Easing;

float EasingFunctions::Linear(float x) { return Easing::Formula(Ease::Linear, x); }
float EasingFunctions::Squared(float x) { return Easing::Formula(Ease::InQuad, x); }
float EasingFunctions::InverseSquared(float x) { return Easing::Formula(Ease::OutQuad, x); }
// x = 0.25 gives 2 * 0.0625 = 0.125, and x = 0.75 gives 0.875.
float EasingFunctions::SmoothSquared(float x) { return Easing::Formula(Ease::InOutQuad, x); }
float EasingFunctions::Cube(float x) { return Easing::Formula(Ease::InCubic, x); }

}  // namespace VeskPack::Help
