#pragma once
// Frame time of the current engine: scaled and unscaled steps, totals, frame count and scale.
namespace Platform {

struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;           // scaled seconds since start
    double unscaledTime = 0;   // unscaled seconds since start
    long long frameCount = 0;
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall never becomes one huge step
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float Elapsed();          // scaled time since start
    static float UnscaledElapsed();  // unscaled time since start
    static long long FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace Platform
