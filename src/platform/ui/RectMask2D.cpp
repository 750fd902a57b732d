/*
 * Answers clipping questions by walking up the parent chain and reading the rectangle of each
 * enabled mask. Nothing is cached, so a moved or disabled mask counts from the next query on.
 */
#include "platform/ui/RectMask2D.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(RectMask2D);

Rect RectMask2D::WorldClipRect() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->WorldRect() : Rect{};
}

bool RectMask2D::PassesMasks(const SceneObject& object, Vec2 world) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        auto* m = o->GetComponent<RectMask2D>();
        if (m && m->IsActiveAndEnabled() && !m->WorldClipRect().Contains(world)) return false;
    }
    return true;
}

std::optional<Rect> RectMask2D::ClipAbove(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
        auto* m = o->GetComponent<RectMask2D>();
        if (!m || !m->IsActiveAndEnabled()) continue;
        Rect r = m->WorldClipRect();
        if (clip) {
            Vec2 mn{std::max(clip->x, r.x), std::max(clip->y, r.y)};
            Vec2 mx{std::min(clip->Max().x, r.Max().x), std::min(clip->Max().y, r.Max().y)};
            // Masks that do not overlap would give a maximum below the minimum. Raising it to the
            // minimum makes the clip zero-sized instead of negative: 50 to 30 becomes 50 to 50.
            r = Rect::MinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
        }
        clip = r;
    }
    return clip;
}

}  // namespace Platform
