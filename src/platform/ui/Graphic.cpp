/*
 * Gives graphics their shared behaviour: saved fields, the final colour, a rectangle hit test and
 * the upward search for a canvas.
 */
#include "platform/ui/Graphic.h"

#include "platform/assets/Field.h"
#include "platform/ui/Canvas.h"

namespace Platform {

void Graphic::Describe(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

bool Graphic::HitTest(Vec2 world) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsWorldPoint(world);
}

Canvas* Graphic::GetCanvas() const {
    // The search starts at the graphic's own object and passes over disabled canvases.
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

}  // namespace Platform
