/*
 * Raises onClick from a pointer click or a direct Press, both subject to IsInteractable.
 */
#include "platform/ui/Button.h"

#include "platform/assets/TypeRegistry.h"

namespace Platform {
QM_REGISTER_COMPONENT(Button);

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace Platform
