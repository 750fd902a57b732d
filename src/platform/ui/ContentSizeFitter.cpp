/*
 * Keeps a rectangle as large as its content asks, separately for width and height. WantedSize
 * measures an axis, SetLayout writes that measure into the rectangle, and LateUpdate compares the
 * two and asks for a layout rebuild when they differ.
 */
#include "platform/ui/ContentSizeFitter.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/LayoutRebuilder.h"

QM_ENUM_NAMES(Platform::ContentSizeFitter::FitMode, {Platform::ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
              {Platform::ContentSizeFitter::FitMode::MinSize, "MinSize"},
              {Platform::ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"});

namespace Platform {
QM_REGISTER_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Describe(FieldVisitor& f) {
    f("horizontalFit", horizontalFit);
    f("verticalFit", verticalFit);
}

float ContentSizeFitter::WantedSize(int axis) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return 0;
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::MinSize) return LayoutUtility::GetMinSize(*rt, axis);
    if (mode == FitMode::PreferredSize) return LayoutUtility::GetPreferredSize(*rt, axis);
    return axis == 0 ? rt->Size().x : rt->Size().y;
}

void ContentSizeFitter::SetLayout(int axis) {
    RectTransform* rt = GetRectTransform();
    if (!rt || (axis == 0 ? horizontalFit : verticalFit) == FitMode::Unconstrained) return;
    // Reads both dimensions, since SetSize takes the pair and the other axis must be written back
    // unchanged.
    Vec2 size = rt->Size();
    (axis == 0 ? size.x : size.y) = WantedSize(axis);
    rt->SetSize(size);
}

void ContentSizeFitter::LateUpdate() {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Vec2 size = rt->Size();
    // The tolerance keeps rounding noise from forcing a rebuild every frame: 100.0005 wanted
    // against 100 is left alone, 100.01 is not. Unconstrained axes are never measured here.
    bool off = (horizontalFit != FitMode::Unconstrained && std::fabs(WantedSize(0) - size.x) > 1e-3f) ||
               (verticalFit != FitMode::Unconstrained && std::fabs(WantedSize(1) - size.y) > 1e-3f);
    if (off) LayoutRebuilder::ForceRebuildLayoutImmediate(LayoutRebuilder::LayoutRoot(*rt));
}

}  // namespace Platform
