#include "platform/ui/RectMask2D.h"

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

}  // namespace Platform
