#pragma once
// A pressable control: onClick is raised when a press and a release land on it while it is
// interactable (its own flag and every canvas group above). Code and the automation driver can
// press it through the event system (EventSystem::Click or TapAt) or directly with Press().
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    QM_TYPE(Button)
    Event<> onClick;

    // Raises onClick if the button is interactable; returns whether it did.
    bool Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Platform
