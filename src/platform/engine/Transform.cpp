/*
 * Works out where an object stands in the world by walking up its parents on every call, so
 * nothing is cached and a changed parent shows at once. World setters convert the value into the
 * parent's space and store only the local part. LocalPosition is virtual: a rectangle under a
 * rectangle parent derives it from anchors, and LocalMatrix picks that up for the whole chain.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace Platform {

Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * Deg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::operator*(const Affine2D& o) const {
    // The right-hand matrix is applied first, which is why LocalToWorld puts each parent on the
    // left.
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    // A collapsed matrix, such as one with a zero scale, has no inverse; the identity comes back
    // instead of a division by zero.
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // Undoes the translation after the linear part is inverted: scale 2 with tx 10 gives a 0.5 and
    // tx -5, so 14 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

Transform* Transform::Parent() const {
    SceneObject* p = owner.Parent();
    return p ? &p->GetTransform() : nullptr;
}

Affine2D Transform::LocalMatrix() const {
    Vec3 p = LocalPosition();
    return Affine2D::TRS(p.XY(), localEuler.z, {localScale.x, localScale.y});
}

Affine2D Transform::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::Position() const {
    Vec2 xy = LocalToWorld().Apply({0, 0});
    // Depth stays outside the matrix: local z values are summed, untouched by scale or rotation.
    float z = LocalPosition().z;
    for (Transform* p = Parent(); p; p = p->Parent()) z += p->LocalPosition().z;
    return {xy, z};
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = Parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    Vec2 local = p->WorldToLocal().Apply(world.XY());
    SetLocalPosition({local, world.z - p->Position().z});
}

float Transform::Rotation() const {
    float r = localEuler.z;
    for (Transform* p = Parent(); p; p = p->Parent()) r += p->localEuler.z;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    Transform* p = Parent();
    // Angles add without wrapping: under a parent at 90, a world angle of 30 is stored as -60.
    localEuler.z = worldDegrees - (p ? p->Rotation() : 0.0f);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s = s * p->localScale;
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 origin = Position();
    return {LocalToWorld().Apply(local.XY()), origin.z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return {WorldToLocal().Apply(world.XY()), world.z - Position().z};
}

RectTransform* RectTransform::ParentRect() const {
    SceneObject* p = owner.Parent();
    return p ? p->GetRectTransform() : nullptr;
}

Rect RectTransform::GetRect() const {
    Vec2 size = sizeDelta;
    // Anchors that are apart stretch with the parent: width 200, anchors 0 to 1 and a delta of -20
    // give 180.
    if (RectTransform* parent = ParentRect()) size = size + parent->Size() * (anchorMax - anchorMin);
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 parentSize = ParentRect() ? ParentRect()->Size() : Vec2{};
    // Solves GetRect for the delta: 180 wanted under a fully stretched 200 stores -20.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

Vec3 RectTransform::LocalPosition() const {
    RectTransform* parent = ParentRect();
    if (!parent) return localPosition;
    Rect pr = parent->GetRect();
    // The pivot picks the reference point between the anchors. The parent's Min is added because
    // its local origin is its own pivot, not its corner.
    Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    Vec2 ref = pr.Min() + pr.Size() * anchor;
    return {ref + anchoredPosition, localPosition.z};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    RectTransform* parent = ParentRect();
    if (!parent) {
        localPosition = p;
        return;
    }
    Vec3 current = LocalPosition();
    // The reference point does not depend on anchoredPosition, so shifting by the difference lands
    // exactly on p.
    anchoredPosition += p.XY() - current.XY();
    localPosition.z = p.z;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = GetRect();
    Affine2D m = LocalToWorld();
    float z = Position().z;
    corners[0] = {m.Apply({r.x, r.y}), z};
    corners[1] = {m.Apply({r.x, r.y + r.height}), z};
    corners[2] = {m.Apply({r.x + r.width, r.y + r.height}), z};
    corners[3] = {m.Apply({r.x + r.width, r.y}), z};
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 mn = c[0].XY(), mx = c[0].XY();
    for (auto& v : c) {
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // Testing in local space keeps a rotated rectangle exact, where WorldRect would include its
    // empty corners.
    Vec2 local = WorldToLocal().Apply(world);
    return GetRect().Contains(local);
}

}  // namespace Platform
