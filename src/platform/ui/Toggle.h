#pragma once
// An on/off control: a click flips isOn (unless its group forbids switching the last one off)
// and raises onValueChanged; the checkmark graphic is shown while on. Toggles of one
// ToggleGroup behave as radio buttons.
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    QM_TYPE(Toggle)
    Ref<Graphic> graphic;  // the checkmark
    Ref<ToggleGroup> group;
    Event<bool> onValueChanged;

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsOn() const { return isOn; }
    // Sets the value; raises onValueChanged when it changes (and notify is true).
    void SetIsOn(bool value, bool notify = true);
    void SetIsOnWithoutNotify(bool value) { SetIsOn(value, false); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

private:
    void RefreshGraphic();
    bool isOn = true;
};

}  // namespace Platform
