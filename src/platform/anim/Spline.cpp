/*
 * Turns control points into a path that is read by distance travelled, so equal steps of the
 * fraction cover roughly equal lengths. Rebuild samples the segments into a table of running
 * distances; the constructor and the setters here call it because queries depend on that table and
 * on length. A query wraps or clamps its fraction, scales it by length, lets Locate find the
 * segment and its parameter u, and has SegmentPoint compute the exact point. PathFollowerState
 * moves a fraction along such a path and takes the length and closed flag as arguments.
 */
#include "platform/anim/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Vectors too short to carry a direction give zero, which Tangent tests for to detect a cusp.
Vec3 Normalized(Vec3 v) {
    float l = v.Length();
    return l > 1e-6f ? v / l : Vec3{};
}

// Closest point to p on segment a-b, as the parameter 0..1 along it.
float ProjectOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    // Coincident end points have no direction to project on, so the first one is used instead of
    // dividing by zero.
    return len2 > 0 ? Mathf::Clamp01(Dot(p - a, ab) / len2) : 0.0f;
}

}  // namespace

Spline::Spline(SplineType type, std::vector<SplinePoint> points, bool closed)
    : type(type), closed(closed), points(std::move(points)) {
    Rebuild();
}

Spline Spline::CatmullRom(const std::vector<Vec3>& positions, bool closed) {
    std::vector<SplinePoint> pts;
    for (Vec3 p : positions) pts.push_back({p, {}, {}});
    return Spline(SplineType::CatmullRom, std::move(pts), closed);
}

Spline Spline::Linear(const std::vector<Vec3>& positions, bool closed) {
    std::vector<SplinePoint> pts;
    for (Vec3 p : positions) pts.push_back({p, {}, {}});
    return Spline(SplineType::Linear, std::move(pts), closed);
}

void Spline::SetPoints(std::vector<SplinePoint> newPoints) {
    points = std::move(newPoints);
    Rebuild();
}

void Spline::SetPointPosition(int index, Vec3 position) {
    // An index out of range is ignored and the table stays as it was.
    if (index < 0 || index >= PointCount()) return;
    points[index].position = position;
    Rebuild();
}

void Spline::SetType(SplineType newType) {
    type = newType;
    Rebuild();
}

void Spline::SetClosed(bool isClosed) {
    closed = isClosed;
    Rebuild();
}

// A closed path has one more segment, from the last point back to the first: 4 points give 4
// segments closed and 3 open. Fewer than 2 points give none.
int Spline::SegmentCount() const {
    int n = PointCount();
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Hermite form of both curve kinds: each segment runs p0 -> p1 with end tangents m0, m1.
Vec3 Spline::SegmentPoint(int segment, float u) const {
    int n = PointCount();
    const SplinePoint& a = points[segment];
    const SplinePoint& b = points[(segment + 1) % n];
    if (type == SplineType::Linear) return Vec3::Lerp(a.position, b.position, u);
    if (type == SplineType::Bezier) {
        // Handles are offsets from their own point, not positions.
        Vec3 c1 = a.position + a.handleOut, c2 = b.position + b.handleIn;
        float v = 1 - u;
        return a.position * (v * v * v) + c1 * (3 * v * v * u) + c2 * (3 * v * u * u) + b.position * (u * u * u);
    }
    // Catmull-Rom; an open end mirrors its neighbour so the path leaves the end point straight.
    auto at = [&](int i) {
        // The double modulo is needed because % keeps the sign in C++: with n = 4, i = -1 gives
        // -1, then 3.
        if (closed) return points[((i % n) + n) % n].position;
        if (i < 0) return points[0].position * 2 - points[1].position;
        if (i >= n) return points[n - 1].position * 2 - points[n - 2].position;
        return points[i].position;
    };
    Vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    float u2 = u * u, u3 = u2 * u;
    // The sum reduces to p1 at u = 0 and to p2 at u = 1, so the curve passes through its points;
    // p0 and p3 only shape the tangents.
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vec3 Spline::SegmentDerivative(int segment, float u) const {
    // A central difference is exact enough for a direction and keeps one formula per curve kind.
    constexpr float h = 1e-3f;
    // Near either end the difference becomes one-sided. For u in 0..1 the divisor stays at about
    // 0.001 or more, so it is never zero.
    float u0 = std::max(0.0f, u - h), u1 = std::min(1.0f, u + h);
    return (SegmentPoint(segment, u1) - SegmentPoint(segment, u0)) / (u1 - u0);
}

// Samples are evenly spaced in u, not in distance. A segment's u = 0 is stored only for the first
// one, because the others start where the previous segment's last sample lies, hence the + 1 in
// the reserve. With no segments the table stays empty, and the queries check for that.
void Spline::Rebuild() {
    table.clear();
    length = 0;
    int segments = SegmentCount();
    if (segments == 0) return;
    table.reserve(segments * SamplesPerSegment + 1);
    Vec3 previous = SegmentPoint(0, 0);
    table.push_back({0, 0, 0, previous});
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= SamplesPerSegment; ++i) {
            float u = static_cast<float>(i) / SamplesPerSegment;
            Vec3 p = SegmentPoint(s, u);
            length += Vec3::Distance(previous, p);
            table.push_back({length, s, u, p});
            previous = p;
        }
    }
}

