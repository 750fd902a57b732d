#pragma once
// Base of every screen's own logic: it sits beside a Window on the same object, receives the
// window's events as hooks while it is enabled, and forwards Open, Close and Switch to it.
//
// Hooks, in the engine's order:
//   OnEnable   subscribes OnOpen, OnOpened, OnClose, OnClosed and OnSwitch to the window's events
//   OnDisable  unsubscribes them
// The five window hooks do nothing here; an exception escaping one is logged by the event.
#include "game/ui/Window.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace VeskPack::UI {

class WindowBehaviour : public Platform::Component {
public:
    // The window on the same object, found on first use (null when there is none).
    VeskPack::UI::Window* Window();

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnOpen() {}
    virtual void OnOpened() {}
    virtual void OnClose() {}
    virtual void OnClosed() {}
    virtual void OnSwitch(bool currentState) {}
    virtual void Open();
    virtual void Close();
    // Opens when the window is closed or closing, else closes.
    virtual void Switch();
    virtual void Switch(bool state);

private:
    Platform::Ref<VeskPack::UI::Window> _window;
    Platform::SubscriptionBag windowEvents;
};

}  // namespace VeskPack::UI
