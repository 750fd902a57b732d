/*
 * Turns a list of positions into a strip of flat-coloured triangles. WorldPoints resolves the
 * space and the closing point, and both WorldBounds and Draw start from its result, so they agree
 * on the shape. Draw then maps the points to screen pixels and widens each segment into two
 * triangles.
 */
#include "platform/render/LineRenderer.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace Platform {

QM_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions.size() + 1);
    Affine2D m = useWorldSpace ? Affine2D{} : GetTransform().LocalToWorld();
    for (auto& p : positions) out.push_back(m.Apply(p.XY()));
    // Closing needs three points or more; with two, the extra segment would only retrace the
    // first.
    if (loop && out.size() > 2) out.push_back(out.front());
    return out;
}

Rect LineRenderer::WorldBounds() const {
    auto pts = WorldPoints();
    if (pts.empty()) return {};
    Vec2 lo = pts[0], hi = pts[0];
    for (auto& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Half the larger width covers the line's thickness at its widest end.
    float pad = std::max(startWidth, endWidth) / 2;
    return Rect::MinMax(lo - Vec2{pad, pad}, hi + Vec2{pad, pad});
}

void LineRenderer::Draw(DrawList& list, const Camera& camera) const {
    auto pts = WorldPoints();
    if (pts.size() < 2) return;
    Affine2D toScreen = camera.WorldToScreenMatrix();
    float k = camera.PixelsPerUnit();
    // Width and colour follow the distance along the line, so uneven spacing does not bunch them.
    std::vector<float> along(pts.size(), 0);
    // Running length at each point. Points at x = 0, 1 and 4 give 0, 1 and 4, so the middle one
    // sits at t = 0.25, where a width running from 0.1 to 0.5 is 0.2.
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    // If all points coincide the length is 0, and dividing by 1 instead avoids NaN.
    float total = along.back() > 0 ? along.back() : 1;
    std::vector<Vertex> v;
    v.reserve((pts.size() - 1) * 6);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vec2 a = toScreen.Apply(pts[i]), b = toScreen.Apply(pts[i + 1]);
        Vec2 d = (b - a).Normalized();
        // Coinciding points give no direction to widen across. If every segment is skipped, the
        // vertex list stays empty and Triangles drops it.
        if (d.SqrLength() == 0) continue;
        Vec2 n{-d.y, d.x};
        float t0 = along[i] / total, t1 = along[i + 1] / total;
        float w0 = Mathf::LerpUnclamped(startWidth, endWidth, t0) * k / 2;
        float w1 = Mathf::LerpUnclamped(startWidth, endWidth, t1) * k / 2;
        Color c0 = Color::Lerp(startColor, endColor, t0), c1 = Color::Lerp(startColor, endColor, t1);
        // Each end has its own half width, so a segment tapers. Neighbouring segments are not
        // joined at corners.
        Vertex p0{a + n * w0, {0, 0}, c0}, p1{b + n * w1, {1, 0}, c1}, p2{b - n * w1, {1, 1}, c1}, p3{a - n * w0, {0, 1}, c0};
        v.insert(v.end(), {p0, p1, p2, p0, p2, p3});
    }
    Rect b = WorldBounds();
    list.Triangles(nullptr, std::move(v), Vec2{b.width, b.height} * k);
}

void LineRenderer::Describe(FieldVisitor& f) {
    WorldRenderer::Describe(f);
    f("positions", positions);
    f("useWorldSpace", useWorldSpace);
    f("loop", loop);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
}

}  // namespace Platform
