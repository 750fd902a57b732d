#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider. The fill
// rectangle stretches to the value and the handle sits at it (both through their anchors).
// wholeNumbers rounds the value. Setting the value in code clamps it and raises onValueChanged
// when it changes, unless set without notification.
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    QM_TYPE(Slider)
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<SceneObject> fillRect;
    Ref<SceneObject> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;

    float Value() const;
    void SetValue(float v, bool notify = true);
    void SetValueWithoutNotify(float v) { SetValue(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, n)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override {}

private:
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    RectTransform* TrackRect() const;
    float value = 0;
};

}  // namespace Platform
