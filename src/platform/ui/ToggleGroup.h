#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false the one that is on cannot be
// clicked off, so exactly one stays on (tab bars).
#include <vector>

#include "platform/engine/Component.h"

namespace Platform {

class Toggle;

class ToggleGroup : public Component {
public:
    QM_TYPE(ToggleGroup)
    bool allowSwitchOff = false;

    void Describe(FieldVisitor& f) override;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Called by a toggle that turned on: the others of the group turn off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    std::vector<Ref<Toggle>> toggles;
};

}  // namespace Platform
