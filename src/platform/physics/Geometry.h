#pragma once
// The 2D shapes that colliders are made of, in world space: point containment for taps
// and an axis-aligned bounding box for the spatial index.
#include <variant>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct BoxShape {
    Vec2 center;
    Vec2 size;
    float rotation = 0;  // degrees, counter-clockwise about the centre
    bool Contains(Vec2 p) const;  // edges count as inside
    Rect Bounds() const;
};

struct CircleShape {
    Vec2 center;
    float radius = 0.5f;
    bool Contains(Vec2 p) const;  // the rim counts as inside
    Rect Bounds() const;
};

// Any simple or self-touching outline, convex or concave, in either winding order.
// Fewer than three points enclose nothing.
struct PolygonShape {
    std::vector<Vec2> points;
    bool Contains(Vec2 p) const;  // non-zero winding; points on an edge count as inside
    Rect Bounds() const;
};

using Shape = std::variant<BoxShape, CircleShape, PolygonShape>;

bool Contains(const Shape& shape, Vec2 p);
Rect Bounds(const Shape& shape);

}  // namespace Platform
