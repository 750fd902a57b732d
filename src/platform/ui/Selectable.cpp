/*
 * Folds the pointer, selection and interactable flags into one state and fades the target
 * graphic's tint to that state's colour. The pointer handlers change a flag and call RefreshTint,
 * which records the state and starts a fade; Update advances that fade. Update also compares the
 * current state with the recorded one, which is how selection changes reach the tint, since
 * OnSelect and OnDeselect only set a flag.
 */
#include "platform/ui/Selectable.h"

#include "platform/assets/Field.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

QM_ENUM_NAMES(Platform::Selectable::Transition, {Platform::Selectable::Transition::None, "None"},
              {Platform::Selectable::Transition::ColorTint, "ColorTint"});

namespace Platform {

void Selectable::ColorBlock::Describe(FieldVisitor& f) {
    f("normalColor", normalColor);
    f("highlightedColor", highlightedColor);
    f("pressedColor", pressedColor);
    f("selectedColor", selectedColor);
    f("disabledColor", disabledColor);
    f("colorMultiplier", colorMultiplier);
    f("fadeDuration", fadeDuration);
}

void Selectable::Describe(FieldVisitor& f) {
    f("interactable", interactable);
    f("transition", transition);
    f("colors", colors);
    f("targetGraphic", targetGraphic);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Effective(Object()).interactable;
}

// The order of the tests is the priority. A pressed control whose pointer slides off is no longer
// Pressed and falls to Selected or Normal, and a selected control under the pointer shows
// Selected, not Highlighted.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (IsPressed()) return State::Pressed;
    if (hasSelection) return State::Selected;
    if (isPointerInside) return State::Highlighted;
    return State::Normal;
}

// A graphic found on the object is stored in the public targetGraphic field, so later calls skip
// the lookup; while none is found, each call looks again.
Graphic* Selectable::TargetGraphic() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    return targetGraphic.Get();
}

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
    // A disabled control must not come back pressed or highlighted, so the flags are dropped here.
    // The fade fields can stay stale because OnEnable rewrites them through RefreshTint(true).
    isPointerDown = isPointerInside = hasSelection = false;
    if (Graphic* g = TargetGraphic(); g && transition == Transition::ColorTint) g->tint = Color::White();
}

void Selectable::RefreshTint(bool instantly) {
    // Recorded before the early return, otherwise Update would see a difference every frame when
    // there is nothing to tint.
    shownState = CurrentState();
    Graphic* g = TargetGraphic();
    if (!g || transition != Transition::ColorTint) return;
    Color target;
    switch (shownState) {
        case State::Normal: target = colors.normalColor; break;
        case State::Highlighted: target = colors.highlightedColor; break;
        case State::Pressed: target = colors.pressedColor; break;
        case State::Selected: target = colors.selectedColor; break;
        case State::Disabled: target = colors.disabledColor; break;
    }
    target = target * colors.colorMultiplier;
    // Starting from the tint on screen lets a state change in the middle of a fade continue
    // without a jump.
    tintFrom = g->tint;
    tintTo = target;
    tintElapsed = 0;
    tintDuration = instantly ? 0 : colors.fadeDuration;
    // Update ignores fades without a duration, so the colour has to be set here.
    if (tintDuration <= 0) g->tint = target;
}

void Selectable::Update() {
    // Group or flag changes are noticed here, so a locked window greys its buttons.
    if (CurrentState() != shownState) RefreshTint(false);
    Graphic* g = TargetGraphic();
    if (!g || transition != Transition::ColorTint || tintDuration <= 0 || tintElapsed >= tintDuration) return;
    tintElapsed += static_cast<float>(Engine::Get().Time().unscaledDeltaTime);
    // The last step can overshoot: 0.11 s elapsed of a 0.1 s fade gives 1.1, clamped to 1 so the
    // fade ends exactly on tintTo.
    g->tint = Color::Lerp(tintFrom, tintTo, Mathf::Clamp01(tintElapsed / tintDuration));
}

void Selectable::OnPointerDown(PointerEventData&) {
    isPointerDown = true;
    // IsPressed needs both flags, so a press counts as inside even if no enter event came first.
    isPointerInside = true;
    RefreshTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    isPointerDown = false;
    RefreshTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside = true;
    RefreshTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside = false;
    RefreshTint(false);
}

}  // namespace Platform
