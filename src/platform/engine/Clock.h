#pragma once
// The local wall clock. Nothing in the game reads the system clock directly; tests set a
// fake clock that advances with the frames.
#include "platform/engine/DateTime.h"

namespace Platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;     // local time
    virtual DateTime UtcNow() const = 0;
    // Called by the engine every frame with the unscaled step.
    virtual void OnFrame(double unscaledSeconds) {}
};

class SystemClock : public Clock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
};

// A settable clock; by default it advances by each frame's unscaled step.
class FakeClock : public Clock {
public:
    explicit FakeClock(DateTime start = DateTime::FromParts(2026, 1, 5, 12, 0, 0)) : now(start) {}
    DateTime Now() const override { return now; }
    DateTime UtcNow() const override { return now.AddHours(-utcOffsetHours); }
    void OnFrame(double unscaledSeconds) override {
        if (followFrames) now = now.AddSeconds(unscaledSeconds);
    }
    void Set(DateTime t) { now = t; }
    void Advance(double seconds) { now = now.AddSeconds(seconds); }
    bool followFrames = true;
    double utcOffsetHours = 0;

private:
    DateTime now;
};

}  // namespace Platform
