#pragma once
// The plain easing formulas that UI code and scene effects call by name. Each is the engine's
// easing formula of the same shape (one copy of each), applied to any x without clamping.
namespace VeskPack::Help {

class EasingFunctions {
public:
    static float Linear(float x);          // x
    static float Squared(float x);         // x^2
    static float InverseSquared(float x);  // 1 - (1 - x)^2
    static float SmoothSquared(float x);   // 2x^2 below 0.5, else 1 - 2(1 - x)^2
    static float Cube(float x);            // x^3
};

}  // namespace VeskPack::Help
