#pragma once
// Base of the game's button scripts (the ad button and others): while enabled, a click of the
// button on the same object calls OnClick.
//
// Hooks, in the engine's order:
//   OnEnable   subscribes OnClick to the button's clicks
//   OnDisable  unsubscribes
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Platform {
class Button;
}

namespace Quillmere::UI {

class ButtonBehaviour : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Does nothing here.
    virtual void OnClick() {}
    // The button on the same object, found on first use (null when there is none).
    Platform::Button* GetButton();

private:
    Platform::Ref<Platform::Button> _button;
    Platform::Subscription click;
};

}  // namespace Quillmere::UI
