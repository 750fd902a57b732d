#pragma once
// Press feedback: the object shrinks to scaleOnPressed while pressed and grows back to
// normalScale on release, each over 1 / speed seconds with in-out quadratic easing.
#include "platform/anim/Tween.h"
#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"

namespace Quillmere::UI {

class ButtonAnimation : public Platform::Component, public Platform::IPointerDownHandler, public Platform::IPointerUpHandler {
public:
    QM_TYPE(ButtonAnimation)

    float scaleOnPressed = 0.95f;
    float normalScale = 1;
    float speed = 8;  // 1/seconds

    void Describe(Platform::FieldVisitor& f) override;
    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnPointerUp(Platform::PointerEventData& e) override;

private:
    void ScaleTo(float scale);
    Platform::Tween tween;
};

}  // namespace Quillmere::UI
