/*
 * Holds an on/off value, shows it by enabling a graphic and reports it to an optional group. While
 * enabled, the toggle is registered with its group, and turning on makes the group switch the
 * others off through SetIsOn.
 */
#include "platform/ui/Toggle.h"

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace Platform {
QM_REGISTER_COMPONENT(Toggle);

void Toggle::Describe(FieldVisitor& f) {
    Selectable::Describe(f);
    f("isOn", isOn);
    f("graphic", graphic);
    f("group", group);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this, false);
    }
    RefreshGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group.Get()) old->UnregisterToggle(this);
    group = g;
    // A toggle that is not active only stores the group; OnEnable registers it later.
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn) g->NotifyToggleOn(this, true);
    }
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn == value) return;
    isOn = value;
    ToggleGroup* g = group.Get();
    // isOn is already set here, and the others are turned off with false, which never reaches this
    // call again, so there is no recursion. Their events are raised before this toggle's own.
    if (g && IsActiveAndEnabled() && isOn) g->NotifyToggleOn(this, notify);
    RefreshGraphic();
    if (notify) onValueChanged.Raise(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group.Get();
    // The only toggle on in a group that must keep one stays on.
    if (isOn && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace Platform
