/*
 * Keeps the list of registered toggles and turns the others off when one reports that it is on.
 * The on state lives in the toggles, so it is read from them at each call.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/ui/Toggle.h"

namespace Platform {
QM_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Describe(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles)
        if (r.Get() == t) return;
    toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Empty references left by destroyed toggles are swept out in the same pass.
    std::erase_if(toggles, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // ActiveToggles returns a fresh vector, so a listener that registers or unregisters toggles
    // does not disturb this loop.
    for (Toggle* t : ActiveToggles())
        if (t != on) t->SetIsOn(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles)
        if (r && r->IsOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;  // lets the last one go too
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false, notify);
    allowSwitchOff = keep;
}

}  // namespace Platform