float Spline::WrapFraction(float fraction) const {
    if (!std::isfinite(fraction)) return 0;
    if (!closed) return Mathf::Clamp01(fraction);
    // A closed path repeats, so 1.25 becomes 0.25 and -0.25 becomes 0.75.
    float f = fraction - std::floor(fraction);
    // A tiny negative fraction such as -1e-9 rounds to exactly 1 in float after the subtraction;
    // it must become 0 to stay below 1.
    return f >= 1 ? 0 : f;
}

// Finds the two samples around a distance and interpolates u between them. Between samples at
// distance 2 (u 0.25) and 4 (u 0.5) in one segment, distance 3 gives u 0.375. Needs a table that
// is not empty, as back() is read for distances at or past the end.
void Spline::Locate(float distance, int& segment, float& u) const {
    auto next = std::upper_bound(table.begin(), table.end(), distance,
                                 [](float d, const Sample& s) { return d < s.distance; });
    if (next == table.begin()) { segment = 0; u = 0; return; }
    if (next == table.end()) { segment = table.back().segment; u = table.back().u; return; }
    const Sample& a = *(next - 1);
    const Sample& b = *next;
    float span = b.distance - a.distance;
    float f = span > 0 ? (distance - a.distance) / span : 0;
    segment = b.segment;
    float startU = a.segment == b.segment ? a.u : 0.0f;  // the sample before a segment's first one ends the previous segment
    u = startU + (b.u - startU) * f;
}

Vec3 Spline::Evaluate(float fraction) const {
    if (points.empty()) return {};
    // A single point has no segments, so the path stays at that point for any fraction.
    if (table.empty()) return points[0].position;
    int segment;
    float u;
    Locate(WrapFraction(fraction) * length, segment, u);
    return SegmentPoint(segment, u);
}

Vec3 Spline::Tangent(float fraction) const {
    if (table.empty() || length <= 0) return {};
    int segment;
    float u;
    Locate(WrapFraction(fraction) * length, segment, u);
    Vec3 d = Normalized(SegmentDerivative(segment, u));
    if (d.Length() > 0) return d;
    // A cusp (coincident handles) has no derivative; use the direction between nearby points instead.
    float step = 1.0f / (SegmentCount() * SamplesPerSegment);
    float f = WrapFraction(fraction);
    return Normalized(Evaluate(std::min(1.0f, f + step)) - Evaluate(std::max(0.0f, f - step)));
}

// Searches the straight pieces between samples rather than the curve itself, so the result is
// approximate on curved paths and the cost grows with the table size. Squared distances are enough
// for comparing.
float Spline::NearestFraction(Vec3 p) const {
    if (table.size() < 2 || length <= 0) return 0;
    float bestDistance = std::numeric_limits<float>::max();
    float bestAlong = 0;
    for (size_t i = 1; i < table.size(); ++i) {
        const Sample& a = table[i - 1];
        const Sample& b = table[i];
        float t = ProjectOnSegment(p, a.position, b.position);
        Vec3 q = Vec3::Lerp(a.position, b.position, t);
        float d = Dot(p - q, p - q);
        // The strict comparison keeps the earliest of equally near places, for instance where the
        // path crosses itself.
        if (d < bestDistance) {
            bestDistance = d;
            bestAlong = a.distance + (b.distance - a.distance) * t;
        }
    }
    // On a closed path the very end is reported as 0, since it is the same point as the start.
    return WrapFraction(bestAlong / length);
}

void PathFollowerState::SetFraction(float f, bool closed) {
    if (!std::isfinite(f)) f = 0;
    if (closed) {
        f -= std::floor(f);
        fraction = f >= 1 ? 0 : f;
    } else {
        fraction = Mathf::Clamp01(f);
    }
}

bool PathFollowerState::Advance(float speed, float dt, float length, bool closed) {
    // Written as a negation so that a NaN length is rejected along with zero and negative ones.
    // The fraction stays unchanged.
    if (!(length > 0) || !std::isfinite(speed) || !std::isfinite(dt)) return false;
    // Speed is in path units per time unit, so it is divided by length. With length 10, fraction
    // 0.9, speed 4 and dt 0.5, next is 1.1: an open path stops at 1 and returns true, a closed one
    // goes on from 0.1.
    float next = fraction + speed * dt / length;
    if (closed) {
        SetFraction(next, true);
        return false;
    }
    float step = speed * dt;
    // The direction matters: resting at an end or moving away from it is not an arrival, but
    // pushing on against an end reports true again on each call.
    bool atEnd = (step > 0 && next >= 1) || (step < 0 && next <= 0);
    fraction = Mathf::Clamp01(next);
    return atEnd;
}

}  // namespace Platform
