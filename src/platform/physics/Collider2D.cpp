/*
 * Builds world-space shapes from a collider's local fields and its current transform. Nothing is
 * cached, so each WorldShape call sees the transform as it stands. Enabling and disabling add the
 * collider to the physics world and take it out, which is what makes it visible to queries.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Physics2D.h"

namespace Platform {

QM_REGISTER_COMPONENT(BoxCollider2D);
QM_REGISTER_COMPONENT(CircleCollider2D);
QM_REGISTER_COMPONENT(PolygonCollider2D);

int Collider2D::Layer() const { return Object().Layer(); }

void Collider2D::Describe(FieldVisitor& f) {
    f("offset", offset);
    f("isTrigger", isTrigger);
}

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

Shape BoxCollider2D::WorldShape() const {
    const Transform& t = GetTransform();
    Affine2D m = t.LocalToWorld();
    Vec3 s = t.LossyScale();
    // Absolute scales keep a mirrored box's size positive: size (2, 1) at scale (-3, 2) becomes
    // (6, 2).
    return BoxShape{m.Apply(offset), {std::fabs(size.x * s.x), std::fabs(size.y * s.y)}, t.Rotation()};
}

void BoxCollider2D::Describe(FieldVisitor& f) {
    // This override replaces the base version, so without this call offset and isTrigger would not
    // be visited.
    Collider2D::Describe(f);
    f("size", size);
}

Shape CircleCollider2D::WorldShape() const {
    const Transform& t = GetTransform();
    Vec3 s = t.LossyScale();
    return CircleShape{t.LocalToWorld().Apply(offset), radius * std::max(std::fabs(s.x), std::fabs(s.y))};
}

void CircleCollider2D::Describe(FieldVisitor& f) {
    Collider2D::Describe(f);
    f("radius", radius);
}

Shape PolygonCollider2D::WorldShape() const {
    Affine2D m = GetTransform().LocalToWorld();
    PolygonShape p;
    p.points.reserve(points.size());
    // The offset is added before the matrix, so it turns and scales with the outline.
    for (Vec2 v : points) p.points.push_back(m.Apply(v + offset));
    return p;
}

void PolygonCollider2D::Describe(FieldVisitor& f) {
    Collider2D::Describe(f);
    f("points", points);
}

}  // namespace Platform
