/*
 * Maps a pointer position to a number and shows that number through the anchors of the fill and
 * the handle. Press and drag both go through SetFromPointer, which turns the position into a
 * fraction of the track; SetValue then clamps it, moves the visuals and raises the event. The
 * stored value is kept in the slider's own units, and the fraction is worked out again whenever
 * the visuals are updated.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"

QM_ENUM_NAMES(Platform::Slider::Direction, {Platform::Slider::Direction::LeftToRight, "LeftToRight"},
              {Platform::Slider::Direction::RightToLeft, "RightToLeft"}, {Platform::Slider::Direction::BottomToTop, "BottomToTop"},
              {Platform::Slider::Direction::TopToBottom, "TopToBottom"});

namespace Platform {
QM_REGISTER_COMPONENT(Slider);

void Slider::Describe(FieldVisitor& f) {
    Selectable::Describe(f);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("direction", direction);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Describe exposes the raw field without clamping, so the value is brought into range here,
    // without raising onValueChanged.
    value = ClampValue(value);
    UpdateVisuals();
}

// Rounding on read as well covers wholeNumbers being switched on after a fractional value was
// stored.
float Slider::Value() const { return wholeNumbers ? std::round(value) : value; }

float Slider::ClampValue(float v) const {
    // The limits are sorted first, so minValue 10 with maxValue 0 still clamps to 0..10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v, bool notify) {
    float next = ClampValue(v);
    // The comparison uses the clamped value, so dragging on past an end raises nothing more.
    if (next == value) return;
    value = next;
    // The visuals move before the event, so listeners already find the handle in its new place.
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    // Equal limits leave no range to divide by, so the slider counts as being at its start.
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, Value());
}

// With a fraction of 0.25, LeftToRight anchors the fill from 0 to 0.25 and the handle at 0.25;
// RightToLeft anchors the fill from 0.75 to 1 and the handle at 0.75. Vertical directions do the
// same on y.
void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (SceneObject* fill = fillRect.Get(); fill && fill->GetRectTransform()) {
        RectTransform& rt = *fill->GetRectTransform();
        // Both axes are reset first, so no anchor from an earlier direction or value is left
        // behind.
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        if (reversed) set(rt.anchorMin, axis, 1 - n);
        else set(rt.anchorMax, axis, n);
    }
    if (SceneObject* handle = handleRect.Get(); handle && handle->GetRectTransform()) {
        RectTransform& rt = *handle->GetRectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        float at = reversed ? 1 - n : n;
        set(rt.anchorMin, axis, at);
        set(rt.anchorMax, axis, at);
    }
}

// Anchors are fractions of the parent's rectangle, so measuring the pointer over that same parent
// keeps the handle under it.
RectTransform* Slider::TrackRect() const {
    // The area the value maps across: the handle's (or fill's) parent, else the slider itself.
    for (const Ref<SceneObject>* r : {&handleRect, &fillRect})
        if (SceneObject* o = r->Get(); o && o->Parent() && o->Parent()->GetRectTransform()) return o->Parent()->GetRectTransform();
    return GetRectTransform();
}

void Slider::SetFromPointer(const PointerEventData& e) {
    RectTransform* track = TrackRect();
    // Selectable::OnPointerDown does not test interactability, so this check guards both press and
    // drag.
    if (!track || !IsInteractable()) return;
    Rect r = track->GetRect();
    Vec2 local = track->WorldToLocal().Apply(e.WorldPosition());
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float size = horizontal ? r.width : r.height;
    if (size <= 0) return;
    // A track with r.x -100 and width 200 puts local x 50 at 150 / 200 = 0.75, or 0.25 when
    // reversed. The clamp holds the value at a limit while a drag runs beyond the track.
    float n = Mathf::Clamp01(horizontal ? (local.x - r.x) / size : (local.y - r.y) / size);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e); }

}  // namespace Platform
