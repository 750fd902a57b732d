#pragma once
// 2D colliders: a box, circle or polygon shape in the object's local space, placed in the world
// by the object's transform. Enabled colliders on active objects are in the physics world and
// answer point queries; the object's layer decides which queries see them.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/physics/Geometry.h"

namespace Platform {

class Collider2D : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;

    // The shape in world space, from the current transform.
    virtual Shape WorldShape() const = 0;
    Rect WorldBounds() const { return Bounds(WorldShape()); }
    bool OverlapPoint(Vec2 world) const { return Contains(WorldShape(), world); }
    int Layer() const;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    int physicsId = -1;  // id in the physics world while registered
};

class BoxCollider2D : public Collider2D {
public:
    QM_TYPE(BoxCollider2D)
    Vec2 size{1, 1};
    Shape WorldShape() const override;
    void Describe(FieldVisitor& f) override;
};

class CircleCollider2D : public Collider2D {
public:
    QM_TYPE(CircleCollider2D)
    float radius = 0.5f;
    Shape WorldShape() const override;  // scaled by the larger of the x and y scale
    void Describe(FieldVisitor& f) override;
};

class PolygonCollider2D : public Collider2D {
public:
    QM_TYPE(PolygonCollider2D)
    std::vector<Vec2> points;
    Shape WorldShape() const override;
    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform
