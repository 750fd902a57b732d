#pragma once
// A smooth path through control points, open or closed, addressed by the fraction 0..1 of its
// length (not of its parameter), so an object moved at a steady fraction rate moves at a steady speed.
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

enum class SplineType {
    CatmullRom,  // passes through every point; tangents come from the neighbours
    Bezier,      // cubic segments shaped by each point's handles
    Linear,      // straight segments between the points
};

struct SplinePoint {
    Vec3 position;
    Vec3 handleIn;   // Bezier only: offset from position towards the previous point
    Vec3 handleOut;  // Bezier only: offset from position towards the next point
    constexpr bool operator==(const SplinePoint&) const = default;
};

class Spline {
public:
    Spline() = default;
    Spline(SplineType type, std::vector<SplinePoint> points, bool closed);
    static Spline CatmullRom(const std::vector<Vec3>& points, bool closed);
    static Spline Linear(const std::vector<Vec3>& points, bool closed);

    Vec3 Evaluate(float fraction) const;  // point at this fraction of the length
    Vec3 Tangent(float fraction) const;   // unit direction of travel there (zero if the spline has no extent)
    float Length() const { return length; }
    // Fraction of the point on the spline closest to p.
    float NearestFraction(Vec3 p) const;

    SplineType Type() const { return type; }
    bool Closed() const { return closed; }
    int PointCount() const { return static_cast<int>(points.size()); }
    const SplinePoint& Point(int index) const { return points[index]; }
    const std::vector<SplinePoint>& Points() const { return points; }
    void SetPoints(std::vector<SplinePoint> newPoints);
    void SetPointPosition(int index, Vec3 position);  // out-of-range indices are ignored
    void SetType(SplineType newType);
    void SetClosed(bool isClosed);

    static constexpr int SamplesPerSegment = 32;  // arc-length table resolution

private:
    struct Sample {
        float distance;  // arc length from the start up to this sample
        int segment;
        float u;  // curve parameter within the segment, 0..1
        Vec3 position;
    };

    int SegmentCount() const;
    Vec3 SegmentPoint(int segment, float u) const;
    Vec3 SegmentDerivative(int segment, float u) const;
    void Rebuild();
    float WrapFraction(float fraction) const;
    // The segment and parameter at a distance along the spline, found in the arc-length table.
    void Locate(float distance, int& segment, float& u) const;

    SplineType type = SplineType::CatmullRom;
    bool closed = false;
    std::vector<SplinePoint> points;
    std::vector<Sample> table;
    float length = 0;
};

// Where an object following a path is, as a fraction of the path, and how it advances.
// Kept apart from the scene so the follower component and tests share the same rule.
class PathFollowerState {
public:
    float Fraction() const { return fraction; }
    void SetFraction(float f, bool closed);  // wraps into 0..1 on a closed path, clamps on an open one

    // Moves by speed * dt / length (speed in units per second, negative runs backwards).
    // A closed path wraps around; an open one stops at its ends. True when this step ran into an
    // end of an open path (and on every step that keeps pushing against it); a zero-length path never moves.
    bool Advance(float speed, float dt, float length, bool closed);
    bool Advance(float speed, float dt, const Spline& spline) {
        return Advance(speed, dt, spline.Length(), spline.Closed());
    }

private:
    float fraction = 0;
};

}  // namespace Platform
