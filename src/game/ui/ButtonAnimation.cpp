/*
 * Answers presses and releases with a scale tween. Both pointer handlers pass their target scale
 * to ScaleTo, which holds the one tween they share.
 */
#include "game/ui/ButtonAnimation.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere::UI {
QM_REGISTER_COMPONENT(ButtonAnimation);

void ButtonAnimation::Describe(Platform::FieldVisitor& f) {
    f("scaleOnPressed", scaleOnPressed);
    f("normalScale", normalScale);
    f("speed", speed);
}

void ButtonAnimation::OnPointerDown(Platform::PointerEventData&) { ScaleTo(scaleOnPressed); }
void ButtonAnimation::OnPointerUp(Platform::PointerEventData&) { ScaleTo(normalScale); }

void ButtonAnimation::ScaleTo(float scale) {
    // A new press or release takes over from the one still running.
    tween.Kill();
    // speed is a rate, so the duration is its inverse: the default 8 gives 0.125 seconds.
    tween = Platform::Tween::Scale(GetTransform(), scale, 1 / speed);
    tween.SetEase(Platform::Ease::InOutQuad);
}

}  // namespace Quillmere::UI
