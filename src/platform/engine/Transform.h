#pragma once
// Position, rotation and scale of a scene object relative to its parent, with world values
// derived through the parents. The engine is 2D: only the z rotation and the x/y scale enter
// the world matrix; x/y euler angles are kept as data for components that read them.
#include "platform/engine/Math.h"

namespace Platform {

class SceneObject;

// A 2D affine matrix [a c tx; b d ty].
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2D TRS(Vec2 t, float degrees, Vec2 s);
    Affine2D operator*(const Affine2D& o) const;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D Inverse() const;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner(owner) {}
    virtual ~Transform() = default;

    SceneObject& Object() const { return owner; }
    Transform* Parent() const;

    virtual Vec3 LocalPosition() const { return localPosition; }
    virtual void SetLocalPosition(Vec3 p) { localPosition = p; }
    Vec3 LocalEulerAngles() const { return localEuler; }
    void SetLocalEulerAngles(Vec3 e) { localEuler = e; }
    Vec3 LocalScale() const { return localScale; }
    void SetLocalScale(Vec3 s) { localScale = s; }

    // World values.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;  // world z rotation in degrees
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 delta) { SetPosition(Position() + delta); }

protected:
    SceneObject& owner;
    Vec3 localPosition{};
    Vec3 localEuler{};
    Vec3 localScale{1, 1, 1};
};

// The transform of a user-interface object: a rectangle placed by anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), an anchored position and a size delta.
// Under a rectangle parent the local position follows from these; otherwise it is free.
class RectTransform : public Transform {
public:
    using Transform::Transform;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    RectTransform* ParentRect() const;
    // The rectangle in local space (relative to the pivot).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // Sets the size along both axes, keeping the anchors.
    void SetSize(Vec2 size);
    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 corners[4]) const;
    Rect WorldRect() const;  // bounding box of the world corners
    bool ContainsWorldPoint(Vec2 world) const;

    Vec3 LocalPosition() const override;
    void SetLocalPosition(Vec3 p) override;
};

}  // namespace Platform
