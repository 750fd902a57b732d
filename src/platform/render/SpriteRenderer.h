#pragma once
// Draws a sprite at its object's transform: the sprite's pivot sits on the object's position,
// one world unit is pixelsPerUnit pixels of the image, tinted by color and optionally mirrored.
#include "platform/render/Sprite.h"
#include "platform/render/WorldRenderer.h"

namespace Platform {

class SpriteRenderer : public WorldRenderer {
public:
    QM_TYPE(SpriteRenderer)

    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Corners in world space: top left, top right, bottom right, bottom left.
    void WorldCorners(Vec2 out[4]) const;
    Rect WorldBounds() const override;
    void Draw(DrawList& list, const Camera& camera) const override;
    void Describe(FieldVisitor& f) override;
};

}  // namespace Platform
