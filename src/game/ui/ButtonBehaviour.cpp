/*
 * Ties a script's OnClick to its button through the subscription held in click.
 */
#include "game/ui/ButtonBehaviour.h"

#include "platform/ui/Button.h"

namespace Quillmere::UI {

Platform::Button* ButtonBehaviour::GetButton() {
    // Kept once found; a failed lookup is tried again on the next call.
    if (!_button) _button = GetComponent<Platform::Button>();
    return _button.Get();
}

void ButtonBehaviour::OnEnable() {
    if (Platform::Button* button = GetButton()) click = button->onClick.Add([this] { OnClick(); });
}

void ButtonBehaviour::OnDisable() { click.Reset(); }

}  // namespace Quillmere::UI
