#pragma once
// A polyline through its positions (world space, or the object's local space), its width and
// colour running from start to end along the points; loop closes it back to the first point.
#include <vector>

#include "platform/render/WorldRenderer.h"

namespace Platform {

class LineRenderer : public WorldRenderer {
public:
    QM_TYPE(LineRenderer)

    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }
    // The points in world space.
    std::vector<Vec2> WorldPoints() const;

    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;
    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform
