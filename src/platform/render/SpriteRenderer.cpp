/*
 * Draws one sprite as a textured quad. WorldCorners places the four corners by pivot and
 * transform; WorldBounds boxes them for the renderer's culling, and Draw maps the same corners to
 * the screen, so both follow the same shape.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/Camera.h"

namespace Platform {

QM_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    Vec2 size = sprite ? sprite->WorldSize() : Vec2{};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // Shifts the rectangle so that the pivot lies at the local origin: size 2 by 1 with pivot
    // (0.5, 0) spans (-1, 0) to (1, 1).
    Vec2 min = -(pivot * size), max = min + size;
    Affine2D m = GetTransform().LocalToWorld();
    out[0] = m.Apply({min.x, max.y});
    out[1] = m.Apply({max.x, max.y});
    out[2] = m.Apply({max.x, min.y});
    out[3] = m.Apply({min.x, min.y});
}

Rect SpriteRenderer::WorldBounds() const {
    Vec2 c[4];
    WorldCorners(c);
    Vec2 lo = c[0], hi = c[0];
    for (auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

void SpriteRenderer::Draw(DrawList& list, const Camera& camera) const {
    // A sprite whose pack was unloaded is not drawn (and said once).
    if (!sprite || sprite->Missing("Sprite", sprite->name)) return;
    Vec2 c[4];
    WorldCorners(c);
    Affine2D toScreen = camera.WorldToScreenMatrix();
    for (auto& p : c) p = toScreen.Apply(p);
    Rect uv{0, 0, 1, 1};
    // A negative extent starting at 1 reads the texture backwards. Each flip leaves the other axis
    // as it is, so both can apply together.
    if (flipX) uv = {1, uv.y, -1, uv.height};
    if (flipY) uv = {uv.x, 1, uv.width, -1};
    list.Quad(sprite.get(), c, color, uv);
}

void SpriteRenderer::Describe(FieldVisitor& f) {
    WorldRenderer::Describe(f);
    f("sprite", sprite);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
}

}  // namespace Platform
