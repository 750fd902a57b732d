/*
 * Tests points against boxes, circles and polygons and computes their axis-aligned bounds. The
 * free functions pass each call to whichever shape the variant holds. No state is kept, so results
 * depend only on the shape and point given.
 */
#include "platform/physics/Geometry.h"

#include <cmath>

namespace Platform {

namespace {

// Relative to the edge length, so huge background outlines and tiny ones behave alike.
constexpr float edgeTolerance = 1e-5f;

bool OnSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    if (len2 == 0) return (p - a).SqrLength() == 0;
    float cross = Vec2::Cross(ab, p - a);
    // The cross product is edge length times distance from the line, so this limits distance to
    // tolerance times length without a square root: an edge 1000 long accepts about 0.01.
    if (cross * cross > edgeTolerance * edgeTolerance * len2 * len2) return false;
    float t = Vec2::Dot(p - a, ab);
    // t is the projection times the edge length, so 0 to len2 spans a to b.
    return t >= 0 && t <= len2;
}

}  // namespace

bool BoxShape::Contains(Vec2 p) const {
    Vec2 d = p - center;
    if (rotation != 0) {
        // Into the box's own frame: rotate by -rotation.
        float r = -rotation * Deg2Rad, c = std::cos(r), s = std::sin(r);
        d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return std::fabs(d.x) <= std::fabs(size.x) / 2 && std::fabs(d.y) <= std::fabs(size.y) / 2;
}

Rect BoxShape::Bounds() const {
    float r = rotation * Deg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
    // Projects both half extents onto each axis: a 4 by 2 box turned 90 degrees has half extents 2
    // and 1, which become 1 and 2.
    Vec2 half{hx * c + hy * s, hx * s + hy * c};
    return Rect::MinMax(center - half, center + half);
}

bool CircleShape::Contains(Vec2 p) const { return (p - center).SqrLength() <= radius * radius; }

Rect CircleShape::Bounds() const {
    // Contains squares the radius and so ignores its sign; the bounds must do the same.
    float r = std::fabs(radius);
    return Rect::MinMax(center - Vec2{r, r}, center + Vec2{r, r});
}

bool PolygonShape::Contains(Vec2 p) const {
    size_t n = points.size();
    if (n < 3) return false;
    int winding = 0;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = points[j], b = points[i];
        if (OnSegment(p, a, b)) return true;
        float side = Vec2::Cross(b - a, p - a);
        // One end is compared with <= and the other with >, so a vertex level with p is not
        // counted for both edges that meet there. Reversing the outline only flips the winding's
        // sign.
        if (a.y <= p.y) {
            if (b.y > p.y && side > 0) ++winding;  // upward crossing with p on the left
        } else if (b.y <= p.y && side < 0) {
            --winding;  // downward crossing with p on the right
        }
    }
    return winding != 0;
}

Rect PolygonShape::Bounds() const {
    if (points.empty()) return {};
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool Contains(const Shape& shape, Vec2 p) {
    return std::visit([p](const auto& s) { return s.Contains(p); }, shape);
}

Rect Bounds(const Shape& shape) {
    return std::visit([](const auto& s) { return s.Bounds(); }, shape);
}

}  // namespace Platform
